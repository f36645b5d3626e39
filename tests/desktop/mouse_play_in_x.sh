#!/usr/bin/env bash
# The part of mouse_play.sh that runs inside the X server.
set -u
game=$QUIVER_GAME
work=$QUIVER_WORK
fail() {
  echo "FAILED: $*"
  exit 1
}

# Waits for the game's window and prints its id.
window() {
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --name '^Quiver$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.2
  done
  echo "$id"
}

# Where a UI element lies on the X screen: its centre, from the game's own UI dump (pixels from
# the lower left of a 1920x1080 screen, as the window is here).
centre() {  # dump.json path
  python3 - "$1" "$2" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
def walk(nodes):
    for n in nodes:
        if n.get("path") == sys.argv[2]:
            x, y, w, h = n["rect"]
            print(int(x + w / 2), int(doc["screen"][1] - (y + h / 2)))
            sys.exit(0)
        walk(n.get("children", []))
walk(doc["canvases"])
sys.exit(1)
PY
}

# ---- the menu: a click on a daily bonus card claims it ----------------------------------------
mkdir -p "$work/menu"
# Where the consent dialog's YES and the first bonus card sit, from headless runs of the same
# screen size.
"$game" --headless --data-dir "$work/menu-layout" --scene 1 --frames 120 --dump-ui > "$work/consent-layout.json" 2> /dev/null ||
  fail "the headless menu did not run"
yes=$(centre "$work/consent-layout.json" "ConsentCanvas/Dialog/Card/Yes") || fail "no consent dialog in the menu's layout"
printf 'wait 1\npress ConsentCanvas/Dialog/Card/Yes\nwait 3\nquit\n' > "$work/layout.script"
"$game" --headless --data-dir "$work/menu-layout2" --scene 1 --script "$work/layout.script" --dump-ui > "$work/menu-layout.json" 2> /dev/null ||
  fail "the headless menu did not run its script"
card=$(centre "$work/menu-layout.json" "MenuCanvas/DailyBonus/Box/Days/Day1") || fail "no daily bonus card in the menu's layout"
printf 'wait-real 10\nquit\n' > "$work/menu.script"
"$game" --data-dir "$work/menu" --scene 1 --size 1920x1080 --script "$work/menu.script" --dump-ui > "$work/menu.json" 2> "$work/menu.err" &
pid=$!
id=$(window)
[ -n "$id" ] || { kill $pid; fail "no game window"; }
sleep 2.5
xdotool mousemove $yes click 1
sleep 3
xdotool mousemove $card click 1
wait $pid || fail "the windowed menu exited with $?: $(tail -n 3 "$work/menu.err")"
cash=$(python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
def walk(nodes):
    for n in nodes:
        if n.get("path") == "MenuCanvas/Header/Cash/Value":
            print(n.get("text", "")); sys.exit(0)
        walk(n.get("children", []))
walk(doc["canvases"])' "$work/menu.json")
[ "$cash" = "5250" ] || fail "the clicked card was not claimed: cash reads \"$cash\", not 5250"
echo "menu: the clicked card was claimed (cash $cash)"

# ---- a level: OK by a click, then a mouse drag turns the view ----------------------------------
"$game" --headless --data-dir "$work/level-layout" --mode 0 --level 1 --scene 2 --frames 400 --dump-ui > "$work/level-layout.json" 2> /dev/null ||
  fail "the headless level did not run"
ok=$(centre "$work/level-layout.json" "Dialog Canvas/Objective Dialog/OK") || fail "no OK on the mission dialog"
# The game may run slower than real time here: the script marks each moment in the log (game
# time), and the pointer acts once the mark is there.
printf 'wait 6\nlog-text "Dialog Canvas/Objective Dialog/OK/Label"\nwait-real 8\nlog-view\nwait-real 8\nlog-view\nquit\n' > "$work/level.script"
"$game" --data-dir "$work/level" --mode 0 --level 1 --scene 2 --size 1920x1080 --script "$work/level.script" 2> "$work/level.err" &
pid=$!
id=$(window)
[ -n "$id" ] || { kill $pid; fail "no game window"; }
mark() {  # pattern [count]: waits until the log holds it
  for _ in $(seq 1 300); do
    [ "$(grep -c -- "$1" "$work/level/quiver.log" 2>/dev/null)" -ge "${2:-1}" ] && return 0
    sleep 0.2
  done
  kill $pid
  fail "the game never logged \"$1\""
}
mark 'text Dialog Canvas/Objective Dialog/OK'
# On the way to OK the pointer is free: it must not turn the view.
xdotool mousemove 300 900 sleep 0.3 mousemove $ok sleep 0.3 click 1
mark 'view: yaw'
for _ in $(seq 1 20); do xdotool mousemove_relative -- 15 0; sleep 0.05; done
sleep 1
# The pause dialog frees the pointer in the middle of the window, over no button.
xdotool key Escape
where=""
for _ in $(seq 1 25); do
  where=$(xdotool getmouselocation)
  case "$where" in "x:960 y:540 "*) break ;; esac
  sleep 0.2
done
case "$where" in
  "x:960 y:540 "*) echo "level: the pause dialog freed the pointer at the centre" ;;
  *) kill $pid; fail "the freed pointer is at \"$where\", not the centre" ;;
esac
wait $pid || fail "the windowed level exited with $?: $(tail -n 3 "$work/level.err")"
views=$(grep -o 'view: yaw [-0-9.]* pitch [-0-9.]*' "$work/level/quiver.log")
echo "$views"
[ "$(echo "$views" | wc -l)" -eq 2 ] || fail "the script did not log the view twice"
python3 - "$views" <<'PY' || fail "the view did not turn as the mouse was dragged"
import sys
(y1, p1), (y2, p2) = [(float(l.split()[2]), float(l.split()[4])) for l in sys.argv[1].splitlines()]
turn = (y2 - y1 + 540) % 360 - 180
print(f"level: the drag turned the view by {turn:.1f} degrees; pitch {p1:.2f} before, {p2:.2f} after")
sys.exit(0 if abs(turn) > 2 and abs(p1) < 0.5 else 1)
PY
