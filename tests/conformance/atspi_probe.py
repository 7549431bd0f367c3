#!/usr/bin/env python3
"""What the Qt program shows, as AT-SPI gives it to a screen reader, as one JSON line.

usage: atspi_probe.py APPLICATION_NAME
       atspi_probe.py APPLICATION_NAME COMMAND...

Prints {"windows": [...], "focus": ...} for the application of that name on the accessibility
bus of the session bus in DBUS_SESSION_BUS_ADDRESS, or {"windows": null} while it has none
registered: each top-level window that shows with its role and name, the names of the labels
within it and, for a menu, its entries; the object that has the focus (role and name); and the
text field with its text and its selection (or its caret as an empty one).

With a COMMAND (such as xdotool key Menu), runs it and listens for a second and a half first:
"menus" holds the entries of each menu that the application told a screen reader of meanwhile,
since a menu that pops up is told as an event, not as a window of the application.

Needs Debian's GObject bindings of AT-SPI (python3-gi, gir1.2-atspi-2.0), so it runs with the
system's Python, and atspi_common.py beside it (tests/common; the walk copies both).
"""

import json
import sys

from atspi_common import Atspi, GLib, application_named, children, descendants, listen_while

MENU_ROLES = (Atspi.Role.POPUP_MENU, Atspi.Role.MENU)


def field_of(node):
    count = Atspi.Text.get_character_count(node)
    if Atspi.Text.get_n_selections(node) > 0:
        selection = Atspi.Text.get_selection(node, 0)
        selected = [selection.start_offset, selection.end_offset]
    else:
        caret = Atspi.Text.get_caret_offset(node)
        selected = [caret, caret]
    return {"text": Atspi.Text.get_text(node, 0, count), "selection": selected}


def probe(name):
    application = application_named(name)
    if application is None:
        return {"windows": None}
    windows, focus, field = [], None, None
    for window in children(application):
        states = window.get_state_set()
        nodes = list(descendants(window))
        entry = {"role": window.get_role_name(), "name": window.get_name(),
                 "showing": states.contains(Atspi.StateType.SHOWING),
                 "labels": [n.get_name() for n in nodes if n.get_role() == Atspi.Role.LABEL]}
        if window.get_role() in MENU_ROLES:
            entry["items"] = [n.get_name() for n in nodes if n.get_role() in (
                Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM)]
        windows.append(entry)
        for node in [window] + nodes:
            if node.get_state_set().contains(Atspi.StateType.FOCUSED):
                focus = {"role": node.get_role_name(), "name": node.get_name()}
            if node.get_role() == Atspi.Role.TEXT and field is None:
                field = field_of(node)
    return {"windows": windows, "focus": focus, "field": field}


MENU_EVENTS = ("window:create", "window:activate", "object:state-changed:showing",
               "object:state-changed:focused", "object:state-changed:selected")


def menus_told(name, command):
    """The entries of each menu that the application told of while the command ran."""
    menus = []

    def heard(event):
        try:
            node = event.source
            if node.get_application().get_name() != name:
                return
            while node is not None and node.get_role() not in MENU_ROLES:
                if node.get_role() not in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM):
                    return
                node = node.get_parent()
            if node is None:
                return
            items = [n.get_name() for n in descendants(node) if n.get_role() in (
                Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM)]
            if items and items not in menus:
                menus.append(items)
        except GLib.Error:
            pass

    listen_while(command, MENU_EVENTS, heard)
    return menus


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    menus = menus_told(argv[1], argv[2:]) if len(argv) > 2 else None
    seen = probe(argv[1])
    if menus is not None:
        seen["menus"] = menus
    print(json.dumps(seen))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
