#!/usr/bin/env bash
# Configures (once) and builds one CMake preset, with Ninja's progress shown:
# all of it, or the targets given after the preset.
#   scripts/build.sh [PRESET=default] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
if [ "$preset" = default ]; then dir=build; else dir="build-$preset"; fi

if [ ! -f "$dir/build.ninja" ]; then
  echo "Configuring ($preset)..."
  cmake --preset "$preset"
fi
echo "Building ($preset)..."
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build --preset "$preset" "${targets[@]}"
