#!/bin/bash
# screenshot.sh H2QMC WINDOW_SHOT OUT.png: the README picture, the window of
# H2QMC run at 0.74 Angstrom on a private 1600x1200 Xvfb. Regenerate with
#   cmake --build BUILD --target screenshot
# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh" || exit 1
app=$1 shot=$2 out=$3

require_x_tools
start_xvfb 1600x1200
start_app "$app" 0.74
wait_for_title "$waiting_title"
# The first shot after mapping can come out blank: take them until two agree.
"$shot" "$window" "$workdir/a.png" || fail "no shot of $window"
for _ in $(seq 50); do
  "$shot" "$window" "$workdir/b.png" || fail "no shot of $window"
  cmp -s "$workdir/a.png" "$workdir/b.png" && break
  mv "$workdir/b.png" "$workdir/a.png"
  sleep 0.1
done
cmp -s "$workdir/a.png" "$workdir/b.png" || fail "the window kept changing"
right_click_ends_run
mkdir -p "$(dirname "$out")"
cp "$workdir/a.png" "$out"
echo "wrote $out"
