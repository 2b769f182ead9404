#!/bin/bash
# x11_window.sh H2QMC WINDOW_SHOT SCREEN GEOMETRY: on a SCREEN (WxH) display,
# H2QMC run at 0.74 Angstrom shows one window of GEOMETRY (WxH+X+Y), the
# picture complete once it waits, and ends on a right click.
# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh" || exit 1
app=$1 window_shot=$2 screen=$3 want=$4

require_x_tools
start_xvfb "$screen"
start_app "$app" 0.74
wait_for_title "$waiting_title"
got=$(geometry_of "$window")
[[ $got == "$want" ]] || fail "window on $screen is $got, not $want"
expect_picture now
# shellcheck disable=SC2086
expect_colour $right_proton_074 "$blue_rgb" "right proton"
right_click_ends_run
echo "PASS: $screen screen, window $got"
