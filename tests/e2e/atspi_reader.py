#!/usr/bin/env python3
"""What a screen reader learns of the built Knobelwix through AT-SPI, as one JSON line.

usage: atspi_reader.py APPLICATION_NAME

Prints {"windows": [...]} for the application of that name on the accessibility bus of the
session bus in DBUS_SESSION_BUS_ADDRESS: each top-level window with its role (AT-SPI's role
name), name, description and the names of the labels within it, in order. Prints
{"windows": null} when no such application is registered. Needs Debian's GObject bindings of
AT-SPI (python3-gi, gir1.2-atspi-2.0), so it runs with the system's Python.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def labels(node):
    found = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role() == Atspi.Role.LABEL:
            found.append(child.get_name())
        found.extend(labels(child))
    return found


def main(argv):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None or application.get_name() != argv[1]:
            continue
        windows = []
        for j in range(application.get_child_count()):
            window = application.get_child_at_index(j)
            states = window.get_state_set()
            windows.append({"role": window.get_role_name(), "name": window.get_name(),
                            "description": window.get_description(),
                            "showing": states.contains(Atspi.StateType.SHOWING),
                            "labels": labels(window)})
        print(json.dumps({"windows": windows}))
        return 0
    print(json.dumps({"windows": None}))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
