#!/usr/bin/env bash
# Runs every test binary of a build under valgrind memcheck; fails on any invalid access,
# use of uninitialised memory or leak (definite, indirect or possible).
#   bash scripts/valgrind.sh [build dir, default build/test]
# The property tests run 200 cases each here unless RC_PARAMS says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
export RC_PARAMS=${RC_PARAMS:-max_success=200}

# The allocation tests count through their own global operator new, which valgrind replaces
# with its own: they cannot run under it (they run in every other build).
binaries=$(find "$build/tests" -maxdepth 1 -type f -executable -name '*Tests' \
  ! -name '*AllocationTests' | sort)
[ -n "$binaries" ] || { echo "no test binaries under $build/tests" >&2; exit 1; }
# One binary per core at once. Each one's report is printed whole when it ends; any failure
# fails the script once all have run.
run() {
  local report status=0
  report=$(valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
    --track-origins=yes -q "$1" --gtest_brief=1 2>&1) || status=$?
  printf 'valgrind memcheck: %s (exit %d)\n%s\n' "$1" "$status" "$report"
  return "$status"
}
export -f run
printf '%s\n' "$binaries" | xargs -P "$(nproc)" -I {} bash -c 'run "$1"' _ {}
