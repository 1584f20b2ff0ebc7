#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as a user meets it, in a fresh Debian root made for the purpose:
#  1. The package (built by scripts/package.sh unless one is given) passes lintian without
#     errors or warnings; its name, version and control data are right; it has no
#     maintainer scripts and no files outside /usr, so it writes no state of its own.
#  2. A minimal Debian root of this machine's release is made with debootstrap, the
#     package's dependencies are installed there from Debian's archive, and then the
#     package itself with "apt-get install ./nimbalo_*.deb" (without recommended packages):
#     what it declares must be enough. Installing adds exactly the files it lists.
#  3. In that root, as an ordinary user with a fresh HOME and no network: "nimbalo
#     --version" and "nimbalo --weather FILE" work; desktop-file-validate accepts the menu
#     entry, whose command and icon are there; the menu entry's command, started against an
#     Xvfb display, shows the first-start question, unpacks the user's data with the
#     installed helpers and writes a valid autostart entry (a screenshot is kept).
#  4. "apt-get remove nimbalo" leaves the root exactly as it was before the package came:
#     nothing of its "dpkg -L" listing is left but folders other packages own.
# Usage: scripts/test-package.sh [PACKAGE.deb]   (as root; needs Debian's archive on the
# network, NIMBALO_DEBIAN_MIRROR to use another mirror)
# Downloads are kept in /var/cache/nimbalo-package-test; the screenshot and logs in
# $NIMBALO_PACKAGE_OUT (default /tmp/nimbalo-package).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${NIMBALO_PACKAGE_OUT:-/tmp/nimbalo-package}"
mirror="${NIMBALO_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
cache=/var/cache/nimbalo-package-test

if [ "$(id -u)" -ne 0 ]; then
  echo "test-package.sh: making a Debian root and installing into it needs root" >&2
  exit 1
fi
missing=()
for tool in debootstrap:debootstrap lintian:lintian desktop-file-validate:desktop-file-utils \
  Xvfb:xvfb xwininfo:x11-utils import:imagemagick; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ "${#missing[@]}" -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

fail() { echo "FAILED: $*" >&2; exit 1; }
work="$(mktemp -d /var/tmp/nimbalo-package-XXXXXX)"
root="$work/root"
xvfb_pid=""
desktop_pid=""
cleanup() {
  if [ -n "$desktop_pid" ]; then kill -9 "$desktop_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  # Every mount was made in a namespace of its own and is gone with it; a mount still seen
  # under the root (a host folder) must not be deleted with it.
  if findmnt -rn -o TARGET | grep -q "^$root"; then
    echo "test-package.sh: something is still mounted under $root; not deleting it" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
rm -rf "$out" && mkdir -p "$out" "$cache/debootstrap" "$cache/archives/partial"

# Runs a command in the root, in a mount namespace of its own so that nothing stays mounted:
# /proc, the package cache shared between runs and, with --x11, the X server's sockets;
# with --offline also without network.
in_root() {  # [--offline] [--x11] command...
  local unshare=(unshare --mount) x11=0
  while :; do
    case "$1" in
      --offline) unshare+=(--net) && shift ;;
      --x11) x11=1 && shift ;;
      *) break ;;
    esac
  done
  # shellcheck disable=SC2016 # the inner shell expands its own arguments
  "${unshare[@]}" -- sh -c '
    root=$1 cache=$2 x11=$3
    shift 3
    mount -t proc proc "$root/proc"
    mount --bind "$cache" "$root/var/cache/apt/archives"
    if [ "$x11" = 1 ]; then mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"; fi
    exec chroot "$root" "$@"' sh "$root" "$cache/archives" "$x11" "$@"
}
# The same as the user "nobody", with the fresh HOME /tmp/home.
as_user() {  # [--offline] [--x11] command...
  local options=()
  while [ "${1:-}" = --offline ] || [ "${1:-}" = --x11 ]; do options+=("$1") && shift; done
  in_root "${options[@]}" setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME=/tmp/home PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
    DISPLAY="${DISPLAY:-}" "$@"
}
# desktop-file-validate has nothing to say about a desktop entry, not even a hint.
validate_entry() {  # file
  local messages
  messages="$(desktop-file-validate "$1" 2>&1)" || true
  [ -z "$messages" ] || fail "desktop-file-validate: $messages"
}
# The root's files and folders, one "type path" a line, without what only records or
# caches change (dpkg's list of each package's files is kept: it must go too).
snapshot() {
  (
    cd "$root"
    find . \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run -o -path ./tmp \
      -o -path ./var/tmp -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt \
      -o -path ./var/lib/dpkg \) -prune -o -printf '%y %p\n'
    find ./var/lib/dpkg/info -printf '%y %p\n'
  ) | LC_ALL=C sort
}

echo "== the package"
if [ $# -ge 1 ]; then
  package="$(realpath "$1")"
else
  scripts/package.sh | tee "$out/package.log"
  package="$(realpath "$(sed -n 's/^Package: //p' "$out/package.log")")"
fi
[ -f "$package" ] || fail "no package at $package"
version="$(dpkg-deb -f "$package" Version)"
arch="$(dpkg-deb -f "$package" Architecture)"
project_version="$(sed -n 's/^project(Nimbalo VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)"
[ "$(dpkg-deb -f "$package" Package)" = nimbalo ] || fail "the package is not named nimbalo"
[ "$version" = "$project_version" ] ||
  fail "package version $version, project version $project_version"
[ "$(basename "$package")" = "nimbalo_${version}_${arch}.deb" ] ||
  fail "file name $(basename "$package") is not nimbalo_${version}_${arch}.deb"
depends="$(dpkg-deb -f "$package" Depends)"
for needed in gstreamer1.0-plugins-base gstreamer1.0-plugins-good libqt6gui6 libqt6svg6 libcurl3-gnutls; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
control_files="$(dpkg-deb --ctrl-tarfile "$package" | tar -t | sed 's|^\./||' | grep -v '^$' |
  sort | tr '\n' ' ')"
[ "$control_files" = "control md5sums " ] ||
  fail "the package should have no maintainer scripts; its control data: $control_files"
outside="$(dpkg-deb -c "$package" | awk '{print $6}' | grep -v '^\./$' | grep -v '^\./usr/' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"

cp "$package" "$work/"
chmod 755 "$work"
setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$work" PATH=/usr/bin:/bin \
  lintian --fail-on error,warning "$work/$(basename "$package")" | tee "$out/lintian.log" ||
  fail "lintian reports errors or warnings (see $out/lintian.log)"

echo "== a fresh Debian root"
# shellcheck disable=SC1091
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$suite" "$root" "$mirror" \
  >"$out/debootstrap.log" 2>&1 || fail "debootstrap failed (see $out/debootstrap.log)"
security="${mirror%/debian}/debian-security"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
mkdir -p "$root/tmp/home" "$root/tmp/.X11-unix"
chown 65534:65534 "$root/tmp/home"
cp "$package" tests/app/data/KEET.TXT "$root/tmp/"
chmod 644 "$root/tmp/$(basename "$package")" "$root/tmp/KEET.TXT"

echo "== its dependencies, from Debian's archive"
export DEBIAN_FRONTEND=noninteractive
in_root apt-get update >"$out/apt.log" 2>&1 || fail "apt-get update failed (see $out/apt.log)"
in_root apt-get satisfy -y --no-install-recommends "$depends" >>"$out/apt.log" 2>&1 ||
  fail "the dependencies cannot be installed (see $out/apt.log)"
before="$(snapshot)"

echo "== apt-get install ./$(basename "$package")"
in_root apt-get install -y --no-install-recommends "/tmp/$(basename "$package")" \
  >>"$out/apt.log" 2>&1 || fail "the package does not install (see $out/apt.log)"
installed="$(snapshot)"
listing="$(in_root dpkg -L nimbalo | sed 's|^/\.$|.|; s|^/|./|' | LC_ALL=C sort)"
added="$(LC_ALL=C comm -13 <(echo "$before") <(echo "$installed") | cut -d' ' -f2- | LC_ALL=C sort)"
# dpkg's own record of the package aside.
unlisted="$(LC_ALL=C comm -23 <(echo "$added") <(echo "$listing") |
  grep -v '^\./var/lib/dpkg/info/nimbalo\.' || true)"
[ -z "$unlisted" ] || fail "installing added what the package does not list: $unlisted"

program="$(readlink -f "$root/usr/bin/nimbalo")"
folder="${program%/nimbalo}"
for file in nimbalo-desktop.so nimbalo-sound.so tplpack copyhelper NimbaloHelp.html readme.txt history.txt; do
  [ -f "$folder/$file" ] || fail "$file is not beside the program in ${folder#"$root"}"
done
grep -q "Station catalogue of Nimbalo" "$root/usr/share/doc/nimbalo/copyright" ||
  fail "the copyright file lacks the station catalogue's notice"
grep -qx "License: GPL-3+" "$root/usr/share/doc/nimbalo/copyright" ||
  fail "the copyright file does not name the program's licence"
# What the program loads rather than links, where the package's dependencies put it.
qt="$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
plugins=(qt6/plugins/platforms/libqxcb.so qt6/plugins/imageformats/libqsvg.so
  gstreamer-1.0/libgstplayback.so gstreamer-1.0/libgstautodetect.so)
if readelf -d "$folder/nimbalo-sound.so" | grep -q 'libQt6Multimedia'; then
  plugins+=(qt6/plugins/multimedia/libgstreamermediaplugin.so)
fi
for plugin in "${plugins[@]}"; do
  [ -f "$qt/$plugin" ] || fail "$plugin is not installed with the package's dependencies"
done

echo "== the installed program, as a user without network"
as_user --offline nimbalo --version | tee "$out/version.txt"
short_version="$(echo "$version" | cut -d. -f1-2)"
grep -qx "Nimbalo v$short_version ($version, released .*)" "$out/version.txt" ||
  fail "nimbalo --version does not say $version"
as_user --offline nimbalo --weather /tmp/KEET.TXT | tee "$out/weather.txt"
grep -q "^Currently in Alabaster, Alabama Mostly Cloudy, Light Rain 44°F" "$out/weather.txt" ||
  fail "nimbalo --weather FILE did not print the weather line"

echo "== the menu entry"
entry="$root/usr/share/applications/nimbalo.desktop"
validate_entry "$entry"
# The command as the menu runs it (field codes dropped), found on the user's PATH.
command="$(sed -n 's/^Exec=//p' "$entry" | head -n1 | sed 's/ *%[fFuUdDnNickvm]//g')"
as_user sh -c "command -v ${command%% *}" >/dev/null || fail "the menu's command is not on PATH"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon"

echo "== started from the menu, on a display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
as_user --offline --x11 sh -c "exec $command" >"$out/desktop.log" 2>&1 &
shell_pid=$!
# The first start of a new user asks whether to configure Nimbalo now.
shown=""
for _ in $(seq 1 100); do
  if xwininfo -root -tree | grep -q '"Confirm": ("nimbalo"'; then shown=1 && break; fi
  kill -0 "$shell_pid" 2>/dev/null || break
  sleep 0.2
done
import -window root "$out/desktop.png" || true
# The program runs as the one child of the background shell (each step to it execs the next).
desktop_pid="$(pgrep -P "$shell_pid" || true)"
[ -n "$desktop_pid" ] || fail "the desktop program ended by itself (see $out/desktop.log)"
[ -n "$shown" ] || fail "the desktop program showed no first-start question (see $out/desktop.log)"
kill "$desktop_pid"
for _ in $(seq 1 50); do kill -0 "$desktop_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$desktop_pid" 2>/dev/null && fail "the desktop program did not end on SIGTERM"
desktop_pid=""
desktop_status=0
wait "$shell_pid" || desktop_status=$?
case "$desktop_status" in
  0 | 143) ;;
  *) fail "the desktop program ended with status $desktop_status (see $out/desktop.log)" ;;
esac
[ -f "$root/tmp/home/.local/share/Nimbalo/templates/nb_text.txt" ] ||
  fail "the first start did not unpack the user's data"
autostart="$root/tmp/home/.config/autostart/nimbalo.desktop"
validate_entry "$autostart"
grep -qx "TryExec=${program#"$root"}" "$autostart" ||
  fail "the autostart entry does not name the installed program"

echo "== apt-get remove nimbalo"
in_root apt-get remove -y nimbalo >>"$out/apt.log" 2>&1 || fail "removing failed (see $out/apt.log)"
# shellcheck disable=SC2016 # a dpkg-query format, not a shell expression
status="$(in_root dpkg-query -W -f='${db:Status-Status}' nimbalo 2>/dev/null || true)"
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after removal dpkg says: $status"
after="$(snapshot)"
left="$(while read -r path; do
  [ "$path" = . ] && continue
  if [ -e "$root/$path" ] || [ -L "$root/$path" ]; then
    if [ -d "$root/$path" ] && grep -qxF "d $path" <<<"$before"; then continue; fi
    echo "$path"
  fi
done <<<"$listing")"
[ -z "$left" ] || fail "left behind from dpkg -L: $left"
[ "$before" = "$after" ] ||
  fail "the root differs from before the install: $(diff <(echo "$before") <(echo "$after"))"
# The user's own files stay theirs; the desktop skips their autostart entry now that its
# TryExec program is gone.
[ ! -e "$program" ] || fail "the program is still there"

echo "Package checked: $(basename "$package") (screenshot and logs in $out)"
