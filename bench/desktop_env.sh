# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the desktop benchmarks: a private HOME with a configured user (no first-run
# question), the observation served from 127.0.0.1, and an X display with a notification
# area. Sourced; expects BUILD to be set. Cleans up on exit.
# NIMBALO_BENCH_START_MIN=1 turns the user's "start minimized" on (no splash at start).
set -euo pipefail

# need TOOL PACKAGE: stops with a hint when TOOL is missing.
need() {
  command -v "$1" >/dev/null || { echo "needs $1 (Debian package $2)" >&2; exit 1; }
}

work="$(mktemp -d /tmp/nimbalo-bench-XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_RUNTIME_DIR="" TMPDIR="$work"
mkdir -p "$XDG_CONFIG_HOME/nimbalo" "$work/srv"
cp "$(dirname "${BASH_SOURCE[0]}")/../tests/app/data/KEET.TXT" "$work/srv/"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo]\r\n"CityState"="Alabaster, Alabama"\r\n"StationID"="KEET"\r\n"LaunchStartUp"=dword:00000000\r\n' \
  > "$XDG_CONFIG_HOME/nimbalo/hkcu.reg"
if [ "${NIMBALO_BENCH_START_MIN:-0}" = 1 ]; then
  printf '"StartMin"=dword:00000001\r\n' >> "$XDG_CONFIG_HOME/nimbalo/hkcu.reg"
fi
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/srv" >/dev/null 2>&1 &
pids+=($!)
export NIMBALO_OBSERVATION_URL="http://127.0.0.1:$port/"

# CPU nanoseconds of all threads of a process so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
# Context switches of all threads so far: voluntary (the thread slept and was woken) and
# involuntary (it was preempted).
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches/ {v += $2} /^nonvoluntary_ctxt_switches/ {n += $2}
         END {printf "%d %d\n", v, n}'
}
