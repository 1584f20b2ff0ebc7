#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU time of a normal start (with the one-second splash) up to the moment the main window
# is on screen, and that moment itself; ROUNDS starts, each figure with its median. Run in an
# X session, or without DISPLAY: then it starts Xvfb (xvfb-run) itself. Needs xwininfo
# (Debian: x11-utils) to see the window appear.
# Usage: bench/splash_cpu.sh [BUILD (default build)] [ROUNDS (default 5)]
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "needs xvfb-run (Debian: xvfb xauth)" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
BUILD="${1:-build}"
rounds="${2:-5}"
source "$(dirname "$0")/desktop_env.sh"
need xwininfo x11-utils

window_shown() {
  local id
  for id in $(xwininfo -root -tree | awk '/"Nimbalo v1.5"/ {print $1}'); do
    xwininfo -id "$id" | grep -q IsViewable && return 0
  done
  return 1
}

printf '%-6s %12s %12s\n' start "CPU ms" "window at s"
cpu=()
shown=()
for round in $(seq "$rounds"); do
  start=$(date +%s.%N)
  "$BUILD/bin/nimbalo" >/dev/null 2>&1 &
  pid=$!
  until window_shown; do sleep 0.005; done
  at=$(awk -v from="$start" -v to="$(date +%s.%N)" 'BEGIN {printf "%.3f", to - from}')
  ms=$(($(cpu_ns "$pid") / 1000000))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  printf '%-6s %12d %12.2f\n' "$round" "$ms" "$at"
  cpu+=("$ms")
  shown+=("$at")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
printf '%-6s %12s %12s\n' median "$(median "${cpu[@]}")" "$(median "${shown[@]}")"
