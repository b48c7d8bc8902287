#!/usr/bin/env bash
# Installs what is missing, builds the program and what it lays next to itself (no test, no
# benchmark), and starts it from its own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh pelmora
exec ./build/bin/pelmora "$@"
