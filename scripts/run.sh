#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Nimbalo needs, builds it and starts it. Extra arguments go to the program.
#
# Run it as yourself: only the package installation needs root, and it goes through sudo.
# Run through sudo, the build and the program still run as the user who called sudo, so the
# settings, signatures and autostart entry land in that user's home, not in root's.
# Usage: scripts/run.sh [--no-install] [PROGRAM ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

install=1
if [ "${1:-}" = "--no-install" ]; then
  install=0
  shift
fi

if [ "$install" = 1 ]; then
  scripts/install-deps.sh
fi

# The calling user: the one behind sudo, else whoever runs this.
as_user=()
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  user_home="$(getent passwd "$SUDO_USER" | cut -d: -f6)"
  env_vars=(HOME="$user_home" USER="$SUDO_USER" LOGNAME="$SUDO_USER")
  for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS; do
    if [ -n "${!name:-}" ]; then env_vars+=("$name=${!name}"); fi
  done
  runtime="/run/user/$(id -u "$SUDO_USER")"
  if [ -d "$runtime" ]; then env_vars+=(XDG_RUNTIME_DIR="$runtime"); fi
  as_user=(runuser -u "$SUDO_USER" -- env -u SUDO_USER -u SUDO_UID -u SUDO_GID -u SUDO_COMMAND
           -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME "${env_vars[@]}")
elif [ "$(id -u)" -eq 0 ]; then
  echo "run.sh: running Nimbalo as root: its settings and signatures go to $HOME" >&2
fi

if [ -e build ] && [ ! -w build ]; then
  echo "run.sh: build/ belongs to another user (an earlier run as root?); remove it first:" >&2
  echo "        sudo rm -rf build" >&2
  exit 1
fi
if [ "${#as_user[@]}" -gt 0 ] && [ -e build ] &&
   [ "$(stat -c %U build)" != "$SUDO_USER" ]; then
  echo "run.sh: build/ belongs to $(stat -c %U build), not to $SUDO_USER; remove it first:" >&2
  echo "        sudo rm -rf build" >&2
  exit 1
fi

"${as_user[@]}" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBALO_BUILD_TESTS=OFF \
  -DNIMBALO_BUILD_BENCH=OFF
"${as_user[@]}" cmake --build build -j"$(nproc)"
exec "${as_user[@]}" build/bin/nimbalo "$@"
