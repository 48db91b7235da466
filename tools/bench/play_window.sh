#!/usr/bin/env bash
# Plays level 1 in the real window on a private Xvfb display at 1280x720,
# clicking with xdotool through its first two yards and their close-ups
# ROUNDS times, and prints the game's peak and present memory (VmHWM, VmRSS)
# read from /proc, beside the peak of the window host alone showing a small
# stage (host_demo), which is what the window and its renderer cost before
# the game holds anything. With OUT.png it saves a screenshot at the end, which shows
# whether the walk ended where it began (the crypt yard).
#   tools/bench/play_window.sh [ROUNDS=3] [OUT.png]
# Needs the developer packages: scripts/deps.sh --dev
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-3}
out=${2:-}
# The logo and the start-up chain end on the first start's language screen.
chain_s=8.5
menu_s=5
# Long enough for a scene's entry animation to end before the next click.
between_s=1.5

saves=$(mktemp -d)
log=$(mktemp)
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "${game:-}" "${demo:-}" "$xvfb" 2>/dev/null || true
  # The game saves on its way out: let it finish before its folder goes.
  wait 2>/dev/null || true
  rm -rf "$saves" "$log"
}
trap cleanup EXIT
sleep 0.5

DISPLAY=$display SDL_AUDIODRIVER=dummy build/bin/pelverine --data-dir "$saves" >"$log" 2>&1 &
game=$!
sleep "$chain_s"
window=$(DISPLAY=$display xdotool search --sync --pid "$game" | head -1)

# Stage points (1 pixel a unit at 1280x720) of the title's Play, level 1's
# headstone on level select, level 1's menu button and of
# the hotspots of a walk that changes the scene at every click and ends where
# it began.
language_continue="640 646"
beginner_played="786 513"
title_play="640 555"
level1="265 230"
play="640 512"
route=(
  "667 323"  # the crypt yard's door emblems
  "70 660"   # back
  "327 153"  # the raven
  "70 660"
  "83 517"   # the broken headstone
  "70 660"
  "1087 363" # to the shed yard
  "287 507"  # the tool chest
  "70 660"
  "147 320"  # the shovel's corner
  "70 660"
  "120 600"  # back to the crypt yard
)
click() {
  # shellcheck disable=SC2086
  DISPLAY=$display xdotool mousemove --window "$window" $1 click 1
  sleep "$between_s"
}
# The language screen's Continue (English kept), the beginner's question
# ("I have played"), the title's Play, level 1's headstone, then the level's
# menu once loaded.
click "$language_continue"
click "$beginner_played"
click "$title_play"
click "$level1"
sleep "$menu_s"
click "$play"
for _ in $(seq "$rounds"); do
  for point in "${route[@]}"; do click "$point"; done
done

kill -0 "$game" || { echo "the game ended while playing" >&2; cat "$log" >&2; exit 1; }
if [ -n "$out" ]; then
  DISPLAY=$display xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out"
fi
awk '/^VmHWM|^VmRSS/ { printf "%s %.1f MiB\n", $1, $2 / 1024 }' "/proc/$game/status"
grep -o "renderer .*" "$log" | head -1 || true

DISPLAY=$display SDL_AUDIODRIVER=dummy build/bin/host_demo --seconds 4 >/dev/null 2>&1 &
demo=$!
sleep 3
awk '/^VmHWM/ { printf "window host alone: VmHWM %.1f MiB\n", $2 / 1024 }' "/proc/$demo/status"
wait "$demo" || true
