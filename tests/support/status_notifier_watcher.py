# SPDX-License-Identifier: GPL-3.0-or-later
"""A StatusNotifier watcher that is also the host, as a panel offers it, for the tests and
benchmarks that need a notification area on a private session bus."""
import time

import dbus
import dbus.service

WATCHER = "org.kde.StatusNotifierWatcher"
PROPS = "org.freedesktop.DBus.Properties"

# Qt asks the watcher through a dynamic interface: without introspection data it does not
# see the properties and falls back to XEmbed.
INTROSPECTION = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
<signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
<signal name="StatusNotifierHostRegistered"/>
</interface></node>"""


class Watcher(dbus.service.Object):
    """On a connection of its own to the bus at `address` (so that it can be stopped and
    started again). `items` holds the registered items' bus names, `registered_at` the
    monotonic time of each registration."""

    def __init__(self, address):
        self.bus = dbus.bus.BusConnection(address)
        self.items = []
        self.registered_at = []
        super().__init__(self.bus, "/StatusNotifierWatcher")
        self.name = dbus.service.BusName(WATCHER, self.bus)

    def stop(self):
        self.remove_from_connection()
        del self.name  # releases the name while the connection is still open
        self.bus.close()

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender):
        self.registered_at.append(time.monotonic())
        # Qt passes its item's bus name; a path alone would mean the sender's name.
        self.items.append(sender if service.startswith("/") else service)
        self.StatusNotifierItemRegistered(service)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": True,
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s")
    def Introspect(self):
        return INTROSPECTION
