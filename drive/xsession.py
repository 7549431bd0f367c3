"""A private X display for driving the built program from outside.

XSession starts Xvfb on a free display number with a window manager on it (openbox unless
another is named: xfwm4, metacity or KWin; or, for a kiosk's bare X server, none; the screen
split into monitors if asked), runs programs there
with a clean environment, and wraps the xdotool, xprop and ImageMagick calls that find windows,
send real key events through the XTEST extension and read back what a window shows. The
end-to-end tests and the start-up benchmarks use it; Python's standard library only.
"""

import os
import re
import select
import subprocess
import time

# The session's building blocks; the scripts built on XSession take its errors from here too.
from session import (POLL_SECONDS, HarnessError, Session, SessionError,  # noqa: F401
                     missing, ppm_pixels)
from session import stop as _stop

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "wmctrl", "import", "xrandr", "xev", "stdbuf")
# Each window manager a session can run, by its command line; none composites, as Xvfb has no
# GPU. KWin and metacity keep their settings in the session's own configuration folder.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable", "--config-file", os.path.join(HERE, "openbox-rc.xml")],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "metacity": ["metacity", "--compositor=none", "--sm-disable"],
    "kwin": ["kwin_x11", "--replace"],
}
# What a window manager needs in its environment beyond the session's.
WINDOW_MANAGER_ENVIRONMENT = {"kwin": {"KWIN_COMPOSE": "N"}}


def missing_tools(window_manager="openbox"):
    return missing(TOOLS + tuple(WINDOW_MANAGERS[window_manager][:1] if window_manager else ()))


class XSession(Session):
    """Xvfb plus a window manager (openbox, or the one of WINDOW_MANAGERS named; none when
    window_manager is False) for the lifetime of a with block; everything started is ended on
    exit.

    monitors, if given, splits the screen into monitors, as (name, (left, top, width, height),
    primary) each, through RandR; the first takes Xvfb's one output."""

    def __init__(self, screen="1024x768x24", start_timeout=20.0, dpi=96, window_manager=True,
                 monitors=()):
        super().__init__(start_timeout, folder_prefix="knobelwix-x-")
        self.screen = screen
        self.dpi = dpi
        self.window_manager = "openbox" if window_manager is True else window_manager
        self.monitors = list(monitors)
        self.display = None
        self._xvfb = None

    # --- start-up ---------------------------------------------------------------------------

    def _start(self):
        self._start_display()
        self._wait_for_clients_accepted()
        self._set_monitors()
        if self.window_manager:
            self._start_window_manager()
        self._set_font_density()

    def _start_display(self):
        reader, writer = os.pipe()
        try:
            # -displayfd lets Xvfb take the first free display number and tell it, so
            # parallel test runs never race for one. -noreset keeps the server as it is when
            # its last client leaves, instead of a reset during which a client that comes then
            # (the window manager, the program) is turned away. The display's environment does
            # not exist yet: Xvfb gets the caller's.
            self._xvfb = self._serve(["Xvfb", "-displayfd", str(writer), "-noreset", "-screen",
                                      "0", self.screen, "-dpi", str(self.dpi), "-nolisten",
                                      "tcp"], "xvfb", pass_fds=(writer,))
            os.close(writer)
            writer = None
            number = self._read_display_number(reader)
        finally:
            os.close(reader)
            if writer is not None:
                os.close(writer)
        self.display = ":" + number
        runtime = self._path("runtime")
        os.mkdir(runtime, 0o700)
        # No other display, no Qt platform or scaling settings, no user configuration for
        # openbox or Qt.
        self.env = self._private_environment(
            runtime, ("QT_", "XDG_", "WAYLAND_"),
            ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"))
        self.env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb")

    def _wait_for_clients_accepted(self):
        # The display number comes before the server serves clients under load; a client that
        # is turned away ends at once ("Failed to open the display"). So a first client of our
        # own has to get through before the window manager and the program start.
        def accepting():
            if self._xvfb.poll() is not None:
                raise SessionError(f"Xvfb ended with code {self._xvfb.returncode} at start"
                                   + self._tail("xvfb"))
            done = subprocess.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"],
                                  env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=10)
            return done.returncode == 0

        self.wait_until(accepting, self.start_timeout, f"Xvfb on {self.display} to accept clients")

    def _set_monitors(self):
        # Xvfb has one output; RandR monitors split its screen as two monitors side by side do,
        # which is what programs (Qt among them) place their windows by.
        millimetres = 25.4 / self.dpi
        for index, (name, (left, top, width, height), primary) in enumerate(self.monitors):
            geometry = (f"{width}/{round(width * millimetres)}x{height}/"
                        f"{round(height * millimetres)}+{left}+{top}")
            self.run(["xrandr", "--setmonitor", ("*" if primary else "") + name, geometry,
                      "screen" if index == 0 else "none"])

    def _set_font_density(self):
        # Desktops tell programs the screen's density through the Xft.dpi resource, which Qt
        # reads (openbox takes the server's).
        if self.dpi != 96:
            self.run(["xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set",
                      "RESOURCE_MANAGER", f"Xft.dpi:\t{self.dpi}\n"])

    def _read_display_number(self, reader):
        deadline = time.monotonic() + self.start_timeout
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise SessionError("Xvfb did not report a display number in time" + self._tail("xvfb"))
            ready, _, _ = select.select([reader], [], [], remaining)
            if ready:
                chunk = os.read(reader, 64)
                if not chunk:
                    raise SessionError("Xvfb ended before it took a display" + self._tail("xvfb"))
                text += chunk
        return text.decode().strip()

    def _start_window_manager(self):
        name = self.window_manager
        wm = self._serve(WINDOW_MANAGERS[name], name,
                         env=dict(self.env, **WINDOW_MANAGER_ENVIRONMENT.get(name, {})))

        def managing():
            if wm.poll() is not None:
                raise SessionError(f"{name} ended at start" + self._tail(name))
            root = self.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"])
            return "window id" in root

        self.wait_until(managing, self.start_timeout, f"{name} to manage the display")

    # --- programs ---------------------------------------------------------------------------

    def start(self, argv, name="program", env=None):
        """Starts argv on the display (with env instead of the session's environment if given);
        its output goes to a log that output_of() returns."""
        return self._launch(argv, name, env=env)

    def run(self, argv, timeout=10.0):
        """The standard output of a tool run to its end on the display; SessionError if it fails."""
        return self._run(argv, timeout).decode(errors="replace")

    # --- windows ----------------------------------------------------------------------------

    def wait_for_window(self, title_pattern, owner, timeout=30.0):
        """The first visible window of owner whose title matches the regular expression.

        Waits with xdotool's own --sync search, but gives up as soon as the owner ends, so a
        crash shows as a crash and not as a timeout."""
        search = subprocess.Popen(
            ["xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid", str(owner.pid),
             "--name", title_pattern],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout
        try:
            while True:
                try:
                    out, _ = search.communicate(timeout=POLL_SECONDS)
                    return int(out.split()[0])
                except subprocess.TimeoutExpired:
                    pass
                if owner.poll() is not None:
                    raise SessionError(f"the program ended with code {owner.returncode} before "
                                       f"a window titled /{title_pattern}/ showed")
                if time.monotonic() > deadline:
                    raise SessionError(f"no window titled /{title_pattern}/ within {timeout:g} s")
        finally:
            _stop(search, grace=0.5)

    def geometry(self, window):
        """(left, top, width, height) of the window's client area on the screen."""
        info = self.run(["xwininfo", "-id", str(window)])
        fields = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame the window manager puts around the window."""
        value = self.window_property(window, "_NET_FRAME_EXTENTS")
        if value is None:
            raise SessionError(f"window {window} has no _NET_FRAME_EXTENTS")
        return tuple(int(part) for part in value.split(","))

    def frame_geometry(self, window):
        """(left, top, width, height) of the window with its frame."""
        x, y, width, height = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, width + left + right, height + top + bottom

    def work_area(self):
        """(left, top, width, height) of the part of the screen the window manager gives windows
        (_NET_WORKAREA of the first desktop), which a maximised window fills. KWin tells none;
        on a desktop without panels that is the whole screen."""
        value = self.window_property("root", "_NET_WORKAREA")
        if value is None:
            return (0, 0, *self.screen_size())
        return tuple(int(part) for part in value.split(",")[:4])

    def window_manager_supports(self, atom):
        """Whether the window manager names the atom in _NET_SUPPORTED."""
        supported = self.window_property("root", "_NET_SUPPORTED") or ""
        return atom in (part.strip() for part in supported.split(","))

    def top_level(self, window):
        """The window's ancestor that is a child of the root: the window manager's frame."""
        while True:
            tree = self.run(["xwininfo", "-tree", "-id", str(window)])
            root = re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1)
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1)
            if parent == root:
                return window
            window = int(parent, 16)

    def watch_frames(self):
        """Starts noting every change of the root's children (the frames), for
        frame_positions_shown(); call it before the windows of interest show."""
        self._frames_log = self.start(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                      name="frames").log_name

    def frame_positions_shown(self, window):
        """The positions (left, top) at which the window's frame stood, in order, while it was
        mapped at its present size, as watch_frames() noted them."""
        frame = self.top_level(window)
        size = self.frame_geometry(window)[2:]
        with open(self._path(self._frames_log + ".log"), errors="replace") as log:
            text = log.read()
        geometry, mapped, seen = None, False, []
        for event in text.split("\n\n"):
            kind = event.split(" ", 1)[0].strip()
            named = re.search(r"window (0x[0-9a-f]+), (?:\((-?\d+),(-?\d+)\), width (\d+), "
                              r"height (\d+)|override|from_configure)", event.split(",", 2)[-1])
            if not named or int(named.group(1), 16) != frame:
                continue
            if kind in ("CreateNotify", "ConfigureNotify"):
                geometry = tuple(int(part) for part in named.group(2, 3, 4, 5))
            elif kind == "MapNotify":
                mapped = True
            elif kind == "UnmapNotify":
                mapped = False
            if mapped and geometry and geometry[2:] == size and \
                    (not seen or seen[-1] != geometry[:2]):
                seen.append(geometry[:2])
        return seen

    def screen_size(self):
        width, height = self.screen.split("x")[:2]
        return int(width), int(height)

    def visible_windows(self, title_pattern, owner):
        done = subprocess.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(owner.pid), "--name",
             title_pattern], env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
            timeout=10)
        return [int(word) for word in done.stdout.split()]  # exit code 1 means none

    def focused_window(self):
        """The window with the keyboard focus; None while the focus is no window's (PointerRoot
        or None, as on a bare server until a client sets it)."""
        done = subprocess.run(["xdotool", "getwindowfocus"], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
        if done.returncode != 0 and b"focused window of" in done.stderr:
            return None
        if done.returncode != 0:
            raise SessionError("xdotool getwindowfocus failed: "
                               + done.stderr.decode(errors="replace").strip())
        return int(done.stdout.split()[0])

    def window_property(self, window, name):
        """xprop's value text of one property of the window ("root" for the root window), or
        None when the window does not have it."""
        line = self.run(["xprop", *(["-root"] if window == "root" else ["-id", str(window)]),
                         "-notype", name]).strip()
        if "not found" in line or "no such atom" in line:
            return None
        # "NAME = value", or "NAME: window id # 0x..." for a window
        return line[len(name):].lstrip(" :=")

    def window_pixels(self, window):
        """(width, height, RGB bytes) of what the window shows now."""
        ppm = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                             env=self.env, capture_output=True, timeout=10, check=True).stdout
        return ppm_pixels(ppm)

    def _grab(self, window):
        width, height, rgb = self.window_pixels(window)
        return rgb, width * height

    def settled_pixels(self, window, timeout=10.0):
        """The window's RGB bytes once it has painted: not one flat colour, same on two grabs."""
        return self._settled_pixels(window, timeout, f"window {window} to finish painting")

    def screen_pixels(self):
        """(width, height, RGB bytes) of the whole screen, frames included."""
        return self.window_pixels("root")

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True,
                       timeout=10)

    # --- keyboard ---------------------------------------------------------------------------

    def type_text(self, text):
        """Types into whatever window has the keyboard focus, as real key presses."""
        self.run(["xdotool", "type", "--delay", "20", text])

    def key(self, *keys):
        self.run(["xdotool", "key", *keys])

    # --- mouse ------------------------------------------------------------------------------

    def drag(self, start, end):
        """Presses the left button at start (screen coordinates), moves to end and lets go."""
        self.run(["xdotool", "mousemove", "--sync", str(start[0]), str(start[1])])
        self.run(["xdotool", "mousedown", "1"])
        steps = 8
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        self.run(["xdotool", "mouseup", "1"])
