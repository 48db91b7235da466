#!/usr/bin/env bash
# Runs the real game in a window on a private Xvfb display at 1280x720, saves a
# screenshot of the window after SHOT_AT seconds and prints the game's CPU use
# from then on over IDLE seconds, plus the time its first frame took.
#   tools/bench/game_window.sh OUT.png [SHOT_AT=5] [IDLE=10]
# Needs the developer packages: scripts/deps.sh --dev
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$1
shot_at=${2:-5}
idle=${3:-10}

saves=$(mktemp -d)
log=$(mktemp)
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "${game:-}" "$xvfb" 2>/dev/null || true
  # The game saves on its way out: let it finish before its folder goes.
  wait 2>/dev/null || true
  rm -rf "$saves" "$log"
}
trap cleanup EXIT
sleep 0.5

DISPLAY=$display SDL_AUDIODRIVER=dummy build/bin/pelverine --data-dir "$saves" >"$log" 2>&1 &
game=$!
sleep "$shot_at"
DISPLAY=$display xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out"

ticks=$(getconf CLK_TCK)
busy() { awk '{print $14 + $15}' "/proc/$game/stat"; }
before=$(busy)
start=$(date +%s.%N)
sleep "$idle"
after=$(busy)
end=$(date +%s.%N)
awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$start" -v e="$end" \
  'BEGIN { printf "CPU %.2f%% of a core over %.1f s\n", 100 * (a - b) / t / (e - s), e - s }'
grep -o "first frame shown .*" "$log" || echo "no first frame logged"
