#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the quiver executable.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" quiver
exec "${QUIVER_BUILD_DIR:-$root/build}/app/quiver" "$@"
