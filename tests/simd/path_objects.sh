#!/usr/bin/env bash
# The vector paths' objects, each built for its own processor level, may
# only define their path's kernels: an inline function they emitted with
# external linkage could be the copy the linker keeps for every caller, and
# an older processor would meet an instruction it lacks. What they run at
# start-up (static initialisers) must use no AVX registers.
#   path_objects.sh OBJECT...
set -euo pipefail
status=0
for object in "$@"; do
  case $object in
  *_sse2.dir/*) path=sse2 ;;
  *_avx2.dir/*) path=avx2 ;;
  *_avx512.dir/*) path=avx512 ;;
  *)
    echo "$object: not a vector path's object" >&2
    status=1
    continue
    ;;
  esac
  # Every symbol of external linkage: a function of this path's name.
  while read -r _ type name; do
    if [[ $type =~ ^[TDBR]$ && $name =~ _${path}\( ]]; then
      continue
    fi
    echo "$object: defines $type $name, not a kernel of the $path path" >&2
    status=1
  done < <(nm -C --defined-only --extern-only "$object")
  if [ "$path" != sse2 ] &&
    objdump -d --no-show-raw-insn "$object" | awk '/<_GLOBAL__sub_I/,/^$/' | grep -qE '%[yz]mm'; then
    echo "$object: its static initialiser uses AVX registers" >&2
    status=1
  fi
done
exit $status
