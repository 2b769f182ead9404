#!/bin/bash
# x11_end.sh H2QMC close WM_DELETE | H2QMC lose-display: a close request from a
# window manager, or the end of the X server, ends the waiting program at
# once with status 0 and nothing on stderr.
# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh" || exit 1
app=$1 how=$2

require_x_tools
start_xvfb 1600x1200
start_app "$app" 0.74
wait_for_title "$waiting_title"
case $how in
close) "$3" "$window" || fail "could not send WM_DELETE_WINDOW" ;;
lose-display)
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  ;;
*) fail "unknown way to end: $how" ;;
esac
wait_app_exit
[[ $app_status -eq 0 ]] || fail "$how: exit status $app_status, not 0"
[[ ! -s $workdir/err ]] || fail "$how: the program wrote to stderr"
echo "PASS: $how ends the program with status 0"
