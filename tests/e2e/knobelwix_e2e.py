#!/usr/bin/env python3
"""Drives the built Knobelwix on its own X display the way a user does.

usage: knobelwix_e2e.py PROGRAM SCENARIO ARTIFACT_DIR

Scenarios:
  no-window-manager
              on a bare X server without a window manager (as in a kiosk session): the window
              takes the keyboard at start; Alt+I opens the information box and Escape closes
              it, Alt+L runs on the 7 typed and Enter closes the result box, the focus comes
              back to the field each time, and Alt+S ends the program with code 0.
  paste       with a count copied by another program together with its line end: "7", a line
              break and "abc" pasted with Ctrl+V, "12" with a line break with Shift+Insert, "3"
              with CR LF from the field's context menu (Shift+F10, then its entry's access
              letter) and "5", a line break and "x" from X's primary selection with the middle
              mouse button each leave the count alone in the field: Enter brings the result
              box, not the error report.
  screen-reader
              with a session bus and accessibility on, read through AT-SPI as a screen reader
              reads them: the result box, the information box and the error report are each an
              alert named by its caption that holds its whole text, so a reader reads the text
              when the box opens; when it closes, the reader hears of the field's focus before
              any change of its selection, and its text attributes come as one run, so that
              the selection is announced once and whole.
  screen-reader-96, screen-reader-120, screen-reader-144, screen-reader-192
              on a screen of that density, read through AT-SPI: the main window, the result
              box, the error report and the information box each stand where they show on the
              screen, in its pixels (a magnifier or mouse review goes there), and so does every
              control that shows in them, within its window; the heading, the group box and the
              field where the layout puts them, scaled as the window is; so too the field's
              context menu with its entries.
  late-screen-reader, late-screen-reader-new-bus
              a screen reader that starts after the program finds it without a restart: with
              the accessibility bus running and off when the program starts, as on a desktop
              without a reader, or with none running until the reader starts it; the reader,
              once it has said so on the bus (ScreenReaderEnabled), finds the main window
              through AT-SPI.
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
              its frame's top line, the window maximises through the window manager to fill the
              work area and restores, and a drag of its corner changes nothing. Screenshots of the steps go to
              ARTIFACT_DIR, the positions measured to the output.
  window-manager-openbox, window-manager-xfwm4, window-manager-metacity, window-manager-kwin
              under that window manager: the window, the result box and the error report each
              stand centred with their frames from the moment they show, without a jump where
              the window manager tells the frame before mapping; KWin tells it only once it has
              framed the window, and there the main window may move once to the middle, but a
              box, framed like it, does not; maximised, the window fills the work area with its
              frame and keeps its controls where they were, and restored it has its size
              again; a drag of its corner changes nothing; Alt+S ends the program with code 0.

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

from driver import BOX, MAIN_TITLE, Driver, check, expect_clean_exit  # noqa: E402
from pixels import Image, caption_is_elided, differs, is_ink  # noqa: E402
from scenario import Failure, command_line, run_scenario, tools_missing  # noqa: E402
from session import copy_program  # noqa: E402
from xsession import SessionError, XSession, missing_tools  # noqa: E402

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


def visible_windows(driver):
    """Every visible window of the program, a menu's too, which has no title."""
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(driver.app.pid)],
                          env=driver.session.env, capture_output=True, timeout=10)
    return [int(word) for word in done.stdout.split()]


def other_window(driver, what):
    """The first visible window of the program besides its main window, once one shows."""
    session = driver.session
    found = []

    def shown():
        found[:] = [w for w in visible_windows(driver) if w != driver.main]
        return bool(found)

    session.wait_until(shown, 10, what)
    return found[0]


def own_selection(session, selection, text):
    """Makes xclip, another program, the owner of the X selection with that text."""
    path = os.path.join(session.scratch_dir(), f"{selection}.txt")
    with open(path, "w", newline="") as file:
        file.write(text)
    session.start(["xclip", "-quiet", "-selection", selection, path], name="xclip")
    session.wait_until(
        lambda: subprocess.run(["xclip", "-o", "-selection", selection], env=session.env,
                               capture_output=True, timeout=10).stdout == text.encode(),
        10, f"xclip to own the {selection} selection")


def field_centre(session, main):
    left, top = session.geometry(main)[:2]
    return (left + GROUP_BOX[0] + EDIT[0] + EDIT[2] // 2,
            top + GROUP_BOX[1] + EDIT[1] + EDIT[3] // 2)


def give_key_a_keycode(session, keysym):
    """Puts the keysym on a keycode of the display's keymap that has none. xdotool lends a keysym
    the keymap lacks (the US keymap has no umlauts) a keycode for each press and takes it back
    at once, and a program that reads the keymap only after that sees another key."""
    for line in session.run(["xmodmap", "-pke"]).splitlines():
        number, _, symbols = line.removeprefix("keycode").partition("=")
        if not symbols.strip():
            session.run(["xmodmap", "-e", f"keycode {number.strip()} = {keysym}"])
            return
    raise Failure(f"the display's keymap has no free keycode for {keysym}")


def paste(driver):
    session = driver.session
    # The paste entry of the context menu has the access letter ü.
    give_key_a_keycode(session, "udiaeresis")

    def middle_click():
        x, y = field_centre(session, driver.main)
        session.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "2"])

    for selection, text, how, act in (
            ("clipboard", "7\nabc", "Ctrl+V", lambda: session.key("ctrl+v")),
            ("clipboard", "12\n", "Shift+Insert", lambda: session.key("shift+Insert")),
            ("clipboard", "3\r\n", "the context menu",
             lambda: (session.key("shift+F10"),
                      other_window(driver, "Shift+F10 to open the context menu"),
                      session.key("udiaeresis"))),
            ("primary", "5\nx", "the middle mouse button", middle_click)):
        session.key("ctrl+a", "BackSpace")
        own_selection(session, selection, text)
        act()
        session.key("Return")
        box = driver.expect_result_box(f"{text!r} pasted by {how}, then Enter")
        driver.close_box(box, "Return", f"the result box after {how}")
    driver.quit_with_alt_f4()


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


A11Y_BUS = ["--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"]


def screen_reader_enabled(session):
    reply = session.run(["dbus-send", *A11Y_BUS, "org.freedesktop.DBus.Properties.Get",
                         "string:org.a11y.Status", "string:ScreenReaderEnabled"])
    return "boolean true" in reply


def read_extents(session, python, title, what):
    """The window of that caption as AT-SPI places it, once it shows, with its controls."""
    found = []
    seen = []

    def shown():
        seen[:] = reader(session, python, ["extents", "Knobelwix"])["windows"] or []
        found[:] = [w for w in seen if w["name"] == title]
        return bool(found)

    try:
        session.wait_until(shown, 10, f"{what} to show to a screen reader")
    except SessionError as error:
        raise Failure(f"{error}; it sees {[(w['role'], w['name']) for w in seen]}") from None
    return found[0]


def check_near(actual, expected, slack, what):
    check(all(abs(a - e) <= slack for a, e in zip(actual, expected)),
          f"{what}: AT-SPI puts it at {actual[0]},{actual[1]} {actual[2]} x {actual[3]}, where "
          f"it shows at {expected[0]},{expected[1]} {expected[2]} x {expected[3]}")


def check_controls_within(window, what):
    left, top, width, height = window["extents"]
    for control in window["controls"]:
        x, y, w, h = control["extents"]
        check(w > 0 and h > 0 and x >= left - 1 and y >= top - 1 and
              x + w <= left + width + 1 and y + h <= top + height + 1,
              f"{what}: AT-SPI puts the {control['role']} {control['name']!r} at {x},{y} "
              f"{w} x {h}, outside its window at {left},{top} {width} x {height}")


def screen_reader_extents(driver, python):
    session = driver.session
    main = session.geometry(driver.main)
    scale = main[2] / CLIENT[0]
    read = read_extents(session, python, MAIN_TITLE, "the main window")
    print(f"{session.dpi} dpi: the main window shows at {main}; AT-SPI: {read['extents']}")
    check_near(read["extents"], main, 1, "the main window")
    check_controls_within(read, "the main window")
    for role, name, layout in (("label", MAIN_TITLE, HEADING),
                               ("panel", "Was mache ich?", GROUP_BOX),
                               ("text", "Anzahl:", (GROUP_BOX[0] + EDIT[0],
                                                    GROUP_BOX[1] + EDIT[1], *EDIT[2:]))):
        control = next((c for c in read["controls"] if c["role"] == role and c["name"] == name),
                       None)
        check(control is not None, f"AT-SPI shows no {role} {name!r}: {read['controls']}")
        expected = (main[0] + round(layout[0] * scale), main[1] + round(layout[1] * scale),
                    round(layout[2] * scale), round(layout[3] * scale))
        check_near(control["extents"], expected, 2, f"the {role} {name!r}")

    # A reader meets the context menu as it shows: a popup is no window of the application's.
    heard = reader(session, python, ["events", "Knobelwix", "xdotool", "key", "shift+F10"])
    menu = other_window(driver, "Shift+F10 to open the field's context menu")
    shown = session.geometry(menu)
    menus = [e for e in heard["events"] if e["type"] == "object:state-changed:showing"
             and e["role"] == "popup menu" and e["detail1"] == 1]
    check(menus, f"a reader hears of no context menu showing: {heard['events']}")
    read = menus[-1]
    print(f"the context menu shows at {shown}; AT-SPI: {read['extents']}")
    check_near(read["extents"], shown, 1, "the context menu")
    check(any(c["name"] == "Einf\u00fcgen" for c in read["controls"]),
          f"the context menu has no entry Einf\u00fcgen for a reader: {read['controls']}")
    check_controls_within(read, "the context menu")
    session.key("Escape")
    session.wait_until(lambda: menu not in visible_windows(driver), 10,
                       "Escape to close the context menu")

    for typed, keys, title, what in (("1", "Return", "Knobelwix", "the result box"),
                                     ("x", "Return", "Knobelwix", "the error report"),
                                     ("", "alt+i", "Informationen", "the information box")):
        if typed:
            session.key("ctrl+a")
            session.type_text(typed)
        session.key(keys)
        box = driver.expect_box(what, f"^{title}$")
        shown = session.geometry(box)
        read = read_extents(session, python, title, what)
        print(f"{what} shows at {shown}; AT-SPI: {read['extents']}")
        check_near(read["extents"], shown, 1, what)
        check_controls_within(read, what)
        driver.close_box(box, "Escape", what, f"^{title}$")
    driver.quit_with_alt_f4()


def late_screen_reader(session, program, python, bus_first):
    session.start_session_bus()
    if bus_first:
        # As on a desktop: the accessibility bus runs from the start, no reader on.
        session.run(["dbus-send", *A11Y_BUS, "org.a11y.Bus.GetAddress"])
        check(not screen_reader_enabled(session),
              "the bus says a screen reader runs before one has started")
    driver = Driver(session, program)
    driver.wait_for_main_window()
    # The reader starts: it reaches the accessibility bus (which starts it where none ran yet),
    # says that it runs, as Orca does, and looks for the program.
    read_aloud(session, python)
    session.run(["dbus-send", *A11Y_BUS, "org.freedesktop.DBus.Properties.Set",
                 "string:org.a11y.Status", "string:ScreenReaderEnabled", "variant:boolean:true"])
    session.wait_until(
        lambda: any(w["role"] == "frame" and w["name"] == MAIN_TITLE and w["showing"]
                    for w in read_aloud(session, python) or []),
        10, "a screen reader started after the program to find its main window")
    print("the reader found the main window")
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
    area = session.work_area()
    session.run(["wmctrl", "-i", "-r", hex(window), "-b", "add,maximized_vert,maximized_horz"])
    try:
        session.wait_until(lambda: session.frame_geometry(window) == area, 10,
                           f"the maximised window to fill the work area {area}")
    finally:
        grown = session.frame_geometry(window)
        figures.note(f"maximised: frame {grown[2]} x {grown[3]} at {grown[0]}, {grown[1]} "
                     f"(work area {area[2]} x {area[3]} at {area[0]}, {area[1]})")
    time.sleep(0.5)
    image = settled_image(session, window)
    session.screenshot(os.path.join(artifacts, f"{name}-maximised.png"))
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
    copy_program(program, demo)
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


# How long a window is watched after it shows for a late move.
SETTLING_SECONDS = 1.0


def check_shown_in_place(session, window, what, figures, may_move_once):
    """The window stands centred with its frame, and stood there since it showed (or, where
    may_move_once, moved there at most once)."""
    time.sleep(SETTLING_SECONDS)
    check_centred(session, window, what, figures, 0)
    seen = session.frame_positions_shown(window)
    figures.note(f"{what}: frame positions while shown: {seen}")
    check(len(seen) <= (2 if may_move_once else 1),
          f"{what}: the window jumped while it showed, through {seen}")


def window_manager(driver, artifacts, name):
    session = driver.session
    figures = Figures()
    main = driver.main
    size = session.geometry(main)[2:]
    # A window manager that tells the frame only once it has framed the window leaves the main
    # window, the first one framed, nothing to know it by before.
    told_in_time = session.window_manager_supports("_NET_REQUEST_FRAME_EXTENTS")
    figures.note(f"{session.window_manager}: tells the frame before mapping: {told_in_time}")
    check_shown_in_place(session, main, "main window", figures, not told_in_time)
    session.screenshot(os.path.join(artifacts, f"{name}-main.png"))

    session.type_text("1")
    session.key("Return")
    box = driver.expect_result_box("the result box")
    check_shown_in_place(session, box, "result box", figures, False)
    driver.close_box(box, "Return", "the result box")
    session.key("BackSpace", "Return")
    box = driver.expect_error_box("the error report")
    check_shown_in_place(session, box, "error report", figures, False)
    session.screenshot(os.path.join(artifacts, f"{name}-error-report.png"))
    driver.close_box(box, "Return", "the error report")

    check_maximise_and_restore(session, main, size, size[0] / CLIENT[0], figures, artifacts,
                               name)
    check_corner_drag(session, main, size, figures)
    # Not Alt+F4, which each window manager binds in its own way, or not at all without its
    # desktop's services.
    session.key("alt+s")
    expect_clean_exit(driver.app, "Alt+S")
    print("\n".join(figures.lines))


WINDOW_MANAGERS = ("openbox", "xfwm4", "metacity", "kwin")
SCENARIOS = {"no-window-manager": no_window_manager, "screen-reader": screen_reader,
             "paste": paste, "late-screen-reader": late_screen_reader,
             "late-screen-reader-new-bus": late_screen_reader, "two-monitors": two_monitors,
             "window-96": window, "window-120": window,
             **{f"window-manager-{wm}": window_manager for wm in WINDOW_MANAGERS}}
DENSITIES = {"window-120": 120}
LATE_SCREEN_READER = ("late-screen-reader", "late-screen-reader-new-bus")
SCREEN_READER_DENSITIES = {f"screen-reader-{dpi}": dpi for dpi in (96, 120, 144, 192)}
SCENARIOS.update({name: screen_reader_extents for name in SCREEN_READER_DENSITIES})
DENSITIES.update(SCREEN_READER_DENSITIES)


def main(argv):
    given = command_line(argv, __doc__, SCENARIOS)
    if given is None:
        return 2
    program, scenario, artifacts = given
    wm = scenario.removeprefix("window-manager-") if scenario.startswith("window-manager-") \
        else "openbox" if scenario != "no-window-manager" else False
    if tools_missing(missing_tools(wm)):
        return 1
    python = None
    reading = ("screen-reader", *LATE_SCREEN_READER, *SCREEN_READER_DENSITIES)
    if scenario in reading:
        python = atspi_python()
        if tools_missing([] if python else ["python3-gi with gir1.2-atspi-2.0"]) or tools_missing(
                [tool for tool in ("dbus-daemon", "dbus-send") if shutil.which(tool) is None]):
            return 1
    drivers = []

    def play(session):
        if scenario in LATE_SCREEN_READER:
            late_screen_reader(session, program, python, scenario == "late-screen-reader")
            return
        if scenario in ("window-96", "window-120"):
            check_icon_name(session, program)
        if scenario.startswith("window-manager-"):
            session.watch_frames()
        if scenario == "screen-reader" or scenario in SCREEN_READER_DENSITIES:
            # As with a screen reader running: a session bus with the accessibility bus on it.
            session.start_session_bus()
        driver = Driver(session, program)
        drivers.append(driver)
        driver.wait_for_main_window()
        if scenario.startswith("window"):
            SCENARIOS[scenario](driver, artifacts, f"e2e-{scenario}")
        elif scenario == "screen-reader" or scenario in SCREEN_READER_DENSITIES:
            SCENARIOS[scenario](driver, python)
        else:
            SCENARIOS[scenario](driver)

    def details(session):
        return ["program output:" + session.output_of(driver.app) for driver in drivers]

    return run_scenario(scenario, artifacts,
                        lambda: XSession(screen=SCREENS.get(scenario, "1024x768x24"),
                                         dpi=DENSITIES.get(scenario, 96),
                                         window_manager=wm,
                                         monitors=MONITORS.get(scenario, ())),
                        play, details)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
