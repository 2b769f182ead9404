#!/bin/bash
# x11_distance.sh APP DISTANCE TITLE_DISTANCE: an edge distance runs to the
# complete picture (title with the result) and ends on a right click.
source "$(dirname "$0")/x11_session.sh"
app=$1 distance=$2 shown=$3

require_x_tools
start_xvfb 1600x1200
start_app "$app" "$distance"
wait_for_title " at ${shown//./\\.} Å\. $waiting_title"
title=$(title_of "$window")
right_click_ends_run
echo "PASS: distance $distance: $title"
