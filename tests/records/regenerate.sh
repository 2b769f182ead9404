#!/usr/bin/env bash
# Writes the stored records anew from a built h2qmc-trace, after a change
# that is meant to move results:  tests/records/regenerate.sh build/tools/h2qmc-trace
set -euo pipefail
trace=$1
here=$(dirname "$0")
while read -r answer; do
  printf '%s\n' "$answer" | "$trace" >"$here/trace-$answer.txt"
done <"$here/answers"
