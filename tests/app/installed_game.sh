#!/usr/bin/env bash
# The game installed under a prefix finds its content there, not in the source tree, and its
# desktop files are in place.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/quiver share/applications/io.github.quiver.Quiver.desktop \
         share/metainfo/io.github.quiver.Quiver.metainfo.xml share/icons/hicolor/256x256/apps/quiver.png \
         share/quiver/content/levels share/quiver/content/Quorel.mp4; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
cd "$prefix"
out="$(XDG_CONFIG_HOME="$prefix/config" "$prefix/bin/quiver" --headless --autoplay --consent yes --mode 0 --level 0 \
       --data-dir "$prefix/data" 2>&1)" || { echo "$out"; exit 1; }
grep -q "content in $prefix/share/quiver/content" <<<"$out" || { echo "content not found under the prefix:"; echo "$out"; exit 1; }
grep -q '"outcome"' <<<"$out" || { echo "no result line:"; echo "$out"; exit 1; }
