"""The user's part when the built Knobelwix runs on an X display of its own (xsession.py): find
the main window and the boxes by their titles, check that a box belongs to the main window and is
modal, tell the result box from the error report by the red of the error icon, close boxes with
keys and end the program with Alt+F4. The end-to-end tests and the start-up benchmark share it,
and the Wayland test its checks that do not depend on the window system.
"""

import subprocess

from scenario import Failure, check

MAIN_TITLE = "Knobelwix (V0.9)"
MAIN_WINDOW = r"^Knobelwix \(V0\.9\)$"  # MAIN_TITLE as xdotool's regular expression
# The hidden application window carries the same title but is never mapped, and
# wait_for_window looks at visible windows only.
BOX = r"^Knobelwix$"
EXIT_TIMEOUT = 5.0


def expect_clean_exit(app, keys, what=None):
    """Waits for app to end after the keys (their name, "Alt+F4") were sent: Failure unless it
    ends with code 0 within EXIT_TIMEOUT. what, if given, begins the message."""
    prefix = f"{what}: " if what else ""
    try:
        code = app.wait(timeout=EXIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"{prefix}the program still runs {EXIT_TIMEOUT:g} s after {keys}") from None
    check(code == 0, f"{prefix}the program ended with code {code} after {keys}")


def error_icon_pixels(rgb):
    """Pixels of the red of the error icon; the result box, with no icon, has none."""
    return sum(1 for i in range(0, len(rgb), 3)
               if rgb[i] >= 160 and rgb[i + 1] <= 96 and rgb[i + 2] <= 96)


def glyph_green_pixels(rgb):
    """Pixels of the olive green of the toolkit's icon for an OK button (a tick and an arrow); a
    box's error icon, text, buttons and frames (grey, red, blue) have none."""
    return sum(1 for i in range(0, len(rgb), 3)
               if rgb[i + 1] >= rgb[i] + 10 and rgb[i + 1] >= rgb[i + 2] + 15)


class Driver:
    def __init__(self, session, program):
        self.session = session
        self.app = session.start([program], name="knobelwix")
        self.main = None

    def wait_for_main_window(self):
        self.main = self.session.wait_for_window(MAIN_WINDOW, self.app)
        self.wait_for_focus_on_main("the main window to take the focus when it shows")
        # A taskbar groups the window under the desktop entry by its class.
        window_class = self.session.window_property(self.main, "WM_CLASS") or ""
        check(window_class.endswith('"Knobelwix"'),
              f"the main window's class is {window_class!r}, not the desktop entry's Knobelwix")

    def wait_for_focus_on_main(self, what):
        self.session.wait_until(lambda: self.session.focused_window() == self.main, 10, what)

    def expect_box(self, what, title=BOX):
        box = self.session.wait_for_window(title, self.app, timeout=20)
        check(box != self.main, f"{what}: the box is the main window itself")
        owner = self.session.window_property(box, "WM_TRANSIENT_FOR") or ""
        check(owner.endswith(hex(self.main)),
              f"{what}: the box does not belong to the main window (WM_TRANSIENT_FOR {owner!r})")
        state = self.session.window_property(box, "_NET_WM_STATE") or ""
        check("_NET_WM_STATE_MODAL" in state, f"{what}: the box is not modal ({state!r})")
        return box

    def close_box(self, box, key, what, title=BOX):
        self.session.key(key)
        self.session.wait_until(lambda: box not in self.session.visible_windows(title, self.app),
                                10, f"{key} to close {what}")
        self.wait_for_focus_on_main(f"the focus to come back to the main window after {what}")
        check(self.app.poll() is None, f"the program ended with code {self.app.returncode} "
                                       f"when {what} closed")

    def expect_result_box(self, what):
        box = self.expect_box(what)
        red = error_icon_pixels(self.session.settled_pixels(box))
        check(red < 20, f"{what}: the box shows the error icon ({red} red pixels), "
                        "so the count did not convert")
        return box

    def expect_error_box(self, what):
        box = self.expect_box(what)
        rgb = self.session.settled_pixels(box)
        red = error_icon_pixels(rgb)
        check(red >= 20, f"{what}: the box shows no error icon ({red} red pixels)")
        green = glyph_green_pixels(rgb)
        check(green == 0, f"{what}: the box's OK carries an icon ({green} green pixels), as the "
                          "other boxes' OK does not")
        return box

    def quit_with_alt_f4(self):
        self.session.key("alt+F4")
        expect_clean_exit(self.app, "Alt+F4")
