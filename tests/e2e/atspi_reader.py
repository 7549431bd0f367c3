#!/usr/bin/env python3
"""What a screen reader learns of the built Knobelwix through AT-SPI, as one JSON line.

usage: atspi_reader.py windows APPLICATION_NAME
       atspi_reader.py extents APPLICATION_NAME
       atspi_reader.py events APPLICATION_NAME COMMAND...

windows: prints {"windows": [...]} for the application of that name on the accessibility bus of
the session bus in DBUS_SESSION_BUS_ADDRESS: each top-level window with its role (AT-SPI's role
name), name, description, whether it shows, the names of the labels within it, in order, and
for each text field its text and the run of text attributes at its start ("fields"). Prints
{"windows": null} when no such application is registered.

extents: prints {"windows": [...]} as windows does, but each window with its role, name and
extents on the screen ([x, y, width, height], as a magnifier or mouse review takes them) and,
under "controls", every object within it that shows, with its role, name and extents.

events: runs COMMAND (such as xdotool key Escape) and prints {"events": [...]}: what the
application told a screen reader during the next second and a half, in order, each with its
type, the role, name and extents of its source, what shows within it (as extents gives a
window's controls) and its first detail. A popup menu is met this way only, as it shows: it is
no window of the application's.

Needs Debian's GObject bindings of AT-SPI (python3-gi, gir1.2-atspi-2.0), so it runs with the
system's Python.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))

from atspi_common import Atspi, GLib, application_named, children, listen_while  # noqa: E402

EVENTS = ("object:text-selection-changed", "object:text-caret-moved",
          "object:state-changed:focused", "object:state-changed:showing", "window:activate")


def labels(node):
    found = []
    for child in children(node):
        if child.get_role() == Atspi.Role.LABEL:
            found.append(child.get_name())
        found.extend(labels(child))
    return found


def fields(node):
    found = []
    for child in children(node):
        if child.get_role() == Atspi.Role.TEXT:
            count = Atspi.Text.get_character_count(child)
            run = Atspi.Text.get_attribute_run(child, 0, True)
            found.append({"name": child.get_name(),
                          "text": Atspi.Text.get_text(child, 0, count),
                          "run": [run.start_offset, run.end_offset]})
        found.extend(fields(child))
    return found


def windows(name):
    application = application_named(name)
    if application is None:
        return None
    found = []
    for window in children(application):
        states = window.get_state_set()
        found.append({"role": window.get_role_name(), "name": window.get_name(),
                      "description": window.get_description(),
                      "showing": states.contains(Atspi.StateType.SHOWING),
                      "labels": labels(window), "fields": fields(window)})
    return found


def screen_extents(node):
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return [box.x, box.y, box.width, box.height]


def shown_descendants(node):
    found = []
    for child in children(node):
        if not child.get_state_set().contains(Atspi.StateType.SHOWING):
            continue
        found.append({"role": child.get_role_name(), "name": child.get_name(),
                      "extents": screen_extents(child)})
        found.extend(shown_descendants(child))
    return found


def extents(name):
    application = application_named(name)
    if application is None:
        return None
    found = []
    for window in children(application):
        if not window.get_state_set().contains(Atspi.StateType.SHOWING):
            continue
        found.append({"role": window.get_role_name(), "name": window.get_name(),
                      "extents": screen_extents(window), "controls": shown_descendants(window)})
    return found


def events(name, command):
    seen = []

    def heard(event):
        try:
            if event.source.get_application().get_name() != name:
                return
            seen.append({"type": event.type, "role": event.source.get_role_name(),
                         "name": event.source.get_name(), "detail1": event.detail1,
                         "extents": screen_extents(event.source),
                         "controls": shown_descendants(event.source)})
        except GLib.Error:
            pass

    listen_while(command, EVENTS, heard)
    return seen


def main(argv):
    if len(argv) >= 3 and argv[1] == "windows":
        print(json.dumps({"windows": windows(argv[2])}))
        return 0
    if len(argv) >= 3 and argv[1] == "extents":
        print(json.dumps({"windows": extents(argv[2])}))
        return 0
    if len(argv) >= 4 and argv[1] == "events":
        print(json.dumps({"events": events(argv[2], argv[3:])}))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
