#!/usr/bin/env bash
# make reliability: the bad-file table, the kept fuzz inputs, a long kill loop,
# a long monkey run, two copies on one folder, a full disk, huge picture
# headers, named pipes and stop signals during purchases under AddressSanitizer
# and UBSan, then every fuzz target for a bounded time; one table at the end.
# Fails unless every column but "tried" is zero.
#   scripts/reliability.sh ASAN_BUILD FUZZ_BUILD JOBS FUZZ_SECONDS KILLS MONKEY_EVENTS TWO_COPIES_SECONDS
set -uo pipefail
cd "$(dirname "$0")/.."
asan=${1:-build-asan} fuzzbuild=${2:-build-fuzz} jobs=${3:-4} seconds=${4:-60} kills=${5:-500} events=${6:-20000}
copies=${7:-60}
work=$(mktemp -d /tmp/blockrise-reliability-XXXXXX)
trap 'rm -rf "$work"' EXIT
rows=$work/rows
: > "$rows"

echo "== building the sanitizer suite ($asan) and the fuzz targets ($fuzzbuild)"
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DBLOCKRISE_SANITIZE=ON -DBLOCKRISE_BENCH=OFF \
  -DBLOCKRISE_WERROR=ON > "$work/asan-config.log" || exit 1
cmake --build "$asan" -j "$jobs" --target reliability_tests blockrise assets > "$work/asan-build.log" ||
  { tail -30 "$work/asan-build.log"; exit 1; }
CC=clang CXX=clang++ cmake -S . -B "$fuzzbuild" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKRISE_FUZZ=ON -DBLOCKRISE_WERROR=ON \
  -DBLOCKRISE_FUZZ_ASSET_DIR="$PWD/$asan/assets" > "$work/fuzz-config.log" || exit 1
cmake --build "$fuzzbuild" -j "$jobs" > "$work/fuzz-build.log" || { tail -30 "$work/fuzz-build.log"; exit 1; }

reports() { grep -cE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$1"; }

# One test of the sanitizer suite: its own summary line, corrected by how the process ended.
suite_row() {
  local name=$1 filter=$2 log=$work/$1.log table=$work/$1.table
  echo "== $name"
  BLOCKRISE_RELIABILITY_TABLE=$table BLOCKRISE_KILLS=$kills BLOCKRISE_MONKEY_EVENTS=$events \
    BLOCKRISE_TWO_COPIES_SECONDS=$copies \
    UBSAN_OPTIONS=print_stacktrace=1 "./$asan/tests/reliability_tests" --gtest_filter="$filter" > "$log" 2>&1
  local status=$? tried=0 lost=0 summary
  summary=$(grep -E "tried [0-9]+" "$table" 2>/dev/null | tail -1)
  [ -n "$summary" ] && tried=$(sed -E 's/.*tried ([0-9]+).*/\1/' <<< "$summary") &&
    lost=$(sed -E 's/.*values lost ([0-9]+).*/\1/' <<< "$summary")
  local crashes=0
  [ $status -ne 0 ] && crashes=1
  grep -E "^\[  FAILED  \]" "$log" | head -5
  echo "$name|$tried|$crashes|$(reports "$log")|$lost" >> "$rows"
  # The bad-file table shows every case.
  [ -f "$table" ] && grep -vE "tried [0-9]+" "$table" | sed 's/^/    /'
}
suite_row "bad files" "BadFiles.*"
suite_row "kill loop" "KillLoop.*"
suite_row "monkey run" "MonkeyRun.*"
suite_row "two processes" "HostileWorld.TwoCopies*"
suite_row "disk full" "HostileWorld.AFullDisk*"
suite_row "huge picture headers" "HostileWorld.PicturesWithHugeHeaders*"
suite_row "named pipes" "HostileWorld.ANamedPipe*"
suite_row "signals in purchases" "HostileWorld.AStopSignal*"
echo "== kept fuzz inputs"
"./$asan/tests/reliability_tests" --gtest_filter="FuzzInputs.*" > "$work/inputs.log" 2>&1
status=$?
inputs=$(find fuzz/corpus fuzz/regressions -type f | wc -l)
echo "kept fuzz inputs|$inputs|$([ $status -eq 0 ] && echo 0 || echo 1)|$(reports "$work/inputs.log")|0" >> "$rows"

echo "== fuzzing each target for ${seconds} s, $jobs at a time"
mkdir -p "$work/fuzz"
run_target() {
  local target=$1 dir=$work/fuzz/$1
  mkdir -p "$dir/corpus" "$dir/found" "$dir/work"
  cp fuzz/corpus/"$target"/* fuzz/regressions/"$target"/* "$dir/corpus/" 2>/dev/null
  # A small stack, so any recursion the nesting limit missed overflows at once.
  ( ulimit -s 1024
    BLOCKRISE_FUZZ_WORK=$dir/work ASAN_OPTIONS=detect_leaks=1 "./$fuzzbuild/fuzz/fuzz_$target" \
      -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/found/" "$dir/corpus" > "$dir/log" 2>&1 )
}
targets=(level_file map_file property_list settings_store script)
running=0
for t in "${targets[@]}"; do
  run_target "$t" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait
for t in "${targets[@]}"; do
  log=$work/fuzz/$t/log
  tried=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" || echo 0)
  found=$(find "$work/fuzz/$t/found" -type f | wc -l)
  lost=$(grep -c "were lost" "$log")
  if [ "$found" -gt 0 ]; then
    mkdir -p "fuzz/found/$t" && cp "$work/fuzz/$t/found/"* "fuzz/found/$t/"
    echo "   $t: $found input(s) kept in fuzz/found/$t"; tail -20 "$log"
  fi
  echo "fuzz $t|${tried:-0}|$found|$(reports "$log")|$lost" >> "$rows"
done

echo
awk -F'|' 'BEGIN { printf "%-22s %12s %8s %18s %12s\n", "case", "tried", "crashes", "sanitizer reports", "values lost" }
     { printf "%-22s %12s %8s %18s %12s\n", $1, $2, $3, $4, $5; bad += $3 + $4 + $5 }
     END { exit bad > 0 }' "$rows"
