#!/usr/bin/env bash
# Builds Quorvex and starts it; arguments pass through to the program.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quorvex -j"$(nproc)"
exec ./build/quorvex "$@"
