#!/usr/bin/env python3
"""Drives the built Knobelwix natively on weston, a Wayland compositor that draws no caption bars.

usage: knobelwix_weston_e2e.py PROGRAM SCENARIO ARTIFACT_DIR

Scenario "desktop": the program frames its windows itself there, in the classic look: the main window shows a
caption bar with the icon, the whole caption "Knobelwix (V0.9)" and the minimise, maximise and
close buttons, around its 266 x 231 client area, and the bar is active. Alt+I brings the
information box with a bar of its own, the caption whole beside its close button; the box's bar
is active and the main window's inactive, as the compositor gives the focus; a click on the
box's close button closes it, and the main window's bar is active again. A drag of the main
window's caption bar moves the window by the drag, through the compositor; its maximise button
makes it fill the screen and restores it. 12 and Enter bring the result box, whose caption, the
application title, shows whole: the program is started as Wuerfelspielprogramm, whose title is
wider than what the box holds. Escape closes it and Alt+S ends the program with code 0.

Scenario "compositor-ends": weston ends while the main window shows; the program then says so
in one German line on standard error that names its WAYLAND_DISPLAY, and ends with code 1.

Windows are found on the screen by their caption bars. Keys and clicks are real X events on the
display weston runs in (westonsession.py), which weston passes on as its seat's. Screenshots of
the steps go to ARTIFACT_DIR; on failure the screen goes to
ARTIFACT_DIR/e2e-weston-SCENARIO-failure.png.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "drive"))

from driver import expect_clean_exit  # noqa: E402
from pixels import Image, caption_is_elided  # noqa: E402
from scenario import Failure, check, command_line, run_scenario, tools_missing  # noqa: E402
from session import copy_program  # noqa: E402
from westonsession import SOCKET, WestonSession  # noqa: E402
from westonsession import missing_tools as missing_weston  # noqa: E402
from xsession import missing_tools as missing_x  # noqa: E402

CLIENT_AREA = (266, 231)
# The frame the program draws: three pixels around, the caption bar of 18 and one pixel below it.
FRAME = (3, 3 + 18 + 1, 3, 3)  # left, top, right, bottom
BAR_HEIGHT = 18
ACTIVE = (0x00, 0x00, 0x80)  # the left end of an active caption bar's gradient
INACTIVE = (0x80, 0x80, 0x80)
FACE = (0xf0, 0xf0, 0xf0)
EDGE = (0x00, 0x00, 0x00)  # the frame's outer right and bottom edge


class Bar:
    """A caption bar found on the screen, and the window it belongs to."""

    def __init__(self, image, left, top, active):
        self.left, self.top, self.active = left, top, active
        right = left
        while right + 1 < image.width and image.pixel(right + 1, top) != FACE:
            right += 1
        self.width = right - left + 1
        # Down the client area's right edge to the frame's dark bottom line.
        x = left + self.width - 2
        bottom = top + BAR_HEIGHT
        while bottom + 1 < image.height and image.pixel(x, bottom) != EDGE:
            bottom += 1
        self.window = (left - FRAME[0], top - FRAME[0], self.width + FRAME[0] + FRAME[2],
                       bottom - top + 1 + FRAME[0])

    def client_size(self):
        return (self.window[2] - FRAME[0] - FRAME[2], self.window[3] - FRAME[1] - FRAME[3])

    def caption_elided(self, image, buttons):
        return caption_is_elided(image, (self.left, self.top, self.width, BAR_HEIGHT),
                                 BAR_HEIGHT, buttons)

    def icon_pixels(self, image):
        """Pixels of the bar's icon square that are not the bar's blue."""
        return sum(1 for x in range(self.left + 2, self.left + 18)
                   for y in range(self.top + 1, self.top + 17)
                   if max(image.pixel(x, y)[:2]) > 100)

    def button_centre(self, from_right):
        """The centre of the bar's button so many from the right (0: close)."""
        right = self.left + self.width - 2
        if from_right == 0:
            return (right - 8, self.top + 9)
        return (right - 16 - 2 - 16 * from_right + 8, self.top + 9)

    def __repr__(self):
        state = "active" if self.active else "inactive"
        return f"{state} bar {self.width} wide at {self.left}, {self.top}, window {self.window}"


def caption_bars(image):
    """The caption bars on the screen: a column of the gradient's left end, 18 pixels high, with
    the frame's button face left of and above it."""
    bars = []
    for colour in (ACTIVE, INACTIVE):
        pattern = bytes(FACE + colour)
        offset = image.rgb.find(pattern)
        while offset >= 0:
            if offset % 3 == 0:
                x, y = (offset // 3 + 1) % image.width, (offset // 3 + 1) // image.width
                if 0 < x and 0 < y < image.height - BAR_HEIGHT and \
                        image.pixel(x, y - 1) == FACE and \
                        all(image.pixel(x, y + i) == colour for i in range(BAR_HEIGHT)):
                    bars.append(Bar(image, x, y, colour == ACTIVE))
            offset = image.rgb.find(pattern, offset + 1)
    return bars


def wait_for_active_bar(session, what, at=None, away_from=None):
    """(image, bar) once the screen shows one active caption bar: at that place if given, or
    anywhere but at that place."""
    found = []

    def shown():
        image = Image(session.screen_pixels())
        active = [bar for bar in caption_bars(image) if bar.active]
        found[:] = [image, active]
        if len(active) != 1:
            return False
        place = (active[0].left, active[0].top)
        return (at is None or place == at) and (away_from is None or place != away_from)

    try:
        session.wait_until(shown, 10, what)
    except Exception:
        print(f"active bars seen: {found[1] if found else None}", file=sys.stderr)
        raise
    return found[0], found[1][0]


def shade_of(image, bar, covered):
    """"active" or "inactive" by the gradient along the bar's top row where no window covers it,
    or None where nothing of it shows."""
    left, top, width, height = covered
    row = [image.pixel(x, bar.top) for x in range(bar.left, bar.left + bar.width)
           if not (left <= x < left + width and top <= bar.top < top + height)]
    if not row:
        return None
    if all(r == g == b for r, g, b in row):
        return "inactive"
    return "active" if all(b > r + 40 for r, g, b in row) else "mixed"


# A title wider than the result box's text and button, so that the box's width is its caption's.
LONG_TITLE = "Wuerfelspielprogramm"


def scenario(session, program, artifacts, started):
    renamed = os.path.join(session.scratch_dir(), LONG_TITLE)
    copy_program(program, renamed)
    app = session.start_program([renamed], name="knobelwix")
    started.append(app)
    image, main = wait_for_active_bar(session, "the main window's caption bar")
    print(f"main window: {main}")
    session.screenshot(os.path.join(artifacts, "e2e-weston-desktop-main.png"))
    check(main.active, "the main window's caption bar is not active")
    check(main.client_size() == CLIENT_AREA,
          f"the main window's client area is {main.client_size()}, not {CLIENT_AREA}")
    check(main.icon_pixels(image) >= 20, "the main window's caption bar shows no icon")
    check(not main.caption_elided(image, buttons=3),
          "the main window's caption bar cuts its caption short")

    # The information box: a bar of its own, active, over the inactive main window.
    time.sleep(0.3)  # the focus settles in the field
    session.key("alt+i")
    image, box = wait_for_active_bar(session, "the information box's caption bar",
                                     away_from=(main.left, main.top))
    shade = shade_of(image, main, box.window)
    print(f"information box: {box}; the main window's bar beside it: {shade}")
    session.screenshot(os.path.join(artifacts, "e2e-weston-desktop-information-box.png"))
    check(shade in ("inactive", None),
          f"the main window's caption bar is {shade} while the box has the focus")
    check(not box.caption_elided(image, buttons=1), "the box's caption bar cuts its caption short")
    session.click(box.button_centre(0))
    wait_for_active_bar(session, "the box to close by its close button, the main window active",
                        at=(main.left, main.top))

    # A drag of the caption bar moves the window through the compositor.
    grip = (main.left + 40, main.top + 9)
    dx = -120 if main.left > 300 else 120
    dy = -80 if main.top > 300 else 80
    session.drag(grip, (grip[0] + dx, grip[1] + dy))
    moved = (main.left + dx, main.top + dy)
    image, main = wait_for_active_bar(session, f"the window to follow the drag by {dx}, {dy}",
                                      at=moved)
    print(f"dragged by {dx}, {dy}: {main}")

    # Maximise fills the screen; the same button restores the window.
    width, height = session.screen_size()
    session.click(main.button_centre(1))
    image, maximised = wait_for_active_bar(session, "the window to maximise to the screen's corner",
                                           at=(FRAME[0], FRAME[0]))
    print(f"maximised: {maximised}")
    session.screenshot(os.path.join(artifacts, "e2e-weston-desktop-maximised.png"))
    check(maximised.window == (0, 0, width, height),
          f"the maximised window is {maximised.window}, not the whole screen")
    session.click(maximised.button_centre(1))
    image, main = wait_for_active_bar(session, "the window to be restored",
                                      away_from=(FRAME[0], FRAME[0]))
    print(f"restored: {main}")
    check(main.client_size() == CLIENT_AREA,
          f"the restored window's client area is {main.client_size()}, not {CLIENT_AREA}")

    session.type_text("12")
    session.key("Return")
    image, box = wait_for_active_bar(session, "the result box's caption bar",
                                     away_from=(main.left, main.top))
    print(f"result box: {box}")
    check(not box.caption_elided(image, buttons=1),
          "the result box's caption bar cuts its caption short")
    session.key("Escape")
    wait_for_active_bar(session, "Escape to close the result box", at=(main.left, main.top))
    session.key("alt+s")
    expect_clean_exit(app, "Alt+S")


def compositor_ends(session, program, artifacts, started):
    app = session.start_program([program], name="knobelwix")
    started.append(app)
    wait_for_active_bar(session, "the main window's caption bar")
    session.end_compositor()
    try:
        app.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("the program still runs 10 s after the compositor ended") from None
    # The program's standard output and error, as the session logged them.
    err = session.output_of(app)
    lines = err.strip().splitlines()
    check(app.returncode == 1, f"exit code {app.returncode} after the compositor ended; standard "
                               f"error:\n{err}")
    check(len(lines) == 1 and "Anzeige" in lines[0] and SOCKET in lines[0],
          f"not one German line naming the display that ended: {err!r}")
    print(f"the compositor ended: {lines[0]}")


SCENARIOS = {"desktop": scenario, "compositor-ends": compositor_ends}


def main(argv):
    given = command_line(argv, __doc__, SCENARIOS)
    if given is None:
        return 2
    program, name, artifacts = given
    if tools_missing(missing_x(False) + missing_weston()):
        return 1
    started = []

    def play(session):
        SCENARIOS[name](session, program, artifacts, started)

    def details(session):
        return ["program output:" + session.output_of(app) for app in started]

    return run_scenario(f"weston-{name}", artifacts, WestonSession, play, details)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
