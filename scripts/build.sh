#!/usr/bin/env bash
# Configures and builds Quiver into build/ (or $QUIVER_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIVER_BUILD_DIR:-$root/build}"
type="${QUIVER_BUILD_TYPE:-RelWithDebInfo}"
# QUIVER_SANITIZE=1 builds with address and undefined-behaviour sanitizers (use its own build dir).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQUIVER_SANITIZE="${QUIVER_SANITIZE:-OFF}" >/dev/null
# QUIVER_JOBS caps the compile jobs where several builds share one machine.
# Arguments name the targets to build (scripts/play.sh builds only the game); none builds everything.
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${QUIVER_JOBS:-$(nproc)}" "${targets[@]}"
