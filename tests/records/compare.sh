#!/usr/bin/env bash
# Runs h2qmc-trace with one answer and compares its whole record, byte for
# byte, with the stored one; a failure shows where the records part.
# With --any-nan-sign first, NaNs compare whatever their signs.
set -euo pipefail
any_nan_sign=false
if [ "$1" = --any-nan-sign ]; then
  any_nan_sign=true
  shift
fi
trace=$1 answer=$2 record=$3 stored=$3
actual=$(mktemp)
trap 'rm -f "$actual" "$actual.record"' EXIT
printf '%s\n' "$answer" | "$trace" >"$actual"
if $any_nan_sign; then
  sed -i 's/-nan/nan/g' "$actual"
  sed 's/-nan/nan/g' "$record" >"$actual.record"
  record=$actual.record
fi
if ! cmp -s "$actual" "$record"; then
  echo "the record at $answer differs from $stored:"
  diff -u "$record" "$actual" | head -n 40
  exit 1
fi
