#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs every test. Tests that need a window run
# inside a private Xvfb display started here. Pass --sanitize to use the
# address and undefined-behaviour sanitizer build instead.
set -euo pipefail
cd "$(dirname "$0")"

preset=default
if [ "${1:-}" = "--sanitize" ]; then
  preset=sanitize
  shift
fi

./scripts/deps.sh
./scripts/build.sh "$preset"

echo "Running tests ($preset)..."
# xvfb-run gives the window tests a display of their own; -a picks a free number.
xvfb-run -a -s "-screen 0 1280x720x24" \
  ctest --preset "$preset" --parallel "$(nproc)" "$@"
