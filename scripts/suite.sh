#!/usr/bin/env bash
# suite.sh NAME BUILD_DIR LOG [CTEST ARGS...]: runs one build folder's tests
# with all of CTest's output in LOG, and prints only what a reader needs:
# what ran, CTest's closing lines ("100% tests passed, 0 tests failed out of
# N"), where the log is, and every failed test's output in full.
set -uo pipefail
name=$1
dir=$2
log=$3
shift 3
mkdir -p "$(dirname "$log")"
ctest --test-dir "$dir" --output-on-failure "$@" >"$log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  # A failed test's lines run from its result line to the next test's.
  awk '/\*\*\*(Failed|Timeout|Exception|Not Run)|\*\*\*\*\*\*\*/ { shown = 1 }
       /^ *[0-9]+\/[0-9]+ Test +#/ && !/\*\*\*/ { shown = 0 }
       /^ +Start +[0-9]+:/ { shown = 0 }
       shown' "$log"
fi
# CTest's closing line stands alone on its line, as CTest prints it.
echo "$name (log: $log):"
grep -E 'tests passed|No tests were found' "$log" | tail -1
grep -E '^Total Test time' "$log" | tail -1
if [ "$status" -ne 0 ]; then
  sed -n '/^The following tests FAILED:/,$p' "$log"
  [ -s "$log" ] && grep -q 'tests passed' "$log" || tail -20 "$log"
fi
exit "$status"
