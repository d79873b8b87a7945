#!/usr/bin/env bash
# Builds the libraries and runs the example host program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake -S . -B build/example -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKVMATERIALS_BUILD_TESTS=OFF -DKVMATERIALS_BUILD_EXAMPLES=ON -DKVMATERIALS_BUILD_PYTHON=OFF \
  -DKVMATERIALS_BUILD_BENCHMARKS=OFF
cmake --build build/example --target kvMaterialsExample
./build/example/examples/kvMaterialsExample
