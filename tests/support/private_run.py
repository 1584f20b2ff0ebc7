# SPDX-License-Identifier: GPL-3.0-or-later
"""What the scripts that run the program (checks, benchmarks, tools) share: the observation
report served by a quiet server on 127.0.0.1, the settings of a configured user and a private
HOME, so that none of them touches the real user's files or the network."""
import functools
import http.server
import os
import shutil
import subprocess
import threading

REPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data", "KEET.TXT")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve_report(folder, report=REPORT):
    """Serves `report` as KEET.TXT from `folder` (made here) on 127.0.0.1, on a thread of its
    own; the server (for shutdown()) and the observation address to give the program."""
    os.makedirs(folder)
    shutil.copy(report, os.path.join(folder, "KEET.TXT"))
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def write_settings(home, values):
    """The settings of a user who chose Alabaster, Alabama (KEET), with `values` (registry
    lines such as '"StartMin"=dword:00000001') added: no first-run question."""
    folder = os.path.join(home, ".config", "nimbalo")
    os.makedirs(folder)
    with open(os.path.join(folder, "hkcu.reg"), "w", newline="") as reg:
        reg.write("Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo]\r\n"
                  '"CityState"="Alabaster, Alabama"\r\n"StationID"="KEET"\r\n' +
                  "".join(value + "\r\n" for value in values))


def private_environment(home, observation_url, inherit=True, temp=None):
    """The environment of the program run in HOME `home` against the server at
    `observation_url`, with no update check: this environment's own variables besides
    (`inherit`), or only PATH and LANG. Temporary files go to `temp`, or to `home`."""
    env = dict(os.environ) if inherit else {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                                            "LANG": os.environ.get("LANG", "C.UTF-8")}
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR="",
               TMPDIR=temp or home, NIMBALO_OBSERVATION_URL=observation_url,
               NIMBALO_UPDATE_URL="")
    return env


def start_bus_and_display(processes):
    """A private D-Bus session bus and an Xvfb display of their own (Qt's offscreen platform
    has no D-Bus tray), both added to `processes` for the caller to end; their addresses."""
    bus_daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    processes.append(bus_daemon)
    address = bus_daemon.stdout.readline().strip()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    processes.append(xvfb)
    return address, ":" + xvfb.stdout.readline().strip()
