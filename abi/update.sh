#!/usr/bin/env bash
# Records the ABI of both libraries, from a fresh build of this tree, as the new baseline:
# abi/<compiler>/lib<name>.abi, once with g++ (GNU) and once with clang++ (Clang), since the
# two describe the same classes in different debug information. Run it deliberately: after a
# change of the exported surface that keeps hosts working (commit the baseline with the
# change), or together with a SOVERSION bump, or after merging branches that changed it.
# Each baseline records the compiler and major version it was made with (abi/<compiler>/toolchain);
# CTest compares it only on that toolchain.
#   bash abi/update.sh
set -euo pipefail
cd "$(dirname "$0")/.."
for pair in GNU:g++ Clang:clang++; do
  id=${pair%%:*}
  cxx=${pair#*:}
  if ! command -v "$cxx" >/dev/null; then
    echo "abi/update.sh: $cxx not found, abi/$id left as it is" >&2
    continue
  fi
  build=build/abi-baseline-$id
  CXX=$cxx cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKVMATERIALS_BUILD_TESTS=ON -DKVMATERIALS_BUILD_EXAMPLES=OFF \
    -DKVMATERIALS_CONSUMER_TESTS=OFF -DKVMATERIALS_ABI_CHECK=ON >/dev/null
  cmake --build "$build" --target kvSpaceR kvMaterialsR
  mkdir -p "abi/$id"
  # The compiler and its major version: the baseline is checked only on the same.
  major=$("$cxx" -dumpversion | cut -d. -f1)
  echo "$id $major" >"abi/$id/toolchain"
  for lib in kvSpaceR kvMaterialsR; do
    file=$(find "$build/src" -name "lib$lib.so" -print -quit)
    cmake -DACTION=dump -DLIBRARY="$file" -DHEADERS="$PWD/include" \
      -DOUTPUT="abi/$id/lib$lib.abi" -P abi/abi.cmake
  done
done
git --no-pager diff --stat -- abi/ || true
