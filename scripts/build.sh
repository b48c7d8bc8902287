#!/usr/bin/env bash
# Installs what is missing and builds into build/ the targets named (run.sh: the program alone),
# or everything when none is named.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Warnings are errors here, as in CI. Configured once (a tree generated with these settings is
# kept): the build itself runs CMake again when a CMake file or a folder's sources change.
if [ ! -f build/CMakeFiles/TargetDirectories.txt ] || ! grep -qsx 'PELMORA_WERROR:BOOL=ON' build/CMakeCache.txt ||
   ! grep -qsx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' build/CMakeCache.txt; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_WERROR=ON "${launcher[@]}" >/dev/null
fi
alvos=()
for alvo in "$@"; do alvos+=(--target "$alvo"); done
cmake --build build -j"$(nproc)" "${alvos[@]}"
