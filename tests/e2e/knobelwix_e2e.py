#!/usr/bin/env python3
"""Drives the built Knobelwix on its own X display the way a user does.

usage: knobelwix_e2e.py PROGRAM SCENARIO ARTIFACT_DIR

Scenarios:
  no-window-manager
              on a bare X server without a window manager (as in a kiosk session): the window
              takes the keyboard at start; Alt+I opens the information box and Escape closes
              it, Alt+L runs on the 7 typed and Enter closes the result box, the focus comes
              back to the field each time, and Alt+S ends the program with code 0.
  screen-reader
              with a session bus and accessibility on, read through AT-SPI as a screen reader
              reads them: the result box, the information box and the error report are each an
              alert named by its caption that holds its whole text, so a reader reads the text
              when the box opens; when it closes, the reader hears of the field's focus before
              any change of its selection, and its text attributes come as one run, so that
              the selection is announced once and whole.
  two-monitors
              on a screen of two monitors side by side, the right one primary: the window opens
              centred on the right one and so does the result box; once the window stands on
              the left one, the information box opens centred there.
  window-96, window-120
              on a screen of 96 or 120 dpi: started as DEMO.EXE, the window list's name of the
              window is Demo and its caption Knobelwix (V0.9), and its _NET_WM_ICON holds the
              16-colour 32 x 32 image and the full-colour 16, 48 and 64; started as itself, the
              window and its boxes stand centred with their frames, each box shows its caption whole, the
              label "Anzahl:" keeps its distance from the field, the group box's caption sits on
              its frame's top line, the window maximises and restores through the window manager
              and a drag of its corner changes nothing. Screenshots of the steps go to
              ARTIFACT_DIR, the positions measured to the output.

Keys are real key events (XTEST) sent to whichever window has the focus, and boxes are found by
their title, the application title "Knobelwix". On failure the screen goes to
ARTIFACT_DIR/e2e-SCENARIO-failure.png.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "drive"))

from driver import BOX, Driver, check, expect_clean_exit  # noqa: E402
from pixels import Image, caption_is_elided, differs, is_ink  # noqa: E402
from scenario import command_line, run_scenario, tools_missing  # noqa: E402
from xsession import XSession, missing_tools  # noqa: E402

def no_window_manager(driver):
    session = driver.session
    session.type_text("7")
    for keys, title, closing in (("alt+i", "^Informationen$", "Escape"),
                                 ("alt+l", BOX, "Return")):
        session.key(keys)
        box = session.wait_for_window(title, driver.app, timeout=10)
        session.wait_until(lambda: session.focused_window() == box, 10,
                           f"the box that {keys} opened to take the keyboard")
        session.key(closing)
        session.wait_until(lambda: box not in session.visible_windows(title, driver.app), 10,
                           f"{closing} to close the box that {keys} opened")
        driver.wait_for_focus_on_main(f"the focus to come back after the box of {keys}")
    session.key("alt+s")
    expect_clean_exit(driver.app, "Alt+S")


HERE = os.path.dirname(os.path.abspath(__file__))
INFORMATION_LINES = ["Knobelwix (V0.9)",
                     'Kleines "Knobelwix-Programm" zur Frage: Was mache ich?']


def atspi_python():
    """A Python that has Debian's GObject bindings of AT-SPI: this one, or the system's."""
    for candidate in (sys.executable, "/usr/bin/python3"):
        probe = subprocess.run([candidate, "-c", "import gi; gi.require_version('Atspi', '2.0')"],
                               capture_output=True)
        if probe.returncode == 0:
            return candidate
    return None


def read_aloud(session, python):
    """The program's windows as AT-SPI shows them (atspi_reader.py), or None while it has none."""
    return reader(session, python, ["windows", "Knobelwix"])["windows"]


def reader(session, python, arguments):
    done = subprocess.run([python, os.path.join(HERE, "atspi_reader.py"), *arguments],
                          env=session.env, capture_output=True, timeout=30)
    check(done.returncode == 0, "the AT-SPI reader failed: " + done.stderr.decode(errors="replace"))
    return json.loads(done.stdout)


def check_field_on_return(events, what):
    """After a box closed: a reader hears of the field's focus before any change of its
    selection, and of at most one change, so that it announces the selection once."""
    field = [e for e in events if e["role"] == "text"]
    focused = [i for i, e in enumerate(field)
               if e["type"] == "object:state-changed:focused" and e["detail1"] == 1]
    selections = [i for i, e in enumerate(field) if e["type"] == "object:text-selection-changed"]
    check(focused, f"after {what} closed a reader hears nothing of the field's focus: {field}")
    check(len(selections) <= 1 and all(i > focused[0] for i in selections),
          f"after {what} closed the field's selection changes before a reader hears of its "
          f"focus, so it announces the selection twice: {field}")


def read_box(session, python, caption, what):
    """The box of that caption as a reader meets it once it shows."""
    found = []

    def shown():
        windows = read_aloud(session, python) or []
        found[:] = [w for w in windows if w["name"] == caption and w["showing"]
                    and w["role"] != "frame"]
        return bool(found)

    session.wait_until(shown, 10, f"{what} to show to a screen reader")
    return found[0]


def screen_reader(driver, python):
    session = driver.session
    for what, typed, keys, caption, text in (
            ("the result box", "5", "Return", "Knobelwix", ["..."]),
            ("the information box", "", "alt+i", "Informationen", INFORMATION_LINES),
            ("the error report", "x", "Return", "Knobelwix",
             ["'x' ist kein g\u00fcltiger Integerwert."])):
        if typed:
            session.key("ctrl+a")
            session.type_text(typed)
        session.key(keys)
        title = f"^{caption}$"
        box = driver.expect_box(what, title)
        read = read_box(session, python, caption, what)
        print(f"{what} read as {read['role']} {read['name']!r}: {read['labels']}")
        check(read["role"] == "alert",
              f"{what} is read as a {read['role']}, whose text a reader does not read out; "
              "an alert's it does")
        spoken = "\n".join(read["labels"] + [read["description"]])
        for line in text:
            check(line in spoken, f"{what}: a reader finds no {line!r} in it, only {spoken!r}")
        heard = reader(session, python, ["events", "Knobelwix", "xdotool", "key", "Escape"])
        session.wait_until(lambda: box not in session.visible_windows(title, driver.app), 10,
                           f"Escape to close {what}")
        check_field_on_return(heard["events"], what)
        main_window = next(w for w in read_aloud(session, python) if w["role"] == "frame")
        field = main_window["fields"][0]
        check(field["run"] == [0, len(field["text"])],
              f"the field {field['text']!r} gives a reader a run of attributes over "
              f"{field['run']}, not its whole text, and the reader reads the line wrongly")
    driver.quit_with_alt_f4()


LEFT_MONITOR = (0, 0, 1024, 768)
RIGHT_MONITOR = (1024, 0, 1024, 768)
MONITORS = {"two-monitors": [("left", LEFT_MONITOR, False), ("right", RIGHT_MONITOR, True)]}
SCREENS = {"two-monitors": "2048x768x24"}


def two_monitors(driver):
    session = driver.session
    figures = Figures()
    check_centred(session, driver.main, "main window on the primary monitor", figures, 0,
                  RIGHT_MONITOR)
    session.type_text("1")
    session.key("Return")
    box = driver.expect_result_box("the result box")
    check_centred(session, box, "result box", figures, 0, RIGHT_MONITOR)
    driver.close_box(box, "Return", "the result box")

    session.run(["xdotool", "windowmove", str(driver.main), "100", "100"])
    session.wait_until(lambda: session.geometry(driver.main)[0] < 1024, 10,
                       "the window to move to the left monitor")
    session.key("alt+i")
    title = "^Informationen$"
    box = driver.expect_box("the information box", title)
    session.settled_pixels(box)
    check_centred(session, box, "information box over the window on the left monitor", figures,
                  0, LEFT_MONITOR)
    driver.close_box(box, "Escape", "the information box", title)
    driver.quit_with_alt_f4()
    print("\n".join(figures.lines))


# The stored layout, in pixels at 96 dpi, of what the window test looks at.
CLIENT = (266, 231)
HEADING = (8, 8, 249, 49)
GROUP_BOX = (8, 82, 249, 84)
LABEL = (15, 41, 43, 16)  # within the group box
EDIT = (65, 39, 49, 21)  # within the group box
BOTTOM_BUTTONS = (8, 194, 199, 28)
LABEL_GAP = 5


class Figures:
    """What the window test measured, printed at the end for the record."""

    def __init__(self):
        self.lines = []

    def note(self, text):
        self.lines.append(text)


def settled_image(session, window):
    session.settled_pixels(window)
    return Image(session.window_pixels(window))


def check_centred(session, window, what, figures, slack, area=None):
    """The window's frame stands centred on area (left, top, width, height), the whole screen
    unless given."""
    left, top, width, height = session.frame_geometry(window)
    area_left, area_top, screen_width, screen_height = area or (0, 0, *session.screen_size())
    want_left = area_left + max(0, (screen_width - width) // 2)
    want_top = area_top + max(0, (screen_height - height) // 2)
    figures.note(f"{what}: frame {width} x {height} at {left}, {top} "
                 f"(centred: {want_left}, {want_top}), frame extents "
                 f"{session.frame_extents(window)}")
    check(abs(left - want_left) <= slack and abs(top - want_top) <= slack,
          f"{what}: the frame {width} x {height} stands at {left}, {top}, "
          f"not centred at {want_left}, {want_top}")


def check_caption_whole(session, window, what, figures):
    time.sleep(0.3)  # the window manager draws the title bar in its own time
    frame = session.frame_geometry(window)
    title_height = session.frame_extents(window)[2]
    elided = caption_is_elided(Image(session.screen_pixels()), frame, title_height)
    figures.note(f"{what}: {frame[2]} pixels wide with its frame, caption "
                 f"{'cut short' if elided else 'whole'}")
    check(not elided, f"{what}: the window manager cuts the caption short in a frame "
                      f"{frame[2]} pixels wide")


def scaled(value, scale):
    return int(round(value * scale))


def check_label_gap(image, scale, figures):
    box_left, box_top = GROUP_BOX[0], GROUP_BOX[1]
    left = scaled(box_left + LABEL[0], scale)
    edit_left = scaled(box_left + EDIT[0], scale)
    rows = range(scaled(box_top + LABEL[1], scale), scaled(box_top + LABEL[1] + LABEL[3], scale))
    inked = [x for x in range(left, edit_left - 1)
             if any(is_ink(image.pixel(x, y)) for y in rows)]
    check(inked, "no ink of the label Anzahl: where the layout puts it")
    background = image.pixel(2, 2)
    middle = scaled(box_top + EDIT[1] + EDIT[3] // 2, scale)
    edit = next(x for x in range(inked[-1] + 1, image.width)
                if differs(image.pixel(x, middle), background))
    gap = edit - inked[-1] - 1
    figures.note(f"label: ink {inked[0]} to {inked[-1]}, field's frame at {edit}: "
                 f"gap {gap} pixels")
    check(gap >= LABEL_GAP, f"the label's ink ends {gap} pixels before the field, "
                            f"not at least {LABEL_GAP}")


def check_group_box_caption(image, scale, figures):
    left, top, width, height = (scaled(v, scale) for v in GROUP_BOX)
    background = image.pixel(2, 2)

    def frame_pixel(x, y):
        colour = image.pixel(x, y)
        return differs(colour, background) and not is_ink(colour)

    # The top line is the first row whose right part, past any caption, is frame all along.
    right_part = range(left + width // 2, left + width - 4)
    line = next((y for y in range(top, top + height // 2)
                 if all(frame_pixel(x, y) for x in right_part)), None)
    check(line is not None, "no top line of the group box's frame")
    caption_rows = [y for y in range(top, line + scaled(12, scale))
                    if any(is_ink(image.pixel(x, y)) for x in range(left, left + width // 2))]
    caption_columns = [x for x in range(left, left + width // 2)
                       if any(is_ink(image.pixel(x, y)) for y in caption_rows)]
    check(caption_rows, "no caption on the group box")
    edge = [y for y in range(line, top + height - 2) if frame_pixel(left, y)]
    line_colour = image.pixel(left + width - 10, line)
    across_caption = [x for x in range(caption_columns[0], caption_columns[-1] + 1)
                      if image.pixel(x, line) == line_colour]
    figures.note(f"group box at {left}, {top}: top line at row {line}, caption rows "
                 f"{caption_rows[0]} to {caption_rows[-1]}, columns {caption_columns[0]} to "
                 f"{caption_columns[-1]}, left edge {len(edge)} of {top + height - 2 - line} rows")
    check(line - top <= scaled(10, scale),
          f"the frame's top line is {line - top} pixels below the box's top, not on its caption")
    check(caption_rows[0] < line < caption_rows[-1],
          f"the caption (rows {caption_rows[0]} to {caption_rows[-1]}) does not sit on the "
          f"top line at row {line}")
    check(len(across_caption) < 0.1 * (caption_columns[-1] - caption_columns[0]),
          "the top line runs through the caption instead of stopping for it")
    check(caption_columns[0] - left <= scaled(16, scale), "the caption does not start near the left")
    check(len(edge) >= 0.9 * (top + height - 2 - line),
          f"the frame's left edge does not run down column {left} where the box starts")


def client_regions(image, scale):
    return [image.block(*(scaled(v, scale) for v in region))
            for region in (HEADING, BOTTOM_BUTTONS)]


def check_maximise_and_restore(session, window, size, scale, figures, artifacts, name):
    before = client_regions(settled_image(session, window), scale)
    session.run(["wmctrl", "-i", "-r", hex(window), "-b", "add,maximized_vert,maximized_horz"])
    session.wait_until(lambda: session.geometry(window)[2] > size[0], 10,
                       "the window manager to maximise the window")
    time.sleep(0.5)
    grown = session.geometry(window)
    image = settled_image(session, window)
    session.screenshot(os.path.join(artifacts, f"{name}-maximised.png"))
    figures.note(f"maximised: client {grown[2]} x {grown[3]} at {grown[0]}, {grown[1]}")
    check(client_regions(image, scale) == before,
          "maximised, the controls no longer stand where they stood")
    background = image.pixel(2, 2)
    corner = [image.pixel(x, y) for x in range(image.width - 20, image.width)
              for y in range(image.height - 20, image.height)]
    check(all(colour == background for colour in corner),
          "maximised, the client area does not show the button face beyond the controls")
    session.run(["wmctrl", "-i", "-r", hex(window), "-b", "remove,maximized_vert,maximized_horz"])
    session.wait_until(lambda: session.geometry(window)[2:] == size, 10,
                       f"the window to come back to {size[0]} x {size[1]}")
    figures.note(f"restored: client {size[0]} x {size[1]}")


def check_corner_drag(session, window, size, figures):
    left, top, width, height = session.frame_geometry(window)
    corner = (left + width - 2, top + height - 2)
    session.drag(corner, (corner[0] + 80, corner[1] + 60))
    time.sleep(0.5)
    after = session.geometry(window)[2:]
    figures.note(f"drag of the corner from {corner} by 80, 60: client {after[0]} x {after[1]}")
    check(after == size, f"a drag of the frame's corner made the window {after[0]} x {after[1]}")


def check_icon_name(session, program):
    demo = os.path.join(session.scratch_dir(), "DEMO.EXE")
    shutil.copy(program, demo)
    driver = Driver(session, demo)
    driver.wait_for_main_window()
    for name in ("WM_ICON_NAME", "_NET_WM_ICON_NAME"):
        value = session.window_property(driver.main, name)
        check(value == '"Demo"', f"started as DEMO.EXE, the window's {name} is {value!r}")
    for name in ("WM_NAME", "_NET_WM_NAME"):
        value = session.window_property(driver.main, name)
        check(value == '"Knobelwix (V0.9)"', f"the window's {name} is {value!r}")
    # A taskbar draws the size nearest to its own from these: the full-colour ones show the
    # menu's art, the 16-colour 32 x 32 the program's own icon.
    icons = session.run(["xprop", "-id", str(driver.main), "-notype", "_NET_WM_ICON"])
    sizes = sorted({int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", icons) if w == h})
    # Qt scales them by the screen's density: four sizes, at 96 dpi these.
    check(sizes == [16, 32, 48, 64] if session.dpi == 96 else len(sizes) == 4,
          f"at {session.dpi} dpi the window's _NET_WM_ICON has the sizes {sizes}")
    driver.quit_with_alt_f4()


def window(driver, artifacts, name):
    session = driver.session
    figures = Figures()
    slack = 0 if session.dpi == 96 else 1  # positions are rounded to the scaled pixel grid
    main = driver.main
    size = session.geometry(main)[2:]
    scale = size[0] / CLIENT[0]
    figures.note(f"{session.dpi} dpi: client {size[0]} x {size[1]}")
    session.screenshot(os.path.join(artifacts, f"{name}-main.png"))
    check_centred(session, main, "main window", figures, slack)
    image = settled_image(session, main)
    check_label_gap(image, scale, figures)
    check_group_box_caption(image, scale, figures)

    session.type_text("1")
    session.key("Return")
    box = driver.expect_result_box("the result box")
    check_centred(session, box, "result box", figures, slack)
    check_caption_whole(session, box, "result box", figures)
    session.screenshot(os.path.join(artifacts, f"{name}-result-box.png"))
    driver.close_box(box, "Return", "the result box")
    session.key("BackSpace", "Return")
    box = driver.expect_error_box("the error report")
    check_centred(session, box, "error report", figures, slack)
    check_caption_whole(session, box, "error report", figures)
    driver.close_box(box, "Return", "the error report")

    check_maximise_and_restore(session, main, size, scale, figures, artifacts, name)
    check_corner_drag(session, main, size, figures)
    driver.quit_with_alt_f4()
    print("\n".join(figures.lines))


SCENARIOS = {"no-window-manager": no_window_manager, "screen-reader": screen_reader,
             "two-monitors": two_monitors,
             "window-96": window, "window-120": window}
DENSITIES = {"window-120": 120}


def main(argv):
    given = command_line(argv, __doc__, SCENARIOS)
    if given is None:
        return 2
    program, scenario, artifacts = given
    if tools_missing(missing_tools()):
        return 1
    python = None
    if scenario == "screen-reader":
        python = atspi_python()
        if tools_missing([] if python else ["python3-gi with gir1.2-atspi-2.0"]) or tools_missing(
                [tool for tool in ("dbus-daemon",) if shutil.which(tool) is None]):
            return 1
    drivers = []

    def play(session):
        if scenario.startswith("window"):
            check_icon_name(session, program)
        if scenario == "screen-reader":
            # As with a screen reader running: a session bus, and accessibility asked for.
            session.start_session_bus()
            session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        driver = Driver(session, program)
        drivers.append(driver)
        driver.wait_for_main_window()
        if scenario.startswith("window"):
            SCENARIOS[scenario](driver, artifacts, f"e2e-{scenario}")
        elif scenario == "screen-reader":
            SCENARIOS[scenario](driver, python)
        else:
            SCENARIOS[scenario](driver)

    def details(session):
        return ["program output:" + session.output_of(driver.app) for driver in drivers]

    return run_scenario(scenario, artifacts,
                        lambda: XSession(screen=SCREENS.get(scenario, "1024x768x24"),
                                         dpi=DENSITIES.get(scenario, 96),
                                         window_manager=scenario != "no-window-manager",
                                         monitors=MONITORS.get(scenario, ())),
                        play, details)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
