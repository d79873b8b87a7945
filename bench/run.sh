#!/usr/bin/env bash
# Builds a Release tree in build/bench, runs the benchmark suite with repetitions in random
# interleaving, and prints the table of bench/report.py: the median of each library
# benchmark, the median of its baseline from the same run, their ratio and its target. Then
# the table of the Python benchmark (bench/python_bench.py), of its own run.
#   bash bench/run.sh                 # 10 repetitions
#   REPETITIONS=20 MIN_TIME=0.2 bash bench/run.sh  # more repetitions, longer each
#   bash bench/run.sh --benchmark_filter=Less   # extra arguments go to the benchmark binary
# The JSON of the run is kept in build/bench/results.json.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVMATERIALS_BUILD_TESTS=OFF \
  -DKVMATERIALS_BUILD_EXAMPLES=OFF -DKVMATERIALS_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target kvMaterialsBench >/dev/null
"$build/bench/kvMaterialsBench" --benchmark_repetitions="${REPETITIONS:-10}" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time="${MIN_TIME:-0.1}" \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/results.json" --benchmark_out_format=json "$@" >/dev/null \
  2>"$build/stderr.txt" || { cat "$build/stderr.txt" >&2; exit 1; }

python3 bench/report.py "$build/results.json"

# The Python benchmark, where the module is built (pybind11 and Python 3 found): its own
# table, constructors and from_arrays beside their floors.
if [ -d "$build/python" ]; then
  cmake --build "$build" --target kvmaterials kvfloor >/dev/null
  echo
  python=$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
  PYTHONPATH="$build/python:$build/bench" "${python:-python3}" bench/python_bench.py
fi
