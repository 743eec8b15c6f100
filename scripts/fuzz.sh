#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each (default 60), seeded from the real fixtures.
# Crashing inputs land in fuzz-out/<target>/; copy each into tests/fixtures/fuzz/<target>/ once fixed.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
bash scripts/deps.sh
command -v clang++ >/dev/null || { apt-get update -qq && apt-get install -y -qq clang libclang-rt-14-dev; }
cmake -S . -B build-fuzz -DQUORVEX_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(report_page trade_list optimization_text filter_expression layout_file set_compare filter_file set_ranges optimization_page)
shared=../shared/fixtures/mt4
for t in "${targets[@]}"; do
  cmake --build build-fuzz --target "fuzz_$t" -j"$(nproc)" >/dev/null
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus" "fuzz-out/$t"
  if [ -d "$shared" ] && [ -z "$(ls -A "$corpus")" ]; then
    case $t in
      report_page|trade_list) find "$shared" -name '*.htm' -exec cp {} "$corpus/" \; ;;
      optimization_page) find "$shared/optimization" tests/fixtures/optimization -name '*.htm' -exec cp {} "$corpus/" \; ;;
      set_compare|set_ranges) find "$shared/set" -name '*.set' -exec cp {} "$corpus/" \; ;;
    esac
  fi
  cp -n tests/fixtures/fuzz/"$t"/* "$corpus/" 2>/dev/null || true
  echo "== $t: $seconds s"
  ./build-fuzz/fuzz/"fuzz_$t" "$corpus" -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=4000000 \
    -artifact_prefix="fuzz-out/$t/" -print_final_stats=1 2>&1 | grep -E '^(stat::number_of_executed_units|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY)' || true
done
