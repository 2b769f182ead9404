#!/usr/bin/env bash
# Runs h2qmc-trace with one answer and compares its whole record, byte for
# byte, with the stored one; a failure shows where the records part.
set -euo pipefail
trace=$1 answer=$2 record=$3
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
printf '%s\n' "$answer" | "$trace" >"$actual"
if ! cmp -s "$actual" "$record"; then
  echo "the record at $answer differs from $record:"
  diff -u "$record" "$actual" | head -n 40
  exit 1
fi
