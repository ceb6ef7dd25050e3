#!/usr/bin/env bash
# Measures the real program on a real terminal (tmux at 80 x 25), with the largest pool it takes
# (90 participants, 36 teams):
#   - the time from start to the first full screen (the main menu), median of several runs;
#   - the processor time the program uses while the menu waits for a key.
# Usage: measure.sh PROGRAM [RUNS] [WAIT_SECONDS]. Not run by CTest: it takes a while.
set -euo pipefail
program=$(realpath "$1")
runs=${2:-9}
idle_seconds=${3:-10}
here=$(dirname "$0")
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
wait_limit=20

set_up measure
ticks_per_second=$(getconf CLK_TCK)

timings=()
for round in $(seq 1 "$runs"); do
  rm -rf "$work/pool" && mkdir "$work/pool"
  write_large_pool "$work/pool" BIG
  rm -f "$work/started"
  # The wrapper notes the clock just before it becomes the program.
  start_pane 80 25 "cd '$work/pool' && date +%s%N >'$work/started' && \
LANG=C.UTF-8 LC_ALL=C.UTF-8 exec '$program'"
  deadline=$((SECONDS + wait_limit))
  until pane_text | grep -qF "$menu_prompt"; do
    [ $SECONDS -le $deadline ] || fail "no menu in run $round"
    sleep 0.002
  done
  shown=$(date +%s%N)
  started=$(cat "$work/started")
  timings+=($(((shown - started) / 1000)))

  if [ "$round" -eq 1 ]; then
    pid=$(pane_format '#{pane_pid}')
    before=$(cpu_ticks "$pid")
    sleep "$idle_seconds"
    after=$(cpu_ticks "$pid")
    idle_ticks=$((after - before))
    idle_syscalls="(strace not available)"
    if command -v strace >/dev/null; then
      # strace prints no summary table at all when the process made no calls.
      idle_syscalls=$({ timeout --signal=INT "$idle_seconds" strace -f -c -p "$pid" 2>&1 || true; } |
        awk '$NF == "total" {print $4}')
      [ -n "$idle_syscalls" ] || idle_syscalls=0
    fi
  fi
  tmux -L "$socket" kill-server
done

sorted=($(printf '%s\n' "${timings[@]}" | sort -n))
median=${sorted[$((runs / 2))]}
echo "start to main menu, $runs runs (microseconds, sorted): ${sorted[*]}"
echo "median: $((median / 1000)).$(printf '%03d' $((median % 1000))) ms"
echo "processor time while the menu waited ${idle_seconds} s: ${idle_ticks} ticks" \
  "($((idle_ticks * 1000 / ticks_per_second)) ms; ${ticks_per_second} ticks a second)"
echo "system calls in a further ${idle_seconds} s of waiting: ${idle_syscalls}"
