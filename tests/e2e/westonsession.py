"""A private Wayland desktop whose compositor draws no caption bars: weston.

WestonSession starts weston's desktop shell without a panel, on its X11 backend with the pixman
renderer, in a window filling a private Xvfb display (xsession.py) and nothing else on it. That
gives the compositor a keyboard and a pointer: xdotool's key presses and clicks on the display
reach weston as a seat's, which it passes on to its clients as any Wayland input (weston's
headless backend has no seat, and weston no protocol of its own for input). What the compositor
shows is read back from the display. Programs run natively on Wayland, with no X display of
their own; Python's standard library only.
"""

import os
import re

from xsession import SessionError, XSession, missing

TOOLS = ("weston",)
SOCKET = "wayland-knobelwix"
OUTSIDE = 16
# No panel, so the whole output is the windows'; the classic desktop's teal behind them.
WESTON_INI = """\
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff008080
"""
BACKGROUND = bytes((0x00, 0x80, 0x80))


def missing_tools():
    return missing(TOOLS)


class WestonSession(XSession):
    """weston on a display of its own for the lifetime of a with block; everything started is
    ended on exit. program_env is the environment a Wayland client of weston gets."""

    def __init__(self, output=(1024, 768), start_timeout=20.0):
        # A strip of the display below weston's window, for the pointer to enter it from.
        super().__init__(screen=f"{output[0]}x{output[1] + OUTSIDE}x24",
                         start_timeout=start_timeout, window_manager=False)
        self.output = output
        self.program_env = None

    def _start(self):
        super()._start()
        width, height = self.output
        config = self._path("weston.ini")
        with open(config, "w") as ini:
            ini.write(WESTON_INI)
        weston = self._weston = self._serve(["weston", "--backend=x11-backend.so", "--use-pixman",
                              f"--width={width}", f"--height={height}", f"--socket={SOCKET}",
                              f"--config={config}"], "weston")
        runtime = self.env["XDG_RUNTIME_DIR"]

        def serving():
            if weston.poll() is not None:
                raise SessionError(f"weston ended at start with code {weston.returncode}"
                                   + self._tail("weston"))
            return os.path.exists(os.path.join(runtime, SOCKET)) and \
                "window id" in self._tail("weston", lines=200) and \
                "launching '" in self._tail("weston", lines=200)

        self.wait_until(serving, self.start_timeout, "weston to serve its Wayland socket")
        # weston follows the pointer once it has come into its window, which it may name before
        # the X server shows it: the pointer comes in once the window is there.
        window = re.search(r"window id (\d+)", self._tail("weston", lines=200))[1]
        self.wait_until(lambda: "IsViewable" in self.run(["xwininfo", "-id", window]),
                        self.start_timeout, "weston's window to show on the display")
        self.run(["xdotool", "mousemove", "--sync", "0", str(height + OUTSIDE // 2)])
        centre = (width // 2, height // 2)
        self.run(["xdotool", "mousemove", "--sync", str(centre[0]), str(centre[1])])
        self.wait_until(lambda: self._draws_pointer_at(centre), self.start_timeout,
                        "weston to draw its pointer where the pointer came into its window")
        # The program sees Wayland only.
        self.program_env = {key: value for key, value in self.env.items()
                            if key not in ("DISPLAY", "XAUTHORITY")}
        self.program_env.update(WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland")

    def _draws_pointer_at(self, point):
        """Whether weston's output shows the desktop's background, and its pointer's arrow just
        below and right of `point` on it."""
        width, _, pixels = self.screen_pixels()

        def pixel(column, row):
            return pixels[3 * (row * width + column):3 * (row * width + column) + 3]

        x, y = point
        return pixel(x - 40, y) == BACKGROUND and any(
            pixel(column, row) != BACKGROUND for row in range(y + 2, y + 8)
            for column in range(x, x + 3))

    def end_compositor(self):
        """Ends weston on purpose, for a scenario about what its clients do then; it no longer
        counts among the session's servers, whose end would tell a failure of the harness."""
        self._servers.remove(self._weston)
        self._weston.kill()
        self._weston.wait()

    def start_program(self, argv, name="program"):
        return self.start(argv, name=name, env=self.program_env)

    def screen_size(self):
        return self.output

    def click(self, at):
        self.run(["xdotool", "mousemove", "--sync", str(at[0]), str(at[1]), "click", "1"])
