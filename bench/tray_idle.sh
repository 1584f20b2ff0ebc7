#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle cost in the notification area, side by side: `nimbalo /minimized` and a minimal Qt tray
# program that updates a label every second (bench/minimal_tray.cpp), both started, left to
# settle, then watched for ROUNDS windows of SECONDS: wake-ups per second (context switches
# of all threads: voluntary ones are the times a thread slept and was woken) and CPU time. Run in an X session with a notification area, or without DISPLAY: then it
# starts Xvfb (xvfb-run) with trayer as the notification area itself.
# Usage: bench/tray_idle.sh [BUILD (default build)] [SECONDS (default 60)] [ROUNDS (default 3)]
# BUILD configured with -DNIMBALO_BUILD_BENCH=ON (bench/minimal_tray built).
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "needs xvfb-run (Debian: xvfb xauth)" >&2; exit 1; }
  NIMBALO_BENCH_OWN_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
BUILD="${1:-build}"
seconds="${2:-60}"
rounds="${3:-3}"
# Qt's pooled worker threads (picture scaling at start-up) end after 30 s idle; counting
# starts after that, since a thread that ends takes its counts with it.
settle=40
source "$(dirname "$0")/desktop_env.sh"

if [ -n "${NIMBALO_BENCH_OWN_X:-}" ]; then
  need trayer trayer
  trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

"$BUILD/bin/nimbalo" /minimized >/dev/null 2>&1 &
nimbalo=$!
pids+=($nimbalo)
"$BUILD/bench/minimal_tray" >/dev/null 2>&1 &
minimal=$!
pids+=($minimal)
sleep "$settle"

report() {
  awk -v name="$1" -v v="$2" -v n="$3" -v c="$4" -v s="$seconds" \
    'BEGIN {printf "%-14s %8.2f %9.2f %11.1f\n", name, v / s, (v + n) / s, c / 1e6 / s * 60}'
}
echo "idle in the notification area: $rounds windows of $seconds s after $settle s to settle"
printf '%-14s %8s %9s %11s\n' program "woken/s" "switches/s" "CPU ms/min"
for round in $(seq "$rounds"); do
  read -r nv0 nn0 < <(switches "$nimbalo")
  read -r mv0 mn0 < <(switches "$minimal")
  nc0=$(cpu_ns "$nimbalo")
  mc0=$(cpu_ns "$minimal")
  sleep "$seconds"
  read -r nv1 nn1 < <(switches "$nimbalo")
  read -r mv1 mn1 < <(switches "$minimal")
  nc1=$(cpu_ns "$nimbalo")
  mc1=$(cpu_ns "$minimal")
  report "nimbalo" $((nv1 - nv0)) $((nn1 - nn0)) $((nc1 - nc0))
  report "minimal tray" $((mv1 - mv0)) $((mn1 - mn0)) $((mc1 - mc0))
done
echo "threads: nimbalo $(ls /proc/$nimbalo/task | wc -l), minimal tray $(ls /proc/$minimal/task | wc -l);" \
  "resident: nimbalo $(awk '/VmRSS/ {print $2}' /proc/$nimbalo/status) KiB," \
  "minimal tray $(awk '/VmRSS/ {print $2}' /proc/$minimal/status) KiB"
