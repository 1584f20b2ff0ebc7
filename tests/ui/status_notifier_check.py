#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The tray over D-Bus (StatusNotifierItem), as a panel sees it.

On a private session bus, with a watcher and host of its own, runs the desktop program
started hidden (/minimized) with the weather served from the loopback, and walks through:
a watcher that appears after the program's start gets the item; the item's tooltip holds the
weather and its pixmaps go up to 64x64; a restarted watcher gets the item again; the menu
(com.canonical.dbusmenu) holds the signatures, the chosen one checked, and "Exit", which,
clicked over D-Bus, ends the program with exit code 0.
Usage: status_notifier_check.py PROGRAM WEATHER_REPORT
Exits 77 (skipped) without dbus-daemon, Xvfb or python3-dbus/python3-gi.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
try:
    import dbus
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib
except ImportError as error:
    print(f"SKIP: {error}")
    sys.exit(SKIP)
for tool in ("dbus-daemon", "Xvfb"):
    if shutil.which(tool) is None:
        print(f"SKIP: no {tool}")
        sys.exit(SKIP)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from private_run import (private_environment, serve_report,  # noqa: E402
                         start_bus_and_display, write_settings)
from status_notifier_watcher import PROPS, Watcher  # noqa: E402

ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


def spin_until(condition, seconds):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def menu_entries(layout):
    """(id, properties, children) of a GetLayout node, recursively flattened."""
    node_id, properties, children = layout
    yield int(node_id), properties, children
    for child in children:
        yield from menu_entries(child)


def main():
    program, report = sys.argv[1], sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    work = tempfile.mkdtemp(prefix="nimbalo-sni-")
    processes = []
    try:
        address, display = start_bus_and_display(processes)

        _, base = serve_report(os.path.join(work, "www"), report)
        write_settings(work, ['"SigOnStart"=dword:00000001', '"LaunchStartUp"=dword:00000000',
                              '"Sig_File"="nb_text.txt"'])
        templates = os.path.join(work, ".local", "share", "Nimbalo", "templates")
        os.makedirs(templates)
        for template in ("nb_html.htm", "nb_text.txt"):
            with open(os.path.join(templates, template), "w") as out:
                out.write("%Temp%\n")
        env = private_environment(work, base)
        env.update(DBUS_SESSION_BUS_ADDRESS=address, QT_QPA_PLATFORM="xcb", DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        log = open(os.path.join(work, "nimbalo.log"), "w")
        nimbalo = subprocess.Popen([program, "/minimized"], env=env, stdout=log, stderr=log)
        processes.append(nimbalo)

        # The panel starts after the program (the login case).
        spin_until(lambda: False, 3)
        if nimbalo.poll() is not None:
            fail(f"the program ended at once ({nimbalo.returncode})")
        watcher = Watcher(address)
        if not spin_until(lambda: watcher.items, 10):
            fail("a watcher that appeared after the start did not get the item")
        print("late watcher: item registered as", watcher.items[0])

        client = dbus.bus.BusConnection(address)
        item = client.get_object(watcher.items[0], "/StatusNotifierItem")
        properties = dbus.Interface(item, PROPS)

        def tooltip():
            return str(properties.Get(ITEM, "ToolTip")[2])

        if not spin_until(lambda: "44" in tooltip(), 15):
            fail(f"no weather in the tooltip: {tooltip()!r}")
        print("tooltip:", tooltip().replace("\n", " | "))
        sizes = sorted({(int(w), int(h)) for w, h, _ in properties.Get(ITEM, "IconPixmap")})
        if not sizes or max(sizes) != (64, 64):
            fail(f"pixmaps: {sizes}")
        print("pixmaps:", sizes)

        watcher.stop()
        watcher = Watcher(address)
        if not spin_until(lambda: watcher.items, 10):
            fail("a restarted watcher did not get the item")
        print("restarted watcher: item registered again")

        menu = dbus.Interface(
            client.get_object(watcher.items[0], properties.Get(ITEM, "Menu")), MENU)
        entries = list(menu_entries(menu.GetLayout(0, -1, [])[1]))
        labels = {str(p.get("label", "")).replace("_", ""): (i, p) for i, p, _ in entries}
        for name, checked in (("Default Signature", 0), ("Text Only", 1)):
            if name not in labels:
                fail(f"no signature entry {name}: {sorted(labels)}")
            if int(labels[name][1].get("toggle-state", -1)) != checked:
                fail(f"{name} toggle-state {labels[name][1].get('toggle-state')}")
        if "Exit" not in labels:
            fail(f"no Exit entry: {sorted(labels)}")
        print("menu: Default Signature, Text Only (checked), ..., Exit")

        menu.Event(labels["Exit"][0], "clicked", dbus.Int32(0, variant_level=1),
                   dbus.UInt32(0))
        try:
            code = nimbalo.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("Exit clicked over D-Bus did not end the program")
        if code != 0:
            log.flush()
            with open(log.name, encoding="utf-8", errors="replace") as output:
                print(output.read())
            fail(f"exit code {code}")
        print("Exit over D-Bus: ended with 0")
        print("PASS")
    finally:
        for process in processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
