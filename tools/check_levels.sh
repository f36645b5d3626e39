#!/usr/bin/env bash
# The level check: plays every level of both modes headless with the autoplay bot, each in a data
# directory of its own, and checks each level's content as built (enemies on the terrain and out of
# the rocks, targets that can be seen, drone paths clear of solid shapes, one card per level file).
# Fails, naming the level, the objective and the figure, unless every level is sound and won with
# all three stars.
#
#   tools/check_levels.sh [QUIVER_BINARY]     (default build/app/quiver; QUIVER_JOBS runs at once)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
quiver="${1:-$root/build/app/quiver}"
jobs="${QUIVER_JOBS:-$(nproc)}"
if [ ! -x "$quiver" ]; then
  echo "level check: no quiver binary at $quiver (build first, or pass its path)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
start=$(date +%s%N)

# "name mode level" for every level file; the fields are read as the files are written, one per line.
: > "$work/levels"
for file in "$root"/content/levels/*.json; do
  name="$(basename "$file" .json)"
  mode="$(sed -n 's/^  "mode": *\([0-9][0-9]*\).*/\1/p' "$file" | head -n 1)"
  level="$(sed -n 's/^  "level": *\([0-9][0-9]*\).*/\1/p' "$file" | head -n 1)"
  if [ -z "$mode" ] || [ -z "$level" ]; then
    echo "$name: $file: no \"mode\" and \"level\" at the top of the file" >> "$work/broken"
    continue
  fi
  echo "$name $mode $level" >> "$work/levels"
done

play() {
  local name="$1" mode="$2" level="$3"
  local code=0
  "$quiver" --headless --autoplay --consent yes --check --mode "$mode" --level "$level" --seed 1 \
    --data-dir "$work/data-$name" > "$work/$name.out" 2> "$work/$name.err" || code=$?
  echo "$code" > "$work/$name.code"
}
export -f play
export quiver work
xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1" "$2"' < "$work/levels"

failed=0
total=0
while read -r name mode level; do
  total=$((total + 1))
  code="$(cat "$work/$name.code")"
  if [ "$code" != 0 ]; then
    failed=$((failed + 1))
    # The bot names each shortfall on a line of its own, starting with the level.
    if ! grep -E "^(bow|gun)-[0-9]+ \(mode|^content: " "$work/$name.err"; then
      echo "$name (mode $mode, level $level): quiver exited with $code:"
      tail -n 5 "$work/$name.err"
    fi
  fi
done < "$work/levels"
if [ -f "$work/broken" ]; then
  cat "$work/broken"
  failed=$((failed + $(wc -l < "$work/broken")))
fi
ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "level check: $((total - failed)) of $total levels won with three stars and sound content ($((ms / 1000)).$(printf %03d $((ms % 1000))) s, $jobs at once)"
[ "$failed" -eq 0 ]
