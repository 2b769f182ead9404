#!/bin/bash
# x11_repaint.sh H2QMC WINDOW_SHOT: the waiting window repaints its
# picture from memory when uncovered and when resized (scaled into the new
# size, centred), and still ends on a right click.
# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh" || exit 1
app=$1 window_shot=$2

require_x_tools
start_xvfb 1600x1200
start_app "$app" 0.74
wait_for_title "$waiting_title"
first=$window first_pid=$app_pid

# A second run's window, mapped later, covers the first one; a right click
# on it ends it and uncovers the first.
start_app "$app" 0.74
wait_for_title "$waiting_title" "$first"
right_click_ends_run
window=$first app_pid=$first_pid
expect_picture await
# shellcheck disable=SC2086
await_colour $right_proton_074 "$blue_rgb" "right proton after uncovering"

# Small sizes blur the thin axis lines; the proton, 50 units across, shows.
# Wider and taller than the page, and a burst of sizes as a window manager
# sends them while the user drags a corner: the last one counts.
for sizes in "800 600" "1000 1100" "1600 400" "900 700 640 480 1300 1000"; do
  # shellcheck disable=SC2086
  set -- $sizes
  resize=()
  while (($# >= 2)); do
    resize+=(windowsize "$window" "$1" "$2")
    shift 2
  done
  xdotool "${resize[@]}" || fail "xdotool could not resize to $sizes"
  # shellcheck disable=SC2086
  await_colour $right_proton_074 "$blue_rgb" "right proton at $sizes"
  expect_colour 200 200 "$black_rgb" "background at $sizes"
done
is_running "$app_pid" || fail "resizing ended the program"
right_click_ends_run
echo "PASS: repainted after uncovering and at each size"
