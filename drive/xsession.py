"""A private X display for driving the built program from outside.

XSession starts Xvfb on a free display number with openbox on it (or, for a kiosk's bare X
server, without a window manager; the screen split into monitors if asked), runs programs there
with a clean environment, and wraps the xdotool, xprop and ImageMagick calls that find windows,
send real key events through the XTEST extension and read back what a window shows. The
end-to-end tests and the start-up benchmarks use it; Python's standard library only.
"""

import os
import select
import subprocess
import time

# The session's building blocks; the scripts built on XSession take its errors from here too.
from session import (POLL_SECONDS, HarnessError, Session, SessionError,  # noqa: F401
                     missing, ppm_pixels)
from session import stop as _stop

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "wmctrl", "import", "xrandr")


def missing_tools():
    return missing(TOOLS)


class XSession(Session):
    """Xvfb plus openbox (unless window_manager is False) for the lifetime of a with block;
    everything started is ended on exit.

    monitors, if given, splits the screen into monitors, as (name, (left, top, width, height),
    primary) each, through RandR; the first takes Xvfb's one output."""

    def __init__(self, screen="1024x768x24", start_timeout=20.0, dpi=96, window_manager=True,
                 monitors=()):
        super().__init__(start_timeout, folder_prefix="knobelwix-x-")
        self.screen = screen
        self.dpi = dpi
        self.window_manager = window_manager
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
        wm = self._serve(
            ["openbox", "--sm-disable", "--config-file", os.path.join(HERE, "openbox-rc.xml")],
            "openbox")

        def managing():
            if wm.poll() is not None:
                raise SessionError("openbox ended at start" + self._tail("openbox"))
            root = self.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"])
            return "window id" in root

        self.wait_until(managing, self.start_timeout, "openbox to manage the display")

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
        """xprop's value text of one property, or None when the window does not have it."""
        line = self.run(["xprop", "-id", str(window), "-notype", name]).strip()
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
