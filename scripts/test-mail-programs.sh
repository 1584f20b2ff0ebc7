#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the Claws Mail and NeoMutt set-ups with Debian's real packages, in a
# network namespace of its own (loopback only), with a fresh HOME. The signatures are made
# from a weather report served on 127.0.0.1.
# Claws Mail, under Xvfb:
#  1. Claws Mail starts with an account (the files its set-up wizard writes: accountrc,
#     folderlist.xml and an MH mailbox) and writes all its settings when it is told to quit.
#  2. While it runs, "nimbalo --mail-setup claws-mail" refuses and writes nothing.
#  3. Once it has ended, the set-up points the account at the UTF-8 signature.
#  4. Claws Mail opens a compose window (--compose): a screenshot is saved, and the draft it
#     saves on Ctrl+S must hold the weather line with its degree sign.
# NeoMutt, in a pseudo-terminal:
#  5. "nimbalo --mail-setup mutt" replaces the $signature of the user's ~/.muttrc.
#  6. NeoMutt composes a message (its batch mode leaves signatures out, so an editor that only
#     keeps a copy stands in for the user) and sends it through a $sendmail that writes it to
#     a file: the message must declare its character set and hold the weather line with its
#     degree sign.
# Usage: scripts/test-mail-programs.sh [BUILD_DIR]   (as root, or with sudo for the packages)
# Leaves its screenshot, messages and logs in $NIMBALO_MAIL_OUT (default
# /tmp/nimbalo-mail-programs).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m "${1:-build}")"
out="${NIMBALO_MAIL_OUT:-/tmp/nimbalo-mail-programs}"

# shellcheck source=scripts/e2e_sandbox.sh
. scripts/e2e_sandbox.sh

if [ -z "${NIMBALO_MAIL_INSIDE:-}" ]; then
  install_missing claws-mail:claws-mail neomutt:neomutt Xvfb:xvfb import:imagemagick \
    xdotool:xdotool python3:python3 ip:iproute2 script:bsdutils
  cmake --build "$build" --target nimbalo tplpack copyhelper
  rm -rf "$out" && mkdir -p "$out"
  exec_without_network env NIMBALO_MAIL_INSIDE=1 NIMBALO_MAIL_OUT="$out" "$0" "$build"
fi

start_sandbox mail
export LANG=C.UTF-8 LC_ALL=C.UTF-8
sig="$XDG_DATA_HOME/Nimbalo/sigs/SIG_nb_default.utf8.txt"

# A message file's text part, decoded with the character set it declares, on stdout; fails
# when it declares none.
message_text() {
  python3 - "$1" <<'PY'
import email, sys
from email import policy
with open(sys.argv[1], "rb") as f:
    data = f.read()
# Claws Mail's drafts start with its own lines up to "X-Claws-End-Special-Headers".
marker = b"X-Claws-End-Special-Headers: 1\n"
if marker in data:
    data = data.split(marker, 1)[1]
message = email.message_from_bytes(data, policy=policy.default)
part = message.get_body(preferencelist=("plain",))
if part.get_content_charset() is None:
    sys.exit("no character set declared")
sys.stdout.write(part.get_content())
PY
}
# The text must carry the weather line, after the signature separator, with a degree sign.
check_signature() {  # name, text
  local signature
  signature="$(printf '%s\n' "$2" | sed -n '/^-- $/,$p')"
  [ -n "$signature" ] || fail "$1: no signature separator"
  printf '%s\n' "$signature" | grep -q "Currently in Alabaster, Alabama" ||
    fail "$1: no weather line in the signature"
  printf '%s\n' "$signature" | grep -q "°F" || fail "$1: no degree sign in the signature"
}

serve_report 18081 "$out/http.log"
start_xvfb 72 "$out/xvfb.log"

echo "== Claws Mail starts with an account and writes its settings"
claws="$home/.claws-mail"
mkdir -p "$claws" "$home/Mail/inbox" "$home/Mail/sent" "$home/Mail/queue" "$home/Mail/trash" \
  "$home/Mail/draft"
cat >"$claws/accountrc" <<'RC'
[Account: 1]
account_name=test.user@example.invalid
is_default=1
name=Test User
address=test.user@example.invalid
protocol=0
receive_server=127.0.0.1
smtp_server=127.0.0.1
user_id=test.user
inbox=#mh/Mailbox/inbox
RC
cat >"$claws/folderlist.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<folderlist>
    <folder type="mh" name="Mailbox" path="Mail" collapsed="0">
        <folderitem type="inbox" name="inbox" path="inbox"/>
        <folderitem type="outbox" name="sent" path="sent"/>
        <folderitem type="queue" name="queue" path="queue"/>
        <folderitem type="trash" name="trash" path="trash"/>
        <folderitem type="draft" name="draft" path="draft"/>
    </folder>
</folderlist>
XML
# No spelling dictionary is installed here; its error box would cover the compose window.
printf '[Common]\nenable_aspell=0\n' >"$claws/clawsrc"

start_claws() {  # arguments for Claws Mail; sets claws_pid
  claws-mail "$@" >>"$out/claws-mail.log" 2>&1 &
  claws_pid=$!
  pids+=("$claws_pid")
}
stop_claws() {  # Claws Mail saves its settings and ends on --exit
  claws-mail --exit >>"$out/claws-mail.log" 2>&1 || true
  for _ in $(seq 1 60); do kill -0 "$claws_pid" 2>/dev/null || return 0; sleep 1; done
  fail "Claws Mail did not end"
}

start_claws
xdotool search --sync --onlyvisible --name "Claws Mail" >/dev/null
sleep 3
echo "== refused while Claws Mail runs"
before="$(sha256sum "$claws/accountrc")"
set +e
"$build/bin/nimbalo" --mail-setup claws-mail >"$out/claws-refused.out" 2>"$out/claws-refused.err"
code=$?
set -e
cat "$out/claws-refused.err"
[ "$code" -eq 1 ] || fail "exit $code while Claws Mail runs"
grep -q "Claws Mail is still running" "$out/claws-refused.err" || fail "no running message"
[ "$(sha256sum "$claws/accountrc")" = "$before" ] || fail "accountrc changed while Claws Mail ran"
stop_claws
grep -q '^signature_path=' "$claws/accountrc" || fail "Claws Mail wrote no full accountrc"

echo "== nimbalo --mail-setup claws-mail"
"$build/bin/nimbalo" --mail-setup claws-mail | tee "$out/claws-setup.out"
grep '^signature_\|^auto_signature' "$claws/accountrc"
grep -qx "signature_path=$sig" "$claws/accountrc" || fail "accountrc does not name $sig"
grep -qx "signature_type=0" "$claws/accountrc" || fail "no file signature in accountrc"
[ -f "$claws/accountrc.nimbalo-backup" ] || fail "no backup of accountrc"
grep -q "Alabaster" "$sig" || fail "no weather line in $sig"

echo "== Claws Mail composes with the signature"
start_claws --compose "mailto:friend@example.invalid?subject=Weather"
window="$(xdotool search --sync --onlyvisible --name "Weather" | head -1)"
sleep 3
import -window root "$out/claws-compose.png"
# Without a window manager the window gets the keyboard directly; XTEST types Ctrl+S.
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
draft=""
for _ in $(seq 1 30); do
  draft="$(find "$home/Mail/draft" -type f -regex '.*/[0-9]+' | head -1)"
  [ -n "$draft" ] && break
  sleep 1
done
[ -n "$draft" ] || fail "Claws Mail saved no draft"
cp "$draft" "$out/claws-draft.eml"
text="$(message_text "$draft")" || fail "the draft cannot be read"
printf '%s\n' "$text" >"$out/claws-draft.txt"
check_signature "Claws Mail" "$text"
stop_claws
echo "Claws Mail check passed; screenshot: $out/claws-compose.png"

echo "== nimbalo --mail-setup mutt"
mkdir -p "$home/bin"
cat >"$home/bin/keep-sent" <<SH
#!/bin/sh
cat >"$out/neomutt-sent.eml"
SH
cat >"$home/bin/keep-draft" <<SH
#!/bin/sh
cp -- "\$1" "$out/neomutt-draft.txt"
SH
chmod +x "$home/bin/keep-sent" "$home/bin/keep-draft"
cat >"$home/.muttrc" <<RC
# Test User's settings
set from="Test User <test.user@example.invalid>"
set sendmail="$home/bin/keep-sent"
set editor="$home/bin/keep-draft"
set record=""
set abort_unmodified=no
set signature="~/.signature"
RC
"$build/bin/nimbalo" --mail-setup mutt | tee "$out/mutt-setup.out"
grep '^set signature' "$home/.muttrc"
grep -qx "set signature=\"$sig\"" "$home/.muttrc" || fail ".muttrc does not name $sig"
[ "$(grep -c '^set signature' "$home/.muttrc")" -eq 1 ] || fail "a second signature line"
[ -f "$home/.muttrc.nimbalo-backup" ] || fail "no backup of .muttrc"

echo "== NeoMutt composes with the signature"
# Straight to the editor without questions; "y" on the compose screen sends.
(sleep 5; printf y; sleep 5) |
  TERM=xterm timeout 60 script -qec \
    'neomutt -e "set autoedit edit_headers" -s Weather friend@example.invalid' /dev/null \
    >"$out/neomutt-tty.log" 2>&1 || true
[ -s "$out/neomutt-sent.eml" ] || fail "NeoMutt sent no message"
text="$(message_text "$out/neomutt-sent.eml")" || fail "the message cannot be read"
printf '%s\n' "$text" >"$out/neomutt-sent.txt"
check_signature "NeoMutt" "$text"
echo "NeoMutt check passed; message: $out/neomutt-sent.eml"
