#!/usr/bin/env bash
# A whole duel, bot against bot: a room server on loopback (port 0, read back) and two games of
# the built quiver, each played by its duel bot to the result. Prints the match's wall time (from
# the first game's start until both have left), each bot's result line and its frame statistics,
# and the load average before and after.
#
#   bench/duel_match.sh [--window WxH] [--matches N] [--build DIR]
#
# --window WxH plays the first bot in a window of that size (run it under xvfb-run, or on a
# desktop); the second stays headless. Every game and the server are bounded by timeouts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
window=""
matches=1
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window="$2"; shift 2 ;;
    --matches) matches="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    *) echo "duel_match: unknown flag $1" >&2; exit 2 ;;
  esac
done
quiver="$build/app/quiver"
server="$build/server/quiver-duel-server"
[ -x "$quiver" ] && [ -x "$server" ] || { echo "duel_match: build the game first (scripts/build.sh)" >&2; exit 2; }
[ "$matches" -ge 1 ] && [ "$matches" -le 20 ] || { echo "duel_match: --matches takes 1 to 20" >&2; exit 2; }

work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

timeout 1800 "$server" --bind 127.0.0.1 --port 0 --status-port off > "$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 50); do
  port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "duel_match: the room server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

echo "duel_match: room server on 127.0.0.1:$port; load average $(cut -d' ' -f1-3 /proc/loadavg)"
first_view="--headless"
[ -n "$window" ] && first_view="--size $window"
for m in $(seq "$matches"); do
  d="$work/match$m"
  mkdir -p "$d"
  # Fresh saves and settings for each game, as two players on their own machines.
  run() {
    local name="$1" view="$2"
    XDG_CONFIG_HOME="$d/$name/config" XDG_STATE_HOME="$d/$name/state" XDG_DATA_HOME="$d/$name/data" \
      timeout 300 "$quiver" $view --data-dir "$d/$name/data" --duel "127.0.0.1:$port" --name "$name" --autoplay --stats \
      > "$d/$name.out" 2> "$d/$name.err"
  }
  start=$(date +%s.%N)
  run Robin "$first_view" &
  first=$!
  sleep 1
  run Marian --headless &
  second=$!
  rc1=0; rc2=0
  wait "$first" || rc1=$?
  wait "$second" || rc2=$?
  end=$(date +%s.%N)
  printf 'match %d: wall %.1f s (both games, from the first start to the last exit); exit codes %d %d; load average %s\n' \
    "$m" "$(echo "$end - $start" | bc)" "$rc1" "$rc2" "$(cut -d' ' -f1-3 /proc/loadavg)"
  for name in Robin Marian; do
    view="headless"
    [ "$name" = Robin ] && [ -n "$window" ] && view="window $window"
    echo "  $name ($view): $(grep '^{' "$d/$name.out" | tail -1)"
    echo "  $name ($view): $(grep '^stats:' "$d/$name.out" | tail -1)"
  done
done
