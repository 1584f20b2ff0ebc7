# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the end-to-end scripts of the mail programs share (sourced, not run): the packages
# they need, a network namespace with nothing but loopback, a fresh HOME, the weather report
# served on 127.0.0.1, and an X server.

# install_missing COMMAND:PACKAGE...: installs the package of every command not found.
install_missing() {
  local sudo="" tool
  local missing=()
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  for tool in "$@"; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# exec_without_network COMMAND...: runs the command in a network namespace of its own with
# nothing but loopback, so that the programs under test cannot reach anything else.
exec_without_network() {
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net "$@"
  else
    exec unshare --map-root-user --net "$@"
  fi
}

# start_sandbox NAME: inside the namespace. Brings loopback up, makes a fresh HOME ($home)
# with its XDG folders, and at exit stops every process in $pids and removes the HOME.
start_sandbox() {
  ip link set lo up
  home="$(mktemp -d "/tmp/nimbalo-$1-home-XXXXXX")"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="" DBUS_SESSION_BUS_ADDRESS=""
  pids=()
  trap stop_sandbox EXIT
}

stop_sandbox() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$home"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# serve_report PORT LOG: the test report KEET.TXT on 127.0.0.1:PORT, and Nimbalo pointed at it.
serve_report() {
  mkdir -p "$home/www/obs"
  cp tests/app/data/KEET.TXT "$home/www/obs/KEET.TXT"
  python3 -m http.server "$1" --bind 127.0.0.1 --directory "$home/www" >"$2" 2>&1 &
  pids+=($!)
  export NIMBALO_OBSERVATION_URL="http://127.0.0.1:$1/obs/"
}

# start_xvfb NUMBER LOG: an X server of 1024x768 on display :NUMBER, made the display.
start_xvfb() {
  Xvfb ":$1" -screen 0 1024x768x24 -nolisten tcp >"$2" 2>&1 &
  pids+=($!)
  export DISPLAY=":$1"
  sleep 1
}
