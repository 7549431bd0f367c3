#!/usr/bin/env python3
"""Drives the built Knobelwix natively on a headless Wayland desktop (sway) like a user.

usage: knobelwix_wayland_e2e.py PROGRAM ARTIFACT_DIR

Through Qt's Wayland plugin, with no X display to fall back on: the main window shows with the
app id Knobelwix (the desktop entry's name), its caption and its 266 x 231 client area. While a
box is open, the compositor giving the focus to the main window (as a click on it does) leaves
the keys with the box, as on X11: Escape and Enter still close it; and the compositor closing
the main window while a box is open closes nothing, as on X11. Alt+S ends the program with code
0. What every platform shares, the boxes' texts, copies and keys, the conformance suite walks.

Where a window shows is the compositor's choice on Wayland (a client cannot place its own
window), so the centring of the boxes is not checked here. Keys come from wtype's virtual
keyboard; windows are found in sway's tree by title and process. On failure the screen goes to
ARTIFACT_DIR/e2e-wayland-failure.png.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "drive"))

from driver import MAIN_TITLE, error_icon_pixels, expect_clean_exit  # noqa: E402
from scenario import check, command_line, run_scenario, tools_missing  # noqa: E402
from waylandsession import WaylandSession, missing_tools  # noqa: E402

APP_ID = "Knobelwix"
CLIENT_AREA = (266, 231)
BOX = "Knobelwix"


def size_of(view):
    return view["window_rect"]["width"], view["window_rect"]["height"]


class Driver:
    def __init__(self, session, program):
        self.session = session
        self.app = session.start(program, name="knobelwix")

    def expect_main_window(self):
        main = self.session.wait_for_window(MAIN_TITLE, self.app)
        check(main["app_id"] == APP_ID, f"the main window's app id is {main['app_id']!r}, "
                                        f"not the desktop entry's {APP_ID}")
        check(size_of(main) == CLIENT_AREA,
              f"the main window's client area is {size_of(main)}, not {CLIENT_AREA}")
        # The focus comes back to the field with a repaint; keys sent before it ends may miss.
        self.session.settled_pixels(main)

    def expect_box(self, title, what, error_icon):
        box = self.session.wait_for_window(title, self.app)
        red = error_icon_pixels(self.session.settled_pixels(box))
        if error_icon:
            check(red >= 20, f"{what}: the box shows no error icon ({red} red pixels)")
        else:
            check(red < 20, f"{what}: the box shows the error icon ({red} red pixels)")

    def close_box(self, key, what):
        self.session.key(key)
        self.expect_main_window()
        check(self.app.poll() is None,
              f"the program ended with code {self.app.returncode} when {what} closed")

    def focus_main_window(self):
        """The compositor gives the focus to the main window, as a click on it does."""
        main = next(view for view in self.session.windows(self.app) if view["name"] == MAIN_TITLE)
        self.session.run(["swaymsg", f"[con_id={main['id']}]", "focus"])
        return main

    def close_main_window(self):
        """The compositor asks the main window to close, as its close button does."""
        main = next(view for view in self.session.windows(self.app) if view["name"] == MAIN_TITLE)
        self.session.run(["swaymsg", f"[con_id={main['id']}]", "kill"])

    def quit_with_alt_s(self):
        self.session.key("s", modifier="alt")
        expect_clean_exit(self.app, "Alt+S")


def scenario(driver):
    driver.expect_main_window()
    # The keys stay with an open box wherever the compositor puts the focus.
    driver.session.type_text("3")
    for key in ("Escape", "Return"):
        driver.session.key("Return")
        driver.expect_box(BOX, f"the result box to close with {key}", error_icon=False)
        driver.focus_main_window()
        driver.expect_box(BOX, "the result box, after the main window took the focus",
                          error_icon=False)
        driver.close_box(key, f"the result box with {key} after the main window took the focus")

    driver.session.key("Return")
    driver.expect_box(BOX, "the result box", error_icon=False)
    driver.close_main_window()
    driver.expect_box(BOX, "the result box after the main window was asked to close",
                      error_icon=False)
    check(driver.app.poll() is None, "the program ended when its main window was asked to "
                                     "close while a box was open")
    driver.close_box("Escape", "the result box after the main window was asked to close")

    driver.quit_with_alt_s()


def main(argv):
    given = command_line(argv, __doc__)
    if given is None:
        return 2
    program, artifacts = given
    if tools_missing(missing_tools()):
        return 1
    drivers = []

    def play(session):
        driver = Driver(session, program)
        drivers.append(driver)
        scenario(driver)

    def details(session):
        for driver in drivers:
            yield "program output:" + session.output_of(driver.app)
            yield "windows: " + repr([(view["name"], view["app_id"], size_of(view), view["focused"])
                                      for view in session.windows(driver.app)])

    return run_scenario("wayland", artifacts, WaylandSession, play, details)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
