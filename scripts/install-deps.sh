#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Nimbalo need.
# Usage: scripts/install-deps.sh [--no-update]
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  file
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev
  qt6-qpa-plugins libgl-dev
  libcurl4-openssl-dev libcurl3-gnutls
  libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qt6-wayland
  xvfb xauth imagemagick
  libxcb1-dev dbus python3-dbus python3-gi
  weston at-spi2-core python3-pyatspi
  weather-util-data
  python3 clang-format
)

# Installing packages needs root; as an ordinary user it goes through sudo.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: installing packages needs root, and sudo is not installed;" >&2
    echo "                 run this script as root once: su -c $0" >&2
    exit 1
  fi
  as_root=(sudo)
fi

if [ "${1:-}" != "--no-update" ]; then
  "${as_root[@]}" apt-get update
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${packages[@]}"
