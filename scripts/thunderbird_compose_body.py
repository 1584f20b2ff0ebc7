#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the body (HTML) of Thunderbird's open compose window, read through Thunderbird's
remote-control interface (Marionette, started with --marionette) on 127.0.0.1.

Usage: thunderbird_compose_body.py [PORT] [SECONDS]
Waits up to SECONDS (default 60) for a compose window whose body holds a signature; exits 1
when none shows up.
"""
import json
import socket
import sys
import time

PORT = int(sys.argv[1]) if len(sys.argv) > 1 else 2828
LIMIT = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0

# Runs in Thunderbird's chrome context: the editor document of the newest compose window.
SCRIPT = """
const win = Services.wm.getMostRecentWindow("msgcompose");
if (!win) return null;
const editor = win.document.getElementById("messageEditor");
if (!editor || !editor.contentDocument || !editor.contentDocument.body) return null;
return editor.contentDocument.body.innerHTML;
"""


class Marionette:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.buffer = b""
        self.next_id = 0
        self.read()  # the server's greeting

    def read(self):
        while b":" not in self.buffer:
            self.buffer += self.recv()
        length, _, rest = self.buffer.partition(b":")
        length = int(length)
        while len(rest) < length:
            rest += self.recv()
        self.buffer = rest[length:]
        return json.loads(rest[:length])

    def recv(self):
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("Marionette closed the connection")
        return data

    def call(self, name, params):
        self.next_id += 1
        body = json.dumps([0, self.next_id, name, params]).encode()
        self.sock.sendall(str(len(body)).encode() + b":" + body)
        while True:
            kind, msg_id, error, result = self.read()
            if kind == 1 and msg_id == self.next_id:
                if error:
                    raise RuntimeError(f"{name}: {error}")
                return result


def connect(deadline):
    while True:
        try:
            return Marionette(PORT)
        except OSError:
            if time.time() > deadline:
                raise
            time.sleep(1)


def main():
    deadline = time.time() + LIMIT
    client = connect(deadline)
    client.call("WebDriver:NewSession", {"capabilities": {}})
    client.call("Marionette:SetContext", {"value": "chrome"})
    body = None
    while time.time() < deadline:
        body = client.call("WebDriver:ExecuteScript", {"script": SCRIPT, "args": []})["value"]
        if body and "moz-signature" in body:
            break
        time.sleep(1)
    if not body:
        print("no compose window", file=sys.stderr)
        return 1
    print(body)
    return 0


if __name__ == "__main__":
    sys.exit(main())
