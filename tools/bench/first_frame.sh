#!/usr/bin/env bash
# Compares the game's first frame with a bare SDL2 window's on one private
# Xvfb display at 1280x720: each starts RUNS times, in turns, with fresh saves
# for the game, and the medians and their ratio are printed. Both count from
# entering main to the first frame presented.
#   tools/bench/first_frame.sh [RUNS=7]
# Needs the developer packages: scripts/deps.sh --dev
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-7}
# The game logs its first frame within this long, or the run counts as failed.
limit_s=20

work=$(mktemp -d)
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "${game:-}" "$xvfb" 2>/dev/null || true
  # The game saves on its way out: let it finish before its folder goes.
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 0.5

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for run in $(seq "$runs"); do
  DISPLAY=$display build/bin/bench_bare_window >>"$work/bare.log"

  rm -rf "$work/saves"
  DISPLAY=$display SDL_AUDIODRIVER=dummy build/bin/pelverine --data-dir "$work/saves" \
    >"$work/game.log" 2>&1 &
  game=$!
  for _ in $(seq $((limit_s * 10))); do
    grep -q "first frame shown" "$work/game.log" && break
    sleep 0.1
  done
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=
  grep -o "first frame shown [0-9]* ms" "$work/game.log" | awk '{ print $4 }' >>"$work/game.ms" ||
    { echo "run $run: the game logged no first frame" >&2; exit 1; }
  grep -o "renderer .*" "$work/game.log" | head -1 >"$work/game.renderer" || true
done

sed -n 's/first frame after \([0-9.]*\) ms.*/\1/p' "$work/bare.log" >"$work/bare.ms"
bare=$(median <"$work/bare.ms")
shown=$(median <"$work/game.ms")
echo "bare SDL2 window: median $bare ms over $runs runs ($(sed -n 's/.*(\(renderer .*\))/\1/p' "$work/bare.log" | head -1))"
echo "game:             median $shown ms over $runs runs ($(cat "$work/game.renderer"))"
awk -v g="$shown" -v b="$bare" 'BEGIN { printf "ratio %.2f\n", g / b }'
