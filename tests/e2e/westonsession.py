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
        # weston follows the pointer once it has come into its window.
        self.run(["xdotool", "mousemove", "--sync", "0", str(height + OUTSIDE // 2)])
        self.run(["xdotool", "mousemove", "--sync", str(width // 2), str(height // 2)])
        # The program sees Wayland only.
        self.program_env = {key: value for key, value in self.env.items()
                            if key not in ("DISPLAY", "XAUTHORITY")}
        self.program_env.update(WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland")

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
