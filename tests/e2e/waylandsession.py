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
import shutil
import subprocess
import tempfile
import time

from xsession import POLL_SECONDS, SessionError, _end_with_parent, _stop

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
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def _views(node):
    """Every window (a node with a client's pid) in a swaymsg tree."""
    if node.get("pid"):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from _views(child)


class WaylandSession:
    """sway for the lifetime of a with block; everything started is ended on exit."""

    def __init__(self, start_timeout=20.0):
        self.start_timeout = start_timeout
        self.env = None
        self._dir = None
        self._sway = None
        self._programs = []
        self._user = None
        if os.getuid() == 0:
            entry = pwd.getpwnam(UNPRIVILEGED_USER)
            self._user = dict(user=entry.pw_uid, group=entry.pw_gid, extra_groups=[])

    def __enter__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="knobelwix-wl-")
        try:
            self._start_compositor()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for process in reversed(self._programs):
            _stop(process)
        _stop(self._sway)
        self._programs.clear()
        self._sway = None
        if self._dir is not None:
            self._dir.cleanup()
            self._dir = None

    def _path(self, name):
        return os.path.join(self._dir.name, name)

    def _log(self, name):
        return open(self._path(name + ".log"), "wb")

    def _popen(self, argv, **kwargs):
        return subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                preexec_fn=_end_with_parent, **(self._user or {}), **kwargs)

    def _start_compositor(self):
        home = self._dir.name
        runtime = self._path("runtime")
        os.mkdir(runtime, 0o700)
        with open(self._path("sway.conf"), "w") as config:
            config.write(SWAY_CONFIG)
        if self._user:
            for path in (home, runtime, self._path("sway.conf")):
                os.chown(path, self._user["user"], self._user["group"])
        # Nothing from the caller's desktop may leak in: no X display to fall back on, no Qt
        # platform or scaling settings, no user configuration.
        self.env = {
            key: value for key, value in os.environ.items()
            if not key.startswith(("QT_", "XDG_", "WAYLAND_", "WLR_", "SWAY"))
            and key not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
                            "HOME", "I3SOCK")
        }
        self.env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=self._path("config"),
                        XDG_CACHE_HOME=self._path("cache"), XDG_DATA_HOME=self._path("data"),
                        SWAYSOCK=os.path.join(runtime, "sway-ipc.sock"),
                        WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                        WLR_LIBINPUT_NO_DEVICES="1", QT_QPA_PLATFORM="wayland")
        with self._log("sway") as log:
            self._sway = self._popen(["sway", "--config", self._path("sway.conf")],
                                     stdout=log, stderr=subprocess.STDOUT)

        def ready():
            if self._sway.poll() is not None:
                raise SessionError(f"sway ended at start with code {self._sway.returncode}"
                                   + self._tail("sway"))
            sockets = [name for name in os.listdir(runtime)
                       if name.startswith("wayland-") and not name.endswith(".lock")]
            if not sockets or not os.path.exists(self.env["SWAYSOCK"]):
                return False
            self.env["WAYLAND_DISPLAY"] = sockets[0]
            return True

        self.wait_until(ready, self.start_timeout, "sway to open its Wayland and IPC sockets")

    def _tail(self, name, lines=20):
        try:
            with open(self._path(name + ".log"), "rb") as log:
                text = log.read().decode(errors="replace").splitlines()[-lines:]
        except OSError:
            return ""
        return "".join("\n  " + line for line in text)

    # --- programs ---------------------------------------------------------------------------

    def start(self, program, name="program"):
        """Copies program into the session's folder and starts it there under its own name."""
        copy = self._path(os.path.basename(program))
        shutil.copy2(program, copy)
        if self._user:
            os.chown(copy, self._user["user"], self._user["group"])
        with self._log(name) as log:
            process = self._popen([copy], stdout=log, stderr=subprocess.STDOUT)
        process.log_name = name
        self._programs.append(process)
        return process

    def output_of(self, process):
        return self._tail(process.log_name, lines=40)

    def run(self, argv, timeout=10.0):
        done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout, **(self._user or {}))
        if done.returncode != 0:
            raise SessionError(f"{' '.join(argv)} failed ({done.returncode}): "
                               + done.stderr.decode(errors="replace").strip())
        return done.stdout

    def wait_until(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise SessionError(f"timed out after {timeout:g} s waiting for {what}")
            time.sleep(POLL_SECONDS)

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
        ppm = self.run(["grim", "-t", "ppm", "-g", area, "-"])
        # Binary PPM: "P6", width, height, maximum value, each followed by one white space.
        fields, offset = [], 0
        while len(fields) < 4:
            while ppm[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[offset:end])
            offset = end
        return ppm[offset + 1:]

    def settled_pixels(self, view, timeout=10.0):
        """The window's RGB bytes once it has painted: not one flat colour, same on two grabs."""
        previous = None

        def settled():
            nonlocal previous
            rgb = self.window_pixels(view)
            painted = rgb != rgb[:3] * (len(rgb) // 3)
            stable = rgb == previous
            previous = rgb
            return painted and stable

        self.wait_until(settled, timeout, f"the window {view['name']!r} to finish painting")
        return previous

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
