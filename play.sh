#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and starts it. Arguments go to the game,
# for example: ./play.sh --data-dir ~/pelverine-saves
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
./scripts/build.sh default
exec build/bin/pelverine "$@"
