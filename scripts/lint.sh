#!/usr/bin/env bash
# Static checks of the libraries: formatting, clang-tidy (.clang-tidy) and cppcheck; of the
# pages: every link leads to a file and a heading; and of the scripts and the pages' commands:
# no pipe into a reader that may quit early. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build test lint
build=build/lint
cmake -S . -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DKVMATERIALS_BUILD_TESTS=OFF -DKVMATERIALS_BUILD_EXAMPLES=OFF >/dev/null

sources=$(git ls-files 'include/*.h' 'src/*.h' 'src/*.cpp')
clang-format --dry-run --Werror $sources
# One clang-tidy per source, as many at once as there are cores, the largest sources first so
# that the slowest does not start last; xargs fails when any of them fails.
git ls-files -z 'src/*.cpp' | xargs -0 ls -S | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet
cppcheck --enable=warning,performance,portability --std=c++17 --inline-suppr --error-exitcode=1 \
  --quiet -Iinclude src/
python3 scripts/check_links.py
# The scripts and the pages' commands run under pipefail, where a reader that may quit before
# its writer is done (head, grep -q or -m) fails the pipe whenever the writer is still writing:
# they read whole outputs instead.
if git grep -n -E '\|\s*(head|grep\s+-[a-zA-Z]*[qm])\b' -- '*.sh' .ci/run '*.md'; then
  echo "lint: a pipe into a reader that may quit early, above" >&2
  exit 1
fi
echo "lint: clean"
