#!/usr/bin/env bash
# Builds Quorvex and runs every test headless, then builds it again with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan) and runs the whole suite once more; fails when a test
# fails or none ran. QUORVEX_SKIP_SANITIZE=1 leaves the second pass out.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
bash scripts/test-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$(nproc)")

[ "${QUORVEX_SKIP_SANITIZE:-0}" = 1 ] && exit 0
echo "== The same suite under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
# Every finding ends the process that made it and fails its test. Leak detection is on: the suite,
# Qt on the offscreen platform included, runs without a leak report.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$(nproc)"
