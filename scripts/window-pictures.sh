#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures of the window from the real program on a virtual X display:
# docs/window-title.png (the title screen) and docs/window-results.png (the results of a PI
# pad for 100 W in and 1 W out between 50 and 50 ohms).
# Usage: scripts/window-pictures.sh   (from the top of the tree; builds the program first)
set -euo pipefail
cd "$(dirname "$0")/.."

# Inside the virtual display: start the window at scale 1 (640 x 350), wait for each screen,
# take its picture.
take_pictures() {
  build/attenuator --window --scale 1 &
  local program=$!
  local window
  window=$(timeout 20 xdotool search --sync --name '^attenuator$' | head -n 1)
  xdotool windowfocus --sync "$window"
  sleep 1  # the first picture drawn
  import -window "$window" -depth 8 docs/window-title.png
  xdotool key --delay 20 space p 1 0 0 Return 1 Return 5 0 Return 5 0 Return
  sleep 2  # the attenuation's pause, then the results
  import -window "$window" -depth 8 docs/window-results.png
  xdotool key n
  wait "$program"
}
if [ "${1:-}" = --inside-display ]; then
  take_pictures
  exit
fi
make build
scripts/ensure-tools.sh test
mkdir -p docs
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" --inside-display
echo "Wrote docs/window-title.png and docs/window-results.png"
