#!/bin/bash
# x11_input.sh H2QMC: while waiting, the title gives the result; RETURN, ESC
# and the left button leave the program running; the right button ends it.
# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh" || exit 1
app=$1

require_x_tools
start_xvfb 1600x1200
start_app "$app" 0.74
wait_for_title "$waiting_title"
title=$(title_of "$window")
pattern='^h2qmc: E = -?[0-9]+\.[0-9]{2} eV at 0\.74 Å\. Click the right mouse button to continue$'
grep -qE "$pattern" <<<"$title" || fail "title while waiting: '$title'"

# Keys through XTEST need the pointer inside and the focus on the window.
# shellcheck disable=SC2046
xdotool mousemove $(centre_of "$window") windowfocus "$window" || fail "xdotool could not focus"
for input in "key Return" "key Escape" "click 1"; do
  # shellcheck disable=SC2086
  xdotool $input || fail "xdotool could not send '$input'"
  sleep 0.5
  is_running "$app_pid" || fail "'$input' ended the program"
  [[ $(title_of "$window") == "$title" ]] || fail "'$input' changed the title"
done
! viewable_windows | grep -qvx "$window" || fail "more windows after the input"

right_click_ends_run
[[ ! -s $workdir/err ]] || fail "the program wrote to stderr"
echo "PASS: $title"
