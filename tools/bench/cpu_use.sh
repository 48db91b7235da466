#!/bin/bash
# Prints the CPU share a program uses over a window of its run, read from
# /proc/<pid>/stat (user + system ticks).
#   cpu_use.sh SECONDS PROGRAM [ARGS...]
# The program should outlive the window by a little (host_demo --seconds).
# It gets a second and a half to start before the window opens.
set -euo pipefail
seconds=$1
shift
"$@" >/dev/null 2>&1 &
pid=$!
sleep 1.5
ticks_per_second=$(getconf CLK_TCK)
busy() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(busy)
start=$(date +%s.%N)
sleep "$seconds"
after=$(busy)
end=$(date +%s.%N)
wait "$pid" || true
awk -v b="$before" -v a="$after" -v t="$ticks_per_second" -v s="$start" -v e="$end" \
  'BEGIN { printf "CPU %.2f%% over %.1f s\n", 100 * (a - b) / t / (e - s), e - s }'
