#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and starts it. Arguments go to the game,
# for example: ./play.sh --data-dir ~/pelverine-saves
# Without --settings the game runs on the build's local settings, which serve
# the sample promotion modules from a folder (docs/settings.md).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
./scripts/build.sh default game
for arg in "$@"; do
  case "$arg" in
    --settings | --settings=*) exec build/bin/pelverine "$@" ;;
  esac
done
exec build/bin/pelverine --settings build/local-settings.yaml "$@"
