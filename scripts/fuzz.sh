#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz (clang, libFuzzer, ASan, UBSan) and runs each for the
# given number of seconds (30 by default).
#   scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos="${1:-30}"
./scripts/install-deps.sh --fuzz
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPELMORA_FUZZ=ON -DPELMORA_FUZZ_SEGUNDOS="$segundos" "${launcher[@]}" >/dev/null
alvos=$(sed -n 's/^pelmora_fuzz(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
for alvo in $alvos; do
  cmake --build build-fuzz -j"${JOBS:-6}" --target "$alvo"
done
cd build-fuzz && ctest --output-on-failure -L fuzz
