"""What the AT-SPI readers of the tests share (tests/e2e/atspi_reader.py,
tests/conformance/atspi_probe.py): finding an application on the accessibility bus, walking its
objects, and listening to what it tells a screen reader while a command runs. Needs Debian's
GObject bindings of AT-SPI (python3-gi, gir1.2-atspi-2.0), so it runs with the system's Python.
"""

import subprocess
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# How long after the command a listener still hears the application.
LISTEN_SECONDS = 1.5


def application_named(name):
    """The application of that name on the accessibility bus, or None while it has none."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is not None and application.get_name() == name:
            return application
    return None


def children(node):
    """The node's children that are there (a child may go while it is asked for)."""
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def listen_while(command, kinds, heard):
    """Runs the command and calls heard(event) for each event of those kinds that any
    application tells until LISTEN_SECONDS after it has ended."""
    listener = Atspi.EventListener.new(heard)
    for kind in kinds:
        listener.register(kind)

    def act():
        subprocess.run(command, check=False)
        time.sleep(LISTEN_SECONDS)
        GLib.idle_add(Atspi.event_quit)

    threading.Thread(target=act, daemon=True).start()
    Atspi.event_main()
