#!/usr/bin/env bash
# Builds Quorvex and starts it; arguments pass through to the program.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
# Warnings stay warnings here (the test command makes them errors in the same tree).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_WERROR=OFF >/dev/null
cmake --build build --target quorvex -j"$(nproc)"
exec ./build/quorvex "$@"
