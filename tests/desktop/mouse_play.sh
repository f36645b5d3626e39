#!/usr/bin/env bash
# The game in a real window with real pointer events: under Xvfb, xdotool clicks the first card of
# the daily bonus in the menu (it is claimed: the cash grows by its 250), and in a level clicks the
# mission dialog's OK and drags the mouse (the view turns; the pointer comes back free and
# centred when the pause dialog opens). Skipped (exit 77) without xvfb-run or xdotool.
#   mouse_play.sh GAME
set -u
game=$1
for tool in xvfb-run xdotool Xvfb; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/deps.sh installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
export QUIVER_GAME="$game" QUIVER_WORK="$work"
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$(dirname "$0")/mouse_play_in_x.sh"
