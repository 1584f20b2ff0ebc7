#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the Thunderbird set-up with Debian's real Thunderbird, in a network
# namespace of its own (loopback only), under Xvfb, with a fresh HOME:
#  1. Thunderbird starts once and makes its profile; an account is added to its prefs.js.
#  2. While Thunderbird runs, "nimbalo --mail-setup thunderbird" refuses and writes nothing.
#  3. Once it is closed, the set-up writes prefs.js; the signatures are made from a weather
#     report served on 127.0.0.1. With --dialog, the set-up is what a user does on the first
#     start: answer the first-run question, choose "Mozilla Thunderbird" on the " Email Tools "
#     page with the keys (xdotool, under openbox), answer both boxes, OK (screenshots kept).
#  4. Thunderbird opens a compose window (-compose): a screenshot is saved, and the compose
#     body, read through Thunderbird's remote-control interface, must hold the weather line.
# Usage: scripts/test-thunderbird.sh [--dialog] [BUILD_DIR]   (as root, or with sudo for the
# packages)
# Leaves its screenshots and logs in $NIMBALO_TB_OUT (default /tmp/nimbalo-thunderbird).
set -euo pipefail
cd "$(dirname "$0")/.."
via="${NIMBALO_TB_VIA:-command}"
if [ "${1:-}" = "--dialog" ]; then via=dialog; shift; fi
build="$(realpath -m "${1:-build}")"
out="${NIMBALO_TB_OUT:-/tmp/nimbalo-thunderbird}"

# shellcheck source=scripts/e2e_sandbox.sh
. scripts/e2e_sandbox.sh

if [ -z "${NIMBALO_TB_INSIDE:-}" ]; then
  tools=(thunderbird:thunderbird Xvfb:xvfb import:imagemagick python3:python3 ip:iproute2)
  if [ "$via" = dialog ]; then tools+=(openbox:openbox xdotool:xdotool); fi
  install_missing "${tools[@]}"
  cmake --build "$build" --target nimbalo tplpack copyhelper
  rm -rf "$out" && mkdir -p "$out"
  exec_without_network env NIMBALO_TB_INSIDE=1 NIMBALO_TB_OUT="$out" NIMBALO_TB_VIA="$via" \
    "$0" "$build"
fi

start_sandbox tb
export MOZ_CRASHREPORTER_DISABLE=1
serve_report 18080 "$out/http.log"
start_xvfb 71 "$out/xvfb.log"

start_thunderbird() {  # arguments for Thunderbird; sets tb_pid
  thunderbird --no-remote "$@" >>"$out/thunderbird.log" 2>&1 &
  tb_pid=$!
  pids+=("$tb_pid")
}
stop_thunderbird() {  # Thunderbird saves its preferences and ends on SIGTERM
  kill -TERM "$tb_pid"
  for _ in $(seq 1 60); do kill -0 "$tb_pid" 2>/dev/null || return 0; sleep 1; done
  fail "Thunderbird did not end"
}
profile() { find "$home/.thunderbird" -maxdepth 2 -name prefs.js -newer "$home/www" -printf "%h\n" 2>/dev/null | head -1; }

echo "== Thunderbird makes its profile"
start_thunderbird
for _ in $(seq 1 90); do [ -n "$(profile)" ] && break; sleep 1; done
[ -n "$(profile)" ] || fail "no profile after 90 s"
sleep 5
stop_thunderbird
prof="$(profile)"
echo "profile: $prof"
cat "$home/.thunderbird/profiles.ini"

# The account a user would have set up, with nothing that reaches for a server.
cat >>"$prof/prefs.js" <<'PREFS'
user_pref("mail.account.account1.identities", "id1");
user_pref("mail.account.account1.server", "server1");
user_pref("mail.account.account2.server", "server2");
user_pref("mail.accountmanager.accounts", "account1,account2");
user_pref("mail.accountmanager.defaultaccount", "account1");
user_pref("mail.accountmanager.localfoldersserver", "server2");
user_pref("mail.identity.id1.fullName", "Test User");
user_pref("mail.identity.id1.useremail", "test.user@example.invalid");
user_pref("mail.identity.id1.valid", true);
user_pref("mail.identity.id1.smtpServer", "smtp1");
user_pref("mail.server.server1.hostname", "127.0.0.1");
user_pref("mail.server.server1.name", "test.user@example.invalid");
user_pref("mail.server.server1.type", "pop3");
user_pref("mail.server.server1.userName", "test.user");
user_pref("mail.server.server1.login_at_startup", false);
user_pref("mail.server.server1.check_new_mail", false);
user_pref("mail.server.server2.hostname", "Local Folders");
user_pref("mail.server.server2.name", "Local Folders");
user_pref("mail.server.server2.type", "none");
user_pref("mail.server.server2.userName", "nobody");
user_pref("mail.smtpserver.smtp1.hostname", "127.0.0.1");
user_pref("mail.smtpservers", "smtp1");
user_pref("mail.smtp.defaultserver", "smtp1");
user_pref("mail.shell.checkDefaultClient", false);
user_pref("mail.provider.enabled", false);
user_pref("mailnews.start_page.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
PREFS

echo "== refused while Thunderbird runs"
start_thunderbird
for _ in $(seq 1 60); do [ -e "$prof/lock" ] || [ -s "$prof/.parentlock" ] && break; sleep 1; done
sleep 5
find "$prof" -maxdepth 1 -iname '*lock*' -printf '%M %p %l\n' || true
set +e
"$build/bin/nimbalo" --mail-setup thunderbird >"$out/refused.out" 2>"$out/refused.err"
code=$?
set -e
cat "$out/refused.err"
[ "$code" -eq 1 ] || fail "exit $code while Thunderbird runs"
grep -q "Thunderbird is still running" "$out/refused.err" || fail "no running message"
# Thunderbird itself may rewrite prefs.js meanwhile; what must not be there is our signature.
! grep -q "sig_file" "$prof/prefs.js" || fail "prefs.js was set up while Thunderbird ran"
stop_thunderbird

sig="$XDG_DATA_HOME/Nimbalo/sigs/SIG_nb_default.htm"
if [ "$via" = dialog ]; then
  echo "== the settings dialog of the first start"
  openbox >"$out/openbox.log" 2>&1 &
  pids+=($!)
  sleep 1
  wait_window() {  # title: waits for a shown window of that title, makes it active
    local id=""
    for _ in $(seq 1 30); do
      id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)" && [ -n "$id" ] && break
      sleep 1
    done
    [ -n "$id" ] || fail "no window \"$1\""
    xdotool windowactivate --sync "$id"
    sleep 0.5
  }
  gone() {  # title: waits until no window of that title is shown
    for _ in $(seq 1 30); do
      xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
      sleep 1
    done
    fail "window \"$1\" still open"
  }
  "$build/bin/nimbalo" >"$out/nimbalo.log" 2>&1 &
  nimbalo_pid=$!
  pids+=("$nimbalo_pid")
  wait_window Confirm  # "New Nimbalo installation detected .." asks to configure now
  xdotool key Return
  gone Confirm
  wait_window "Nimbalo Settings"
  import -window root "$out/dialog-first.png"
  # The page's tabs have the focus; Tab reaches the list: open it, find the entry by its
  # first letters, choose it.
  xdotool key Tab
  sleep 0.3
  xdotool key alt+Down
  sleep 0.5
  xdotool type --delay 100 Mozilla
  xdotool key Return
  wait_window Confirm  # "ThunderBird should be shutdown before proceeding!"
  xdotool key Return
  gone Confirm
  wait_window Nimbalo  # "Signature imported to Thunderbird.."; a Warning would stop here
  import -window root "$out/dialog-imported.png"
  xdotool key Return
  gone Nimbalo
  wait_window "Nimbalo Settings"
  import -window root "$out/dialog-chosen.png"
  xdotool key Return  # OK, the dialog's default button
  gone "Nimbalo Settings"
  for _ in $(seq 1 30); do grep -qs "Alabaster" "$sig" && break; sleep 1; done
  sleep 1
  kill "$nimbalo_pid"
  grep -a '"MailProgram"=dword:00000003' "$(find "$home" -name hkcu.reg)" ||
    fail "the choice was not saved"
else
  echo "== nimbalo --mail-setup thunderbird"
  "$build/bin/nimbalo" --mail-setup thunderbird | tee "$out/setup.out"
fi
grep 'mail.identity.id1' "$prof/prefs.js"
grep -q "Alabaster" "$sig" || fail "no weather line in $sig"
[ -f "$prof/prefs.js.nimbalo-backup" ] || fail "no backup"

echo "== Thunderbird composes with the signature"
start_thunderbird --marionette -remote-allow-system-access -compose "to=friend@example.invalid,subject=Weather"
body="$(python3 scripts/thunderbird_compose_body.py 2828 90)" || fail "no compose body"
sleep 2
import -window root "$out/compose.png"
echo "$body" >"$out/compose-body.html"
echo "$body" | grep -q "moz-signature" || fail "no signature in the compose body"
echo "$body" | grep -q "Currently in Alabaster, Alabama" || fail "no weather line in the compose body"
stop_thunderbird
echo "Thunderbird check passed; screenshot: $out/compose.png"
