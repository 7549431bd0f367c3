#!/usr/bin/env python3
"""Drives the built Knobelwix on its own X display the way a user does.

usage: knobelwix_e2e.py PROGRAM SCENARIO ARTIFACT_DIR

Scenarios:
  result-box  type 12 and Enter: the result box comes up over the main window; Enter closes it,
              focus is back in the field, and Enter again runs once more on the 12 still there
              (a second result box, closed with Escape); Alt+F4 ends the program with code 0.
  error-box   Enter at once on the empty field, then abc and Enter: each time the error report
              comes up with its error icon and closes; Alt+F4 ends the program with code 0.

Keys are real key events (XTEST) sent to whichever window has the focus, and boxes are found by
their title, the application title "Knobelwix". On failure the screen goes to
ARTIFACT_DIR/e2e-SCENARIO-failure.png.
"""

import os
import subprocess
import sys
import traceback

from xsession import SessionError, XSession, missing_tools

MAIN_WINDOW = r"^Knobelwix \(V0\.9\)$"
# The hidden application window carries the same title but is never mapped, and
# wait_for_window looks at visible windows only.
BOX = r"^Knobelwix$"
EXIT_TIMEOUT = 5.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def error_icon_pixels(rgb):
    """Pixels of the red of the error icon; the result box, with no icon, has none."""
    return sum(1 for i in range(0, len(rgb), 3)
               if rgb[i] >= 160 and rgb[i + 1] <= 96 and rgb[i + 2] <= 96)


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

    def expect_box(self, what):
        box = self.session.wait_for_window(BOX, self.app, timeout=20)
        check(box != self.main, f"{what}: the box is the main window itself")
        owner = self.session.window_property(box, "WM_TRANSIENT_FOR") or ""
        check(owner.endswith(hex(self.main)),
              f"{what}: the box does not belong to the main window (WM_TRANSIENT_FOR {owner!r})")
        state = self.session.window_property(box, "_NET_WM_STATE") or ""
        check("_NET_WM_STATE_MODAL" in state, f"{what}: the box is not modal ({state!r})")
        return box

    def close_box(self, box, key, what):
        self.session.key(key)
        self.session.wait_until(lambda: box not in self.session.visible_windows(BOX, self.app),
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
        red = error_icon_pixels(self.session.settled_pixels(box))
        check(red >= 20, f"{what}: the box shows no error icon ({red} red pixels)")
        return box

    def quit_with_alt_f4(self):
        self.session.key("alt+F4")
        try:
            code = self.app.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program still runs {EXIT_TIMEOUT:g} s after Alt+F4") from None
        check(code == 0, f"the program ended with code {code} after Alt+F4")


def result_box(driver):
    driver.session.type_text("12")
    driver.session.key("Return")
    box = driver.expect_result_box("the result box for 12")
    driver.close_box(box, "Return", "the result box")
    # Focus back in the field with the text kept: Enter runs 12 again. Focus anywhere else
    # would open the information box or close the window; a lost text would bring the error box.
    driver.session.key("Return")
    box = driver.expect_result_box("the second result box for 12")
    driver.close_box(box, "Escape", "the second result box")
    driver.quit_with_alt_f4()


def error_box(driver):
    driver.session.key("Return")
    box = driver.expect_error_box("the error report for the empty field")
    driver.close_box(box, "Escape", "the error report for the empty field")
    driver.session.type_text("abc")
    driver.session.key("Return")
    box = driver.expect_error_box("the error report for abc")
    driver.close_box(box, "Return", "the error report for abc")
    driver.quit_with_alt_f4()


SCENARIOS = {"result-box": result_box, "error-box": error_box}


def main(argv):
    if len(argv) != 4 or argv[2] not in SCENARIOS:
        print(__doc__, file=sys.stderr)
        return 2
    program, scenario, artifacts = argv[1:]
    missing = missing_tools()
    if missing:
        print("missing tools: " + ", ".join(missing) + " (scripts/install-deps.sh test)",
              file=sys.stderr)
        return 1
    with XSession() as session:
        driver = None
        try:
            driver = Driver(session, program)
            driver.wait_for_main_window()
            SCENARIOS[scenario](driver)
        except Exception as failure:
            shot = os.path.join(artifacts, f"e2e-{scenario}-failure.png")
            session.screenshot(shot)
            if not isinstance(failure, (Failure, SessionError)):
                traceback.print_exc()
            print(f"FAILED: {failure}\nscreen: {shot}", file=sys.stderr)
            if driver is not None:
                print("program output:" + session.output_of(driver.app), file=sys.stderr)
            return 1
    print(f"{scenario}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
