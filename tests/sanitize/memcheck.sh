#!/usr/bin/env bash
# memcheck.sh PROGRAM ANSWER: a whole run under valgrind's memcheck; any
# memory error, and any block not freed at exit, fails it.
set -euo pipefail
program=$1 answer=$2
if ! command -v valgrind >/dev/null; then
  echo "SKIP: valgrind is not installed (Debian package valgrind)"
  exit 77
fi
printf '%s\n' "$answer" |
  valgrind -q --error-exitcode=1 --leak-check=full --show-leak-kinds=all \
    --errors-for-leak-kinds=all --track-origins=yes "$program" >/dev/null
