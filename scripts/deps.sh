#!/usr/bin/env bash
# Installs the Debian packages Quiver needs, only those not yet installed.
# Works as root or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev libglm-dev libstb-dev fonts-dejavu-core
  libbullet-dev libenet-dev libcurl4-openssl-dev libcpp-httplib-dev
  redis-server libhiredis-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  xvfb xauth libgl1-mesa-dri xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "deps: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
