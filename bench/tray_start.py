#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start to the icon in the notification area, side by side with the minimal tray program.

On a private session bus with a StatusNotifier watcher and host of its own, and an Xvfb
display, starts `nimbalo /minimized` (a configured user with "start minimized" on, so no
splash; the observation served from 127.0.0.1) and bench/minimal_tray in turn, round after round (each taking the first
place every other round), and times each from its start to the moment its item registers
with the watcher: the panel can show the icon from then on. Each is ended before the next.
Usage: bench/tray_start.py [BUILD (default build)] [ROUNDS (default 30)]
Needs dbus-daemon, Xvfb and Debian's python3 with python3-dbus and python3-gi; BUILD built with
-DNIMBALO_BUILD_BENCH=ON.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from private_run import (private_environment, serve_report,  # noqa: E402
                         start_bus_and_display, write_settings)
from status_notifier_watcher import Watcher  # noqa: E402


def time_to_icon(watcher, command, env):
    """Seconds from the start of `command` to its item's registration; None if none came."""
    registrations = len(watcher.registered_at)
    context = GLib.MainContext.default()
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = started + 20
    while len(watcher.registered_at) == registrations and time.monotonic() < deadline:
        context.iteration(True)
    process.terminate()
    process.wait()
    if len(watcher.registered_at) == registrations:
        return None
    return watcher.registered_at[registrations] - started


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    DBusGMainLoop(set_as_default=True)
    work = tempfile.mkdtemp(prefix="nimbalo-bench-")
    processes = []
    try:
        address, display = start_bus_and_display(processes)
        watcher = Watcher(address)

        _, base = serve_report(os.path.join(work, "srv"))
        write_settings(work, ['"LaunchStartUp"=dword:00000000', '"StartMin"=dword:00000001'])
        env = private_environment(work, base)
        env.update(DBUS_SESSION_BUS_ADDRESS=address, QT_QPA_PLATFORM="xcb", DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        commands = {"nimbalo": [os.path.join(build, "bin", "nimbalo"), "/minimized"],
                    "minimal tray": [os.path.join(build, "bench", "minimal_tray")]}
        times = {name: [] for name in commands}
        for name, command in commands.items():  # one unmeasured start each: files cached
            time_to_icon(watcher, command, env)
        for round_ in range(rounds):
            order = list(commands) if round_ % 2 == 0 else list(reversed(commands))
            for name in order:
                seconds = time_to_icon(watcher, commands[name], env)
                if seconds is None:
                    print(f"{name}: no item registered within 20 s", file=sys.stderr)
                    return 1
                times[name].append(seconds)
        floor = statistics.median(times["minimal tray"])
        print(f"start to the icon in the notification area, {rounds} rounds, medians:")
        for name, values in times.items():
            median = statistics.median(values)
            print(f"{name:14} {median * 1000:7.1f} ms  (min {min(values) * 1000:.1f}, "
                  f"max {max(values) * 1000:.1f})  {median / floor:.2f}x")
        return 0
    finally:
        for process in processes:
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
