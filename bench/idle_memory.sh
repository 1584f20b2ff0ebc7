#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory once idle in the notification area, side by side: `nimbalo /minimized` and
# the minimal Qt tray program (bench/minimal_tray.cpp) on one display, left to settle (the
# observation downloaded, the signatures made), then each one's resident memory by what it
# is, from /proc/PID/smaps, and the totals from /proc/PID/smaps_rollup. Run in an X session
# with a notification area, or without DISPLAY: then it starts Xvfb with trayer itself.
# Usage: bench/idle_memory.sh [BUILD (default build)] [SETTLE SECONDS (default 40)]
# BUILD configured with -DNIMBALO_BUILD_BENCH=ON (bench/minimal_tray built).
# NIMBALO_BENCH_START_MIN=1 measures with the user's "start minimized" on (no splash).
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "needs xvfb-run (Debian: xvfb xauth)" >&2; exit 1; }
  NIMBALO_BENCH_OWN_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
BUILD="${1:-build}"
settle="${2:-40}"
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

# KiB resident of PID by kind of mapping, one "kind<TAB>KiB" line each.
by_kind() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; next }
    /^Rss:/ {
      kind = "Qt and the libraries under it (X, GL, ICU, GLib, ...)"
      if (name ~ /\/(libc|libm|libstdc\+\+|libgcc_s|ld-linux-x86-64)\.so/) kind = "C and C++ runtimes"
      else if (name ~ /\/(libcurl|libcrypto|libssl|libgnutls|libp11-kit|libkrb5|libk5crypto|libkrb5support|libgssapi_krb5|libnettle|libhogweed|libgmp|libssh2|libunistring|libldap|liblber|libsasl2|libnghttp2|librtmp|libtasn1|libresolv|libidn2|libkeyutils|libpsl|libcom_err|libbrotli[a-z]*)[.-]/) kind = "libcurl and the TLS stack"
      else if (name ~ /\/(libQt6Multimedia|libQt6Network|libproxy|libvorbis[a-z]*|libpulse[a-z]*|libpulsecommon[^\/]*|libsndfile|libFLAC|libmp3lame|libmpg123|libopus|libogg|libasyncns)[.-]/) kind = "Qt Multimedia, Qt Network, sound libraries"
      else if (name ~ /(\.ttf|\.otf|\/fontconfig\/|libfreetype|libharfbuzz|libfontconfig)/) kind = "fonts, FreeType, HarfBuzz, Fontconfig"
      else if (name ~ /\/(nimbalo|nimbalo-desktop\.so|nimbalo-sound\.so|minimal_tray)$/) kind = "the program and its modules"
      else if (name == "[heap]" || name == "[anon]" || name == "[stack]") kind = "heap, thread stacks, anonymous"
      kib[kind] += $2
    }
    END { for (k in kib) printf "%s\t%d\n", k, kib[k] }' "/proc/$1/smaps"
}
rollup() { awk -v f="$2" '$1 == f ":" {print $2}' "/proc/$1/smaps_rollup"; }

echo "resident once idle, $settle s after start (MiB)"
printf '%-54s %8s %13s\n' "what" "nimbalo" "minimal tray"
join -t $'\t' -a1 -a2 -e 0 -o 0,1.2,2.2 <(by_kind "$nimbalo" | sort) <(by_kind "$minimal" | sort) |
  awk -F '\t' '{printf "%-54s %8.1f %13.1f\n", $1, $2 / 1024, $3 / 1024}'
for field in Rss Pss Private_Dirty; do
  awk -v f="$field" -v a="$(rollup "$nimbalo" "$field")" -v b="$(rollup "$minimal" "$field")" \
    'BEGIN {printf "%-54s %8.1f %13.1f\n", "total " f, a / 1024, b / 1024}'
done
echo "threads: nimbalo $(ls /proc/$nimbalo/task | wc -l), minimal tray $(ls /proc/$minimal/task | wc -l)"
