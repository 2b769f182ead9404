#!/bin/bash
# x11_window.sh APP SCREEN GEOMETRY: on a SCREEN (WxH) display, APP run at
# 0.74 Angstrom shows one window of GEOMETRY (WxH+X+Y) and ends on a right click.
source "$(dirname "$0")/x11_session.sh"
app=$1 screen=$2 want=$3

require_x_tools
start_xvfb "$screen"
start_app "$app" 0.74
wait_for_title "$waiting_title"
got=$(geometry_of "$window")
[[ $got == "$want" ]] || fail "window on $screen is $got, not $want"
right_click_ends_run
echo "PASS: $screen screen, window $got"
