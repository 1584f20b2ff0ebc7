#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package nimbalo_<version>_<arch>.deb from a Release build without tests
# and benchmarks, with the install rules of cmake --install (CPack's DEB generator), and
# prints where it is. Needs the packages of scripts/install-deps.sh; no root.
# Usage: scripts/package.sh [BUILD_DIR]   (default build-package)
# NIMBALO_HOMEPAGE and NIMBALO_UPDATE_URL, when set, become the build settings of the same
# names (the maker's web address and the update-information address); unset, the package
# names no address and never asks about updates. NIMBALO_PACKAGE_CONTACT ("Name <address>")
# is the package's maintainer; unset, DEBFULLNAME and DEBEMAIL, else the user at this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-package}"
umask 022

# Debian's own hardening flags (stack protector, checked string functions, read-only
# relocations bound at start), as Debian's packages are built.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

# Prefix /usr gives Debian's layout: the program's private folder is then
# /usr/lib/<multiarch>/nimbalo, where its module needs no ldconfig run, so the package has no
# maintainer scripts. The package installs under /usr whatever the prefix.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DNIMBALO_BUILD_TESTS=OFF -DNIMBALO_BUILD_BENCH=OFF -DNIMBALO_BUILD_GUI=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DNIMBALO_HOMEPAGE="${NIMBALO_HOMEPAGE:-}" -DNIMBALO_UPDATE_URL="${NIMBALO_UPDATE_URL:-}" \
  -DNIMBALO_PACKAGE_CONTACT="${NIMBALO_PACKAGE_CONTACT:-}"
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/nimbalo_*.deb
(cd "$build" && cpack -G DEB)
package="$(ls "$build"/nimbalo_*.deb)"
echo "Package: $package"
