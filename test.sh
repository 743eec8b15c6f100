#!/usr/bin/env bash
# Builds Quorvex and runs every test headless; fails when a test fails or none ran.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
bash scripts/test-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$(nproc)"
