#!/usr/bin/env python3
"""Drives the built Knobelwix natively on a headless Wayland desktop (sway) like a user.

usage: knobelwix_wayland_e2e.py PROGRAM ARTIFACT_DIR

Through Qt's Wayland plugin, with no X display to fall back on: the main window shows with the
app id Knobelwix (the desktop entry's name), its caption and its 266 x 231 client area; 12 and
Enter bring the result box titled by the application title, Ctrl+A, abc and Enter the error
report with its error icon, Alt+I the information box; Alt+S ends the program with code 0.
Alt+F4, which the compositor here does not bind, closes the result box and the information box
alone, and in the main window of a second start ends the program with code 0.
While a box is open, the compositor giving the focus to the main window (as a click on it does)
leaves the keys with the box, as on X11: Escape and Enter still close it; and the compositor
closing the main window while a box is open closes nothing, as on X11.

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
INFORMATION_BOX = "Informationen"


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

    def close_box(self, key, what, modifier=None):
        self.session.key(key, modifier=modifier)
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

    def quit_with_alt_f4(self):
        self.session.key("F4", modifier="alt")
        expect_clean_exit(self.app, "Alt+F4")


def scenario(driver):
    driver.expect_main_window()
    driver.session.type_text("12")
    driver.session.key("Return")
    driver.expect_box(BOX, "the result box for 12", error_icon=False)
    driver.close_box("Return", "the result box")

    driver.session.key("a", modifier="ctrl")
    driver.session.type_text("abc")
    driver.session.key("Return")
    driver.expect_box(BOX, "the error report for abc", error_icon=True)
    driver.close_box("Return", "the error report")

    driver.session.key("i", modifier="alt")
    driver.expect_box(INFORMATION_BOX, "the information box", error_icon=False)
    driver.close_box("Escape", "the information box")

    # The keys stay with an open box wherever the compositor puts the focus.
    driver.session.key("a", modifier="ctrl")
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

    # Alt+F4 closes the box it is pressed in, and only the box, as its close box does.
    for keys, title, what in (("Return", BOX, "the result box"),
                              ("i", INFORMATION_BOX, "the information box")):
        driver.session.key(keys, modifier="alt" if keys == "i" else None)
        driver.expect_box(title, what, error_icon=False)
        driver.close_box("F4", f"{what} with Alt+F4", modifier="alt")
        check(all(view["name"] != title for view in driver.session.windows(driver.app)),
              f"{what} is still there after Alt+F4")

    driver.quit_with_alt_s()


def alt_f4_ends_the_program(driver):
    driver.expect_main_window()
    driver.quit_with_alt_f4()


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
        driver = Driver(session, program)
        drivers.append(driver)
        alt_f4_ends_the_program(driver)

    def details(session):
        for driver in drivers:
            yield "program output:" + session.output_of(driver.app)
            yield "windows: " + repr([(view["name"], view["app_id"], size_of(view), view["focused"])
                                      for view in session.windows(driver.app)])

    return run_scenario("wayland", artifacts, WaylandSession, play, details)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
