"""A private headless Wayland desktop for driving the built program from outside.

WaylandSession starts sway on wlroots' headless backend with the pixman renderer (no GPU, no
screen, no seat), runs programs on it with a clean environment, and wraps the swaymsg, wtype and
grim calls that find windows, send key events through the virtual keyboard and read back what a
window shows. Python's standard library only.

sway will not run as root. Started by root (as CI is), the session runs the compositor and
every client as the unprivileged user nobody, in a private folder owned by it; the program is
copied there, since nobody may not be able to reach the build tree.
"""

import json
import os
import pwd
import subprocess

from session import Session, SessionError, copy_program, missing, ppm_pixels

TOOLS = ("sway", "swaymsg", "wtype", "grim")
UNPRIVILEGED_USER = "nobody"
SWAY_CONFIG = """\
xwayland disable
output HEADLESS-1 resolution 1024x768 scale 1
"""
# wtype's first key of each call is lost while the program takes the new keymap; this one goes
# first, means nothing to the program, and the real keys follow once the keymap has arrived.
DUMMY_KEY = ["-k", "F24", "-s", "100"]


def missing_tools():
    return missing(TOOLS)


def _views(node):
    """Every window (a node with a client's pid) in a swaymsg tree."""
    if node.get("pid"):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from _views(child)


class WaylandSession(Session):
    """sway for the lifetime of a with block; everything started is ended on exit."""

    def __init__(self, start_timeout=20.0):
        super().__init__(start_timeout, folder_prefix="knobelwix-wl-")
        self._user = None
        if os.getuid() == 0:
            entry = pwd.getpwnam(UNPRIVILEGED_USER)
            self._user = dict(user=entry.pw_uid, group=entry.pw_gid, extra_groups=[])

    def _popen_options(self):
        return self._user or {}

    def _start(self):
        self._start_compositor()

    def _start_compositor(self):
        home = self._dir.name
        runtime = self._path("runtime")
        os.mkdir(runtime, 0o700)
        with open(self._path("sway.conf"), "w") as config:
            config.write(SWAY_CONFIG)
        if self._user:
            for path in (home, runtime, self._path("sway.conf")):
                os.chown(path, self._user["user"], self._user["group"])
        # No X display to fall back on, no Qt platform or scaling settings, no user
        # configuration.
        self.env = self._private_environment(
            runtime, ("QT_", "XDG_", "WAYLAND_", "WLR_", "SWAY"),
            ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS", "HOME",
             "I3SOCK"))
        self.env.update(HOME=home, SWAYSOCK=os.path.join(runtime, "sway-ipc.sock"),
                        WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                        WLR_LIBINPUT_NO_DEVICES="1", QT_QPA_PLATFORM="wayland")
        sway = self._serve(["sway", "--config", self._path("sway.conf")], "sway")

        def ready():
            if sway.poll() is not None:
                raise SessionError(f"sway ended at start with code {sway.returncode}"
                                   + self._tail("sway"))
            sockets = [name for name in os.listdir(runtime)
                       if name.startswith("wayland-") and not name.endswith(".lock")]
            if not sockets or not os.path.exists(self.env["SWAYSOCK"]):
                return False
            self.env["WAYLAND_DISPLAY"] = sockets[0]
            return True

        self.wait_until(ready, self.start_timeout, "sway to open its Wayland and IPC sockets")

    # --- programs ---------------------------------------------------------------------------

    def start(self, program, name="program"):
        """Copies program into the session's folder and starts it there under its own name."""
        copy = self._path(os.path.basename(program))
        copy_program(program, copy)
        if self._user:
            os.chown(copy, self._user["user"], self._user["group"])
        return self._launch([copy], name)

    def run(self, argv, timeout=10.0):
        """The standard output (bytes) of a tool run to its end on the desktop; SessionError if
        it fails."""
        return self._run(argv, timeout)

    # --- windows ----------------------------------------------------------------------------

    def windows(self, owner):
        """sway's nodes of owner's windows: name (title), app_id, rect, window_rect, focused."""
        tree = json.loads(self.run(["swaymsg", "--raw", "--type", "get_tree"]))
        return [view for view in _views(tree) if view["pid"] == owner.pid]

    def wait_for_window(self, title, owner, timeout=20.0):
        """owner's window titled title, once sway has given it the keyboard focus."""
        found = None

        def shown():
            nonlocal found
            if owner.poll() is not None:
                raise SessionError(f"the program ended with code {owner.returncode} before "
                                   f"a window titled {title!r} showed")
            found = next((view for view in self.windows(owner)
                          if view["name"] == title and view["focused"]), None)
            return found is not None

        self.wait_until(shown, timeout, f"a focused window titled {title!r}")
        return found

    def window_pixels(self, view):
        """RGB bytes of what the window's content shows now."""
        outer, inner = view["rect"], view["window_rect"]
        area = (f"{outer['x'] + inner['x']},{outer['y'] + inner['y']} "
                f"{inner['width']}x{inner['height']}")
        return ppm_pixels(self.run(["grim", "-t", "ppm", "-g", area, "-"]))[2]

    def _grab(self, view):
        rgb = self.window_pixels(view)
        return rgb, len(rgb) // 3

    def settled_pixels(self, view, timeout=10.0):
        """The window's RGB bytes once it has painted: not one flat colour, same on two grabs."""
        return self._settled_pixels(view, timeout,
                                    f"the window {view['name']!r} to finish painting")

    def screenshot(self, path):
        try:
            with open(path, "wb") as png:
                png.write(self.run(["grim", "-"]))
        except (OSError, SessionError, subprocess.SubprocessError):
            pass

    # --- keyboard ---------------------------------------------------------------------------

    def type_text(self, text):
        """Types into whatever window has the keyboard focus."""
        self.run(["wtype", *DUMMY_KEY, text])

    def key(self, key, modifier=None):
        """Presses one key by its name, with a modifier (ctrl, alt, shift) held if given."""
        if modifier:
            self.run(["wtype", *DUMMY_KEY, "-M", modifier, "-k", key, "-m", modifier])
        else:
            self.run(["wtype", *DUMMY_KEY, "-k", key])
