#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program on a Wayland compositor: weston's headless backend on a private socket,
# QT_QPA_PLATFORM=wayland, a private HOME and a loopback weather server. Checks from outside
# that the main window is mapped (weston's scene graph), that the "Settings" button opens the
# settings dialog (pressed through the accessibility bus), that the program says it cannot
# centre its windows there, and that SIGTERM ends it with 0 and no crash report. Ends with
# 77 (skipped) when a tool it needs is missing.
# Needs weston, qt6-wayland, dbus, at-spi2-core and python3-pyatspi.
# Usage: tests/app/wayland_start_check.sh PROGRAM REPORT [SCREENSHOT]
set -euo pipefail
PROGRAM="$1"
REPORT="$2"
SCREENSHOT="${3:-}"
skip() {
  echo "SKIPPED: $*"
  exit 77
}
command -v weston >/dev/null || skip "weston is not installed (Debian: weston)"
command -v weston-debug >/dev/null || skip "weston-debug is not installed (Debian: weston)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (Debian: dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
# Debian's module is for Debian's own python3, which a python3 earlier in PATH may not be.
atspi_python=python3
python3 -c 'import pyatspi' 2>/dev/null || atspi_python=/usr/bin/python3
"$atspi_python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
if [ -z "${NIMBALO_CHECK_BUS:-}" ]; then
  NIMBALO_CHECK_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

work="$(mktemp -d /tmp/nimbalo-wayland-XXXXXX)"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- nimbalo's output"
  cat "$work/nimbalo.log" 2>/dev/null || true
  echo "--- windows on the compositor"
  weston-debug scene-graph 2>/dev/null | grep "top-level window" || true
  echo "--- weston's log"
  tail -n 20 "$work/weston.log" 2>/dev/null || true
  exit 1
}
# waits up to 30 s for the command to succeed
await() {
  local _
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_STATE_HOME="$work/home/.local/state" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work"
mkdir -p "$XDG_CONFIG_HOME/nimbalo" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/www/obs"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo]\r\n"CityState"="Alabaster, Alabama"\r\n"LaunchStartUp"=dword:00000000\r\n' \
  >"$XDG_CONFIG_HOME/nimbalo/hkcu.reg"

cp "$REPORT" "$work/www/obs/KEET.TXT"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" >"$work/http.log" 2>&1 &
pids+=($!)
await grep -q 'port [0-9]' "$work/http.log" || fail "the loopback server did not start"
port="$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/http.log" | head -n 1)"
export NIMBALO_OBSERVATION_URL="http://127.0.0.1:$port/obs/"
export NIMBALO_UPDATE_URL="http://127.0.0.1:$port/update/"

# --debug offers the debug streams and the screenshooter to clients; nothing else changes.
socket="nimbalo-$$"
weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 \
  --socket="$socket" --no-config --idle-time=0 --debug >"$work/weston.log" 2>&1 &
pids+=($!)
await test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start"
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DISPLAY

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)

# a top-level window with the title is mapped on the compositor's output
mapped() {
  weston-debug scene-graph 2>/dev/null | grep -q "top-level window '$1' of nimbalo"
}
ended() { ! kill -0 "$nimbalo" 2>/dev/null; }
# presses the shown button of the window, both named, through the accessibility bus
press() {
  "$atspi_python" - "$1" "$2" <<'PY'
import sys, time, pyatspi
window_name, button_name = sys.argv[1:]
def find(node, test):
    if test(node):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), test)
        if found:
            return found
    return None
for _ in range(100):
    desktop = pyatspi.Registry.getDesktop(0)
    windows = [w for app in desktop if app and app.name.lower() == "nimbalo" for w in app
               if w and w.name == window_name]
    buttons = [find(w, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                    and button_name in (n.name, n.description)
                    and n.getState().contains(pyatspi.STATE_SHOWING)) for w in windows]
    buttons = [b for b in buttons if b]
    if buttons:
        buttons[0].queryAction().doAction(0)
        sys.exit(0)
    time.sleep(0.3)
sys.exit("no button " + button_name + " in " + window_name)
PY
}

"$PROGRAM" >"$work/nimbalo.log" 2>&1 &
nimbalo=$!
pids+=("$nimbalo")
await mapped "Nimbalo v1.5" || await ended
if ended && grep -q 'platform plugin "wayland"' "$work/nimbalo.log"; then
  skip "the Qt wayland platform plugin is not installed (Debian: qt6-wayland)"
fi
mapped "Nimbalo v1.5" || fail "the main window was not shown"
echo "main window shown"
grep -q "on Wayland the desktop places the windows" "$work/nimbalo.log" ||
  fail "no word that the windows are not centred"

press "Nimbalo v1.5" "Settings: weather station, signatures and mail program" >"$work/press.log" 2>&1 ||
  fail "$(cat "$work/press.log")"
await mapped "Nimbalo Settings" || fail "the settings dialog did not open"
echo "settings dialog shown"
if [ -n "$SCREENSHOT" ]; then
  (cd "$work" && weston-screenshooter >/dev/null 2>&1) &&
    mv "$work"/wayland-screenshot-*.png "$SCREENSHOT" && echo "screenshot: $SCREENSHOT"
fi
press "Nimbalo Settings" "Cancel" >"$work/press.log" 2>&1 || fail "$(cat "$work/press.log")"
await eval '! mapped "Nimbalo Settings"' || fail "the settings dialog stayed open after Cancel"

kill -TERM "$nimbalo"
code=0
wait "$nimbalo" || code=$?
[ "$code" -eq 0 ] || fail "ended with $code on SIGTERM"
if grep -Eiq 'segmentation|abort|crash|core dumped|terminate called|wl_display|protocol error' \
  "$work/nimbalo.log"; then
  fail "crash or protocol output"
fi
echo "ended cleanly on SIGTERM"
echo PASS
