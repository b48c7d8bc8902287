#!/usr/bin/env bash
# Installs what is missing, builds everything (the program, every test program and benchmark),
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)"
