#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# By hand, with a real notification area: the login case. Starts `nimbalo /minimized` on an
# X display that has no notification area yet, starts one (trayer) three seconds later, and
# checks that the icon docks in it and the window goes into it.
# Needs Xvfb (Debian: xvfb xauth), trayer and xwininfo (x11-utils); runs in a private HOME.
# Usage: tests/ui/late_tray_check.sh [BUILD (default build)]
set -euo pipefail
if [ -z "${NIMBALO_CHECK_DISPLAY:-}" ]; then
  NIMBALO_CHECK_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
BUILD="$(cd "${1:-build}" && pwd)"
for tool in trayer xwininfo; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

work="$(mktemp -d /tmp/nimbalo-check-XXXXXX)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
  XDG_RUNTIME_DIR="" TMPDIR="$work" NIMBALO_OBSERVATION_URL="http://127.0.0.1:9/"
mkdir -p "$XDG_CONFIG_HOME/nimbalo"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo]\r\n"CityState"="Alabaster, Alabama"\r\n"LaunchStartUp"=dword:00000000\r\n' \
  > "$XDG_CONFIG_HOME/nimbalo/hkcu.reg"

window_state() {
  local id
  id="$(xwininfo -root -tree | awk '/"Nimbalo v1.5"/ {print $1; exit}')"
  [ -n "$id" ] && xwininfo -id "$id" | awk '/Map State/ {print $3}'
}
docked() {
  local panel
  panel="$(xwininfo -root -tree | awk '/\("panel" "trayer"\)/ {print $1; exit}')"
  [ -n "$panel" ] && xwininfo -tree -id "$panel" | grep -q '("nimbalo" "Nimbalo")'
}
fail() { echo "FAIL: $*"; exit 1; }

"$BUILD/bin/nimbalo" /minimized >"$work/nimbalo.log" 2>&1 &
pids+=($!)
sleep 3
[ -n "$(window_state)" ] || fail "no main window"
docked && fail "docked before there was a notification area"
echo "without a notification area: window $(window_state) (minimised to the task bar), no icon"

trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  docked && [ "$(window_state)" = IsUnMapped ] && break
  sleep 0.1
done
docked || fail "the icon did not dock when the notification area appeared"
[ "$(window_state)" = IsUnMapped ] || fail "the window stayed out: $(window_state)"
echo "notification area started: icon docked, window hidden in it"
echo PASS
