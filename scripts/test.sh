#!/usr/bin/env bash
# Builds everything and runs every test through CTest.
# KVMATERIALS_WERROR=ON in the environment turns compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKVMATERIALS_WERROR="${KVMATERIALS_WERROR:-OFF}"
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
