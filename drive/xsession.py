"""A private X display for driving the built program from outside.

XSession starts Xvfb on a free display number with openbox on it, runs programs there with a
clean environment, and wraps the xdotool, xprop and ImageMagick calls that find windows, send
real key events through the XTEST extension and read back what a window shows. The end-to-end
tests and the start-up benchmark both use it; Python's standard library only.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "wmctrl", "import")
POLL_SECONDS = 0.02


class SessionError(Exception):
    """The display, the window manager or a window did not do what was waited for."""


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def _end_with_parent():
    # CTest ends a test that overruns its timeout with SIGKILL, which no finally block sees; the
    # kernel then sends SIGTERM to the display, the window manager and the program instead.
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGTERM)


def _stop(process, grace=3.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class XSession:
    """Xvfb plus openbox for the lifetime of a with block; everything started is ended on exit."""

    def __init__(self, screen="1024x768x24", start_timeout=20.0, dpi=96):
        self.screen = screen
        self.dpi = dpi
        self.start_timeout = start_timeout
        self.display = None
        self.env = None
        self._dir = None
        self._xvfb = None
        self._wm = None
        self._programs = []

    def __enter__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="knobelwix-x-")
        try:
            self._start_display()
            self._start_window_manager()
            self._set_font_density()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for process in reversed(self._programs):
            _stop(process)
        _stop(self._wm)
        _stop(self._xvfb)
        self._programs.clear()
        self._wm = self._xvfb = None
        if self._dir is not None:
            self._dir.cleanup()
            self._dir = None

    # --- start-up ---------------------------------------------------------------------------

    def scratch_dir(self):
        """A directory of the session's own, removed with it."""
        return self._dir.name

    def _path(self, name):
        return os.path.join(self._dir.name, name)

    def _log(self, name):
        return open(self._path(name + ".log"), "wb")

    def _start_display(self):
        reader, writer = os.pipe()
        try:
            with self._log("xvfb") as log:
                # -displayfd lets Xvfb take the first free display number and tell it once it
                # accepts connections, so parallel test runs never race for one.
                self._xvfb = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(writer), "-screen", "0", self.screen,
                     "-dpi", str(self.dpi), "-nolisten", "tcp"],
                    pass_fds=(writer,), stdin=subprocess.DEVNULL, stdout=log,
                    stderr=subprocess.STDOUT, preexec_fn=_end_with_parent)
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
        # Nothing from the caller's desktop may leak in: no other display, no Qt platform or
        # scaling settings, no user configuration for openbox or Qt.
        self.env = {
            key: value for key, value in os.environ.items()
            if not key.startswith(("QT_", "XDG_", "WAYLAND_"))
            and key not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS")
        }
        self.env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=self._path("config"), XDG_CACHE_HOME=self._path("cache"),
                        XDG_DATA_HOME=self._path("data"))

    def _set_font_density(self):
        # Desktops tell programs the screen's density through the Xft.dpi resource, which Qt
        # reads (openbox takes the server's). It is set once openbox holds the display open: the
        # server forgets its root window's properties whenever its last client leaves.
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
        with self._log("openbox") as log:
            self._wm = subprocess.Popen(
                ["openbox", "--sm-disable", "--config-file", os.path.join(HERE, "openbox-rc.xml")],
                env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                preexec_fn=_end_with_parent)

        def managing():
            if self._wm.poll() is not None:
                raise SessionError("openbox ended at start" + self._tail("openbox"))
            root = self.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"])
            return "window id" in root

        self.wait_until(managing, self.start_timeout, "openbox to manage the display")

    def _tail(self, name, lines=20):
        try:
            with open(self._path(name + ".log"), "rb") as log:
                text = log.read().decode(errors="replace").splitlines()[-lines:]
        except OSError:
            return ""
        return "".join("\n  " + line for line in text)

    # --- programs ---------------------------------------------------------------------------

    def start(self, argv, name="program", env=None):
        """Starts argv on the display (with env instead of the session's environment if given);
        its output goes to a log that output_of() returns."""
        with self._log(name) as log:
            process = subprocess.Popen(argv, env=self.env if env is None else env,
                                       stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, preexec_fn=_end_with_parent)
        process.log_name = name
        self._programs.append(process)
        return process

    def output_of(self, process):
        return self._tail(process.log_name, lines=40)

    def run(self, argv, timeout=10.0):
        done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout)
        if done.returncode != 0:
            raise SessionError(f"{' '.join(argv)} failed ({done.returncode}): "
                               + done.stderr.decode(errors="replace").strip())
        return done.stdout.decode(errors="replace")

    def wait_until(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise SessionError(f"timed out after {timeout:g} s waiting for {what}")
            time.sleep(POLL_SECONDS)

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
        return int(self.run(["xdotool", "getwindowfocus"]).split()[0])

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
        return int(fields[1]), int(fields[2]), ppm[offset + 1:]

    def settled_pixels(self, window, timeout=10.0):
        """The window's RGB bytes once it has painted: not one flat colour, same on two grabs."""
        previous = None

        def settled():
            nonlocal previous
            width, height, rgb = self.window_pixels(window)
            painted = rgb != rgb[:3] * (width * height)
            stable = rgb == previous
            previous = rgb
            return painted and stable

        self.wait_until(settled, timeout, f"window {window} to finish painting")
        return previous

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
