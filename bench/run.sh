#!/usr/bin/env bash
# Builds a Release tree in build/bench, runs the three benchmark binaries (materials, catalog,
# records) with repetitions in random interleaving, and prints the one table of
# bench/report.py: each library figure beside the figure it is held to from the same run, and
# its target. Then the table of the Python benchmark (bench/python_bench.py), of its own run.
#   bash bench/run.sh                               # 10 repetitions of each case
#   REPETITIONS=20 MIN_TIME=0.2 bash bench/run.sh   # more repetitions, longer each
#   bash bench/run.sh --benchmark_filter=Dedup      # extra arguments go to every binary
# The JSON of each binary is kept in build/bench/results-<binary>.json.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
binaries=(kvMaterialsBench kvMaterialsCatalogBench kvMaterialsRecordsBench)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVMATERIALS_BUILD_TESTS=OFF \
  -DKVMATERIALS_BUILD_EXAMPLES=OFF -DKVMATERIALS_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target "${binaries[@]}" >/dev/null
results=()
for binary in "${binaries[@]}"; do
  out="$build/results-$binary.json"
  "$build/bench/$binary" --benchmark_repetitions="${REPETITIONS:-10}" \
    --benchmark_enable_random_interleaving=true --benchmark_min_time="${MIN_TIME:-0.1}" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null \
    2>"$build/stderr.txt" || { cat "$build/stderr.txt" >&2; exit 1; }
  results+=("$out")
done

commit=$(git rev-parse --short HEAD 2>/dev/null || true)
python3 bench/report.py --commit "$commit" "${results[@]}"

# The Python benchmark, where the module is built (pybind11 and Python 3 found): its own
# table, constructors and from_arrays beside their floors.
if [ -d "$build/python" ]; then
  cmake --build "$build" --target kvmaterials kvfloor >/dev/null
  echo
  python=$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
  PYTHONPATH="$build/python:$build/bench" "${python:-python3}" bench/python_bench.py
fi
