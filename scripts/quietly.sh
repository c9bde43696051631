#!/usr/bin/env bash
# quietly.sh LOG COMMAND...: runs COMMAND with all its output in LOG and
# shows that log only when COMMAND fails, so a good run stays short.
set -uo pipefail
log=$1
shift
mkdir -p "$(dirname "$log")"
"$@" >"$log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  echo "failed (status $status): $* -- the output above is kept in $log" >&2
fi
exit "$status"
