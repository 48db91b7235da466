#!/usr/bin/env bash
# Configures (once) and builds one CMake preset, with Ninja's progress shown.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
if [ "$preset" = default ]; then dir=build; else dir="build-$preset"; fi

if [ ! -f "$dir/build.ninja" ]; then
  echo "Configuring ($preset)..."
  cmake --preset "$preset"
fi
echo "Building ($preset)..."
cmake --build --preset "$preset"
