#!/usr/bin/env bash
# Configures and builds Quiver into build/ (or $QUIVER_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIVER_BUILD_DIR:-$root/build}"
type="${QUIVER_BUILD_TYPE:-RelWithDebInfo}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
# QUIVER_JOBS caps the compile jobs where several builds share one machine.
# Arguments name the targets to build (scripts/play.sh builds only the game); none builds everything.
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${QUIVER_JOBS:-$(nproc)}" "${targets[@]}"
