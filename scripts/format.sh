#!/bin/sh
# Formats every C++ source the repository tracks with .clang-format, in
# place (the whole tree once; later, a changed file before it is committed).
# scripts/format.sh [--check]: --check changes nothing and lists the files
# that are not formatted, exiting 1 when there are any.
set -eu
cd "$(dirname "$0")/.."
# Files with JavaScript inside (EM_JS, EM_ASM) are left as written: the
# formatter would break the JavaScript (`!==` becomes `! = =`).
files=$(git ls-files '*.cpp' '*.h' | while read -r f; do grep -qE 'EM_JS|EM_ASM' "$f" || echo "$f"; done)
if [ "${1:-}" = "--check" ]; then
  unformatted=""
  for f in $files; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then unformatted="$unformatted $f"; fi
  done
  if [ -n "$unformatted" ]; then
    echo "not formatted:" >&2
    # shellcheck disable=SC2086
    printf '  %s\n' $unformatted >&2
    exit 1
  fi
  exit 0
fi
# shellcheck disable=SC2086
printf '%s\n' $files | xargs -P "$(nproc 2>/dev/null || echo 2)" -n 20 clang-format --style=file -i
