#!/bin/bash
# x11_no_display.sh H2QMC: without DISPLAY, or with one no server answers, the
# program fails with one line naming the display, no crash and no hang.
# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh" || exit 1
app=$1

# Fails unless H2QMC, run with the environment change ENV..., exits 1 with
# exactly the line WANT on stderr.
expect_refusal() {
  local want=$1
  shift
  env "$@" "$app" <<<0.74 >"$workdir/out" 2>"$workdir/err" &
  app_pid=$!
  started+=("$app_pid")
  wait_app_exit
  [[ $app_status -eq 1 ]] || fail "$*: exit status $app_status, not 1"
  [[ $(cat "$workdir/err") == "$want" ]] || fail "$*: stderr is '$(cat "$workdir/err")'"
}

expect_refusal 'h2qmc: cannot open display: no DISPLAY set' -u DISPLAY
expect_refusal 'h2qmc: cannot open display: no DISPLAY set' DISPLAY=
for n in $(seq 191 290); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break
done
expect_refusal "h2qmc: cannot open display \":$n\"" DISPLAY=":$n"
echo "PASS: no display, empty DISPLAY and :$n refused"
