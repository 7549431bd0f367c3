#!/usr/bin/env python3
"""Drives Knobelwix.exe under Wine on its own X display the way a user does.

usage: knobelwix_wine_e2e.py PROGRAM PROBE PREFIX POOL_SIZE ARTIFACT_DIR SCENARIO
       knobelwix_wine_e2e.py PROGRAM PROBE PREFIX POOL_SIZE ARTIFACT_DIR prefix [BUILD_PREFIX]

PROGRAM is Knobelwix.exe, PROBE window_probe.exe, PREFIX the first of the test run's POOL_SIZE
Wine prefixes (scenario "prefix" makes them once, as copies of BUILD_PREFIX where that is made;
each of the others takes one that no other scenario uses, so that as many run at a time as there
are prefixes). Keys are real key events
(XTEST) sent to the window that has the focus; what the windows are made of is read on the
Windows side by the probe. On failure the screen goes to
ARTIFACT_DIR/e2e-wine-SCENARIO-failure.png.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import wine_session as ws  # noqa: E402
from pixels import Image, caption_is_elided  # noqa: E402
from scenario import Failure, check, run_scenario, tools_missing  # noqa: E402
from wine_session import SessionError, WineSession, child, settle  # noqa: E402
from xsession import missing_tools  # noqa: E402

MAIN_CAPTION = "Knobelwix (V0.9)"
CLIENT_96 = (266, 231)
ERROR_TEXT = "'{}' ist kein g\u00fcltiger Integerwert."
WS_MINIMIZEBOX_MAX = ws.WS_MINIMIZEBOX | ws.WS_MAXIMIZEBOX


def centred(window, screen):
    left, top, right, bottom = window["rect"]
    expected_left = max((screen["width"] - (right - left)) // 2, 0)
    expected_top = max((screen["height"] - (bottom - top)) // 2, 0)
    return (left, top) == (expected_left, expected_top)


class Context:
    def __init__(self, prefix, probe, artifacts):
        self.prefix, self.probe, self.artifacts = prefix, probe, artifacts


class Run:
    """One scenario: the session, the program and the helpers that read what it shows."""

    def __init__(self, session, exe):
        self.session = session
        self.exe = exe
        self.process = None

    def start(self, exe=None, show=None):
        """Starts the program (with a start-up show state, through the probe) and waits for
        its two windows: the main form, and the application window once the form shows."""
        if show is None:
            self.process = self.session.start_exe(exe or self.exe)
        else:
            self.process = self.session.start(["wine", self.session.probe_program, "run",
                                               str(show), exe or self.exe])
        self.main = self.session.window("TForm1", self.process)
        self.application = self.session.window("TApplication", self.process)
        return self.main

    def focused(self):
        """The class and text of the control that has the focus on the Windows side."""
        main = self.session.refreshed(self.main)
        for control in main["children"]:
            if control["handle"] == main["focus"]:
                return control["class"], control["text"]
        return None, None

    def wait_focus(self, text, what):
        self.session.wait_until(lambda: self.focused()[1] == text, 10, what)

    def edit(self):
        return child(self.session.refreshed(self.main), "Edit")

    def box(self, window_class="TMessageForm"):
        return self.session.window(window_class, self.process)

    def close_box(self, key, window_class="TMessageForm"):
        self.session.key(key)
        self.session.no_window(window_class)

    def copy_of(self):
        """Ctrl+C in the active box, and what it put on the clipboard."""
        before = self.session.clipboard()
        self.session.key("ctrl+c")
        self.session.wait_until(lambda: self.session.clipboard() != before, 3,
                                "Ctrl+C to put the box's copy on the clipboard")
        return self.session.clipboard()

    def end_with_alt_f4(self):
        self.session.key("alt+F4")
        code = self.session.wait_for_exit(self.process)
        check(code == 0, f"the program ended with code {code}, not 0")


# --- scenarios ------------------------------------------------------------------------------


def scenario_start(run, context):
    """Caption, client size, centring, focus, frame and the application window."""
    main = run.start()
    screen = run.session.screen_info()
    check(main["text"] == MAIN_CAPTION, f"main window caption {main['text']!r}")
    check(tuple(main["client"]) == CLIENT_96, f"client area {main['client']} at 96 dpi")
    check(centred(main, screen), f"window at {main['rect']} is not centred on {screen}")
    style = main["style"]
    check(style & WS_MINIMIZEBOX_MAX == WS_MINIMIZEBOX_MAX and style & ws.WS_SYSMENU,
          "the main window lacks its system menu, minimise or maximise box")
    check(not style & ws.WS_THICKFRAME, "the main window's border resizes")
    run.wait_focus("", "the focus to go to the empty count field")
    check(run.focused()[0] == "Edit", f"focus on {run.focused()}")
    # No length limit of the program's own: Windows' largest.
    check(run.edit()["limit"] >= 0x7FFFFFFE, f"the field is limited to {run.edit()['limit']}")

    application = run.application
    check(main["owner"] == application["handle"], "the main form is not owned by the "
          "application window")
    check(application["text"] == "Knobelwix", f"application window {application['text']!r}")
    check(application["client"] == [0, 0], "the application window shows a client area")
    app_style = application["style"]
    check(app_style & ws.WS_SYSMENU and app_style & ws.WS_MINIMIZEBOX
          and not app_style & (ws.WS_MAXIMIZEBOX | ws.WS_THICKFRAME),
          "the application window's system menu offers sizing or maximising")
    buttons = [c for c in main["children"] if c["class"] == "Button"
               and c["style"] & ws.BS_TYPEMASK == ws.BS_OWNERDRAW]
    check(sorted(b["text"] for b in buttons) == ["&Information", "&Los geht's!",
                                                 "&Schlie\u00dfen"],
          f"bitmap buttons {[b['text'] for b in buttons]}")

    # The taskbar shows the application window's entry, not the form's.
    entry = run.session.x_windows("^Knobelwix$", visible=False)
    form = xwindow_of(run, re.escape(MAIN_CAPTION))
    check_still_centred(run, form, screen)
    check(entry and "SKIP_TASKBAR" not in (x_state(run, entry[0]) or ""),
          "the application window is no taskbar entry")
    check("SKIP_TASKBAR" in (x_state(run, form) or ""), "the main form has a taskbar entry "
          "of its own")
    # The form is in the button-face colour where no control covers it: below the group box.
    width, height, rgb = run.session.window_pixels(form)
    x, y = 4, height - 4
    pixel = list(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3])
    check(pixel == screen["buttonFace"], f"the form's colour {pixel}, not the button face "
          f"{screen['buttonFace']}")
    run.end_with_alt_f4()


def check_still_centred(run, form, screen):
    """The main form is centred also once the window manager has framed it, and the X window
    stands where Windows has it. Windows reports the window shown long before the window
    manager has done the moves that the program asked for on the way; a move carried out late
    that takes the window elsewhere shows only here."""
    run.session.wait_until(
        lambda: run.session.window_property(form, "_NET_FRAME_EXTENTS") is not None, 10,
        "the window manager to frame the main form")
    framed = run.session.refreshed(run.main)
    check(centred(framed, screen), f"framed by the window manager, the window stands at "
          f"{framed['rect']}, not centred on {screen}")
    x_origin = list(run.session.geometry(form)[:2])
    check(x_origin == framed["clientOrigin"], f"the client area stands at {x_origin} on the X "
          f"display, at {framed['clientOrigin']} for Windows")


def x_state(run, window):
    return run.session.window_property(window, "_NET_WM_STATE")


def scenario_result_box(run, context):
    """12 and Enter: the result box as a Windows window: its caption, centred, its one button,
    its styles, owned by the main window, which takes no input while it is open."""
    run.start()
    run.wait_focus("", "the focus in the field")
    run.session.type_text("12")
    run.session.key("Return")
    box = run.box()
    screen = run.session.screen_info()
    check(box["text"] == "Knobelwix", f"result box caption {box['text']!r}")
    check_caption_whole(run, "Knobelwix")
    check(centred(box, screen), f"result box at {box['rect']} is not centred")
    check([c["text"] for c in box["children"]] == ["OK"], f"box controls {box['children']}")
    check(box["style"] & ws.WS_SYSMENU and not box["style"] & WS_MINIMIZEBOX_MAX,
          "the box has a minimise or maximise box, or no close box")
    check(box["owner"] == run.main["handle"], "the box is not owned by the active window")
    check(not run.session.refreshed(run.main)["enabled"], "the main window takes input "
          "while the box is open")
    run.close_box("Escape")
    run.wait_focus("12", "the focus back in the field with its 12")
    check(run.session.refreshed(run.main)["enabled"], "the main window stays disabled")
    run.end_with_alt_f4()


def scenario_error_box(run, context):
    """"" and "abc": the system's error box, its text in its static control, its icon and its
    one button, modal; the loop goes on."""
    run.start()
    run.wait_focus("", "the focus in the field")
    for typed in ("", "abc"):
        if typed:
            run.session.type_text(typed)
        run.session.key("Return")
        box = run.box("#32770")
        check(box["text"] == "Knobelwix", f"error report caption {box['text']!r}")
        texts = [c["text"] for c in box["children"] if c["class"] == "Static" and c["text"]]
        check(texts == [ERROR_TEXT.format(typed)], f"error report text {texts}")
        check(any(c["class"] == "Static" and c["style"] & 0x1F == ws.SS_ICON
                  for c in box["children"]), "the error report has no icon")
        check([c["text"] for c in box["children"] if c["class"] == "Button"] == ["OK"],
              "the error report's buttons")
        check(not run.session.refreshed(run.main)["enabled"], "the main window takes input "
              "while the error report is open")
        run.close_box("Return", "#32770")
        run.wait_focus(typed, "the focus back in the field with its text")
    run.end_with_alt_f4()


def scenario_information_box(run, context):
    """Alt+I: the information box, its caption whole in the frame, its icon at the top left."""
    run.start()
    run.wait_focus("", "the focus in the field")
    run.session.key("alt+i")
    box = run.box()
    check(box["text"] == "Informationen", f"information box caption {box['text']!r}")
    check_caption_whole(run, "Informationen")
    # The information icon stands at the top left: a 32 x 32 square that is not button face.
    width, height, rgb = run.session.window_pixels(xwindow_of(run, "Informationen"))
    face = rgb[0:3]
    corner = [rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
              for y in range(8, 48) for x in range(8, 48)]
    check(sum(pixel != face for pixel in corner) > 200, "no icon at the box's top left")
    run.close_box("Escape")
    run.wait_focus("", "the focus back in the field")
    run.end_with_alt_f4()


def ink_words(columns, gap):
    """The (start, end) columns of each word in a row of ink columns: runs of ink apart by at
    least `gap` blank columns."""
    words = []
    start = last = None
    for x, ink in enumerate(columns):
        if not ink:
            continue
        if start is None:
            start = x
        elif x - last - 1 >= gap:
            words.append((start, last + 1))
            start = x
        last = x
    if start is not None:
        words.append((start, last + 1))
    return words


def check_text_whole(run, title, lines, text_bottom):
    """Each of `lines` (the box's text lines that are not blank, none of them wrapped) shows
    whole in the box: word for word as wide as Windows draws the line unclipped in the message
    font, the last word too. A line cut short at the edge of the room it was measured for ends
    in a narrower word, or lacks words."""
    window = xwindow_of(run, title)
    run.session.settled_pixels(window)
    width, height, rgb = run.session.window_pixels(window)

    def ink(x, y):
        offset = (y * width + x) * 3
        return sum(rgb[offset:offset + 3]) < 3 * 110

    def rows_with_ink(left):
        return [y for y in range(text_bottom) if any(ink(x, y) for x in range(left, width))]

    def bands(rows):
        found = []
        for y in rows:
            if found and y == found[-1][1]:
                found[-1][1] = y + 1
            else:
                found.append([y, y + 1])
        return found

    # The last line stands below the icon: where its ink starts, every line starts.
    last = bands(rows_with_ink(width // 3))[-1]
    text_left = min(x for x in range(width) for y in range(*last) if ink(x, y))
    shown = bands(rows_with_ink(text_left))
    check(len(shown) == len(lines), f"{len(shown)} lines of text in {title!r}, not "
          f"{len(lines)}: rows {shown}")
    for line, (top, bottom) in zip(lines, shown):
        columns, space = run.session.text_ink(line)
        expected = ink_words([c == "1" for c in columns], space)
        got = ink_words([any(ink(x, y) for y in range(top, bottom))
                         for x in range(text_left, width)], space)
        widths = [end - start for start, end in got]
        expected_widths = [end - start for start, end in expected]
        check(len(widths) == len(expected_widths)
              and all(abs(a - b) <= max(2, b * 0.15) for a, b in zip(widths, expected_widths)),
              f"the line {line!r} shows in words {widths} pixels wide, drawn whole "
              f"{expected_widths}: cut short or run together")
        check(text_left + got[-1][1] < width, f"the line {line!r} reaches the box's edge")


def scenario_information_text(run, context):
    """The information box's text shows whole at 96, 120 and 144 pixels per inch, however the
    font's drawing differs from its measure at each."""
    run.session.close()
    for pixels_per_inch in (96, 120, 144):
        with WineSession(context.prefix, context.probe,
                         pixels_per_inch=pixels_per_inch) as session:
            try:
                dense = Run(session, run.exe)
                dense.start()
                dense.wait_focus("", "the focus in the field")
                session.key("alt+i")
                box = dense.box()
                copy = dense.copy_of().split("\r\n")[3:-4]
                button = child(box, "Button", "OK")
                text_bottom = button["rect"][1] - box["clientOrigin"][1]
                check_text_whole(dense, "Informationen", [line for line in copy if line],
                                 text_bottom)
                dense.close_box("Escape")
                dense.end_with_alt_f4()
            except Failure as failure:
                raise Failure(f"at {pixels_per_inch} pixels per inch: {failure}") from None
            finally:
                session._set_density(96)


def xwindow_of(run, title, visible=True):
    """The X window that shows the Windows window of that caption."""
    found = []

    def mapped():
        found[:] = run.session.x_windows("^" + title + "$", visible)
        return bool(found)

    run.session.wait_until(mapped, 10, f"the X window of {title!r}")
    return found[0]


def check_caption_whole(run, title):
    """The window manager shows the box's caption whole beside its buttons, not cut short."""
    xwindow_of(run, title)
    time.sleep(0.3)  # the window manager draws the title bar in its own time
    # The application window, 1 x 1 pixels, may carry the same caption; the box is the wider.
    window = max(run.session.x_windows("^" + title + "$"),
                 key=lambda candidate: run.session.frame_geometry(candidate)[2])
    frame = run.session.frame_geometry(window)
    title_height = run.session.frame_extents(window)[2]
    check(not caption_is_elided(Image(run.session.screen_pixels()), frame, title_height),
          f"the caption {title!r} is cut short in a frame {frame[2]} pixels wide")


def x_mapped(run, window):
    return "IsViewable" in run.session.run(["xwininfo", "-id", str(window)])


def check_default_frame(run, default):
    """Only the button captioned `default` shows the default frame, a black outline."""
    def framed():
        width, _, rgb = run.session.window_pixels("root")
        buttons = [c for c in run.session.refreshed(run.main)["children"]
                   if c["class"] == "Button" and c["style"] & ws.BS_TYPEMASK == ws.BS_OWNERDRAW]
        corners = {}
        for button in buttons:
            left, top = button["rect"][:2]
            offset = (top * width + left) * 3
            corners[button["text"]] = rgb[offset:offset + 3] == b"\0\0\0"
        return corners == {b["text"]: b["text"] == default for b in buttons}

    run.session.wait_until(framed, 5, f"the default frame on {default!r} alone")


def scenario_keys(run, context):
    """The default frame on the button that Enter presses; a focus from the keyboard selects
    the field's text, a click of the mouse does not."""
    run.start()
    run.wait_focus("", "the focus in the field")

    # The default frame is on the button that Enter would press: the default button from the
    # field, the focused button itself from a button.
    check_default_frame(run, "&Los geht's!")
    run.session.key("Tab", "Tab")
    run.wait_focus("&Information", "the focus on the information button")
    check_default_frame(run, "&Information")
    run.session.key("shift+Tab", "shift+Tab")
    run.wait_focus("", "the focus back in the field")

    # A focus from the keyboard selects the field's whole text, a click of the mouse does not.
    run.session.type_text("12")
    run.session.key("Tab", "shift+Tab")
    run.wait_focus("12", "the focus back in the field with its 12")
    run.session.type_text("7")
    run.session.wait_until(lambda: run.edit()["text"] == "7", 5, "7 to replace the selected 12")
    run.session.key("Tab")
    run.wait_focus("&Los geht's!", "the focus on the start button")
    left, top, right, bottom = run.edit()["rect"]
    run.session.run(["xdotool", "mousemove", "--sync", str(right - 4), str((top + bottom) // 2),
                     "click", "1"])
    run.wait_focus("7", "the click to focus the field")
    run.session.type_text("3")
    run.session.wait_until(lambda: run.edit()["text"] == "73", 5, "3 to go after the 7")
    run.end_with_alt_f4()


def scenario_titles(run, context):
    """The application title from the executable's name: DEMO.EXE and DICE.GAME.EXE."""
    for name, title in (("DEMO.EXE", "Demo"), ("DICE.GAME.EXE", "Dice")):
        exe = ws.copy_as(run.exe, os.path.join(context.artifacts, "titles"), name)
        run.start(exe)
        check(run.application["text"] == title, f"{name}: application title "
              f"{run.application['text']!r}")
        run.wait_focus("", "the focus in the field")
        run.session.type_text("1")
        run.session.key("Return")
        check(run.box()["text"] == title, f"{name}: result box caption")
        run.close_box("Escape")
        run.end_with_alt_f4()


def layout_of(run):
    """The client size and every control's rectangle relative to the client area."""
    main = run.session.refreshed(run.main)
    x, y = main["clientOrigin"]
    controls = {}
    for control in main["children"]:
        left, top, right, bottom = control["rect"]
        controls[control["class"] + ":" + control["text"]] = (left - x, top - y,
                                                              right - left, bottom - top)
    return tuple(main["client"]), controls


def box_button_size(run):
    """(width, height) of the OK button of the result box, for a run of 1."""
    run.wait_focus("", "the focus in the field")
    run.session.type_text("1")
    run.session.key("Return")
    left, top, right, bottom = child(run.box(), "Button", "OK")["rect"]
    run.close_box("Escape")
    return right - left, bottom - top


def scenario_dpi_120(run, context):
    """At 120 pixels per inch the window and every control grow by the same factor, and so do
    the box's button's width and height."""
    run.start()
    small_client, small = layout_of(run)
    small_button = box_button_size(run)
    run.end_with_alt_f4()
    run.session.close()
    with WineSession(context.prefix, context.probe, pixels_per_inch=120) as session:
        try:
            large_run = Run(session, run.exe)
            large_run.start()
            check(session.screen_info()["pixelsPerInch"] == 120, "Wine's density is not 120")
            large_client, large = layout_of(large_run)
            factor = large_client[0] / small_client[0]
            check(factor > 1.1, f"the client area grew from {small_client} to {large_client}")
            check(abs(large_client[1] - small_client[1] * factor) <= 2,
                  f"the client area grew out of proportion: {small_client} to {large_client}")
            check(centred(session.refreshed(large_run.main), session.screen_info()),
                  "the larger window is not centred")
            for name, bounds in small.items():
                grown = large[name]
                # A label takes the size of its text, whose font grows by whole pixels.
                tolerance = 4 if name.startswith("Static:") else 2
                for before, after in zip(bounds, grown):
                    check(abs(after - before * factor) <= tolerance,
                          f"{name} went from {bounds} to {grown}, not by {factor:.3f}")
            # The box's button grows with the box's font, the system's message font.
            large_button = box_button_size(large_run)
            growth = [after / before for before, after in zip(small_button, large_button)]
            check(min(growth) >= 1.2 and abs(growth[0] - growth[1]) <= 0.05,
                  f"the box's OK went from {small_button} to {large_button}")
            large_run.end_with_alt_f4()
        finally:
            session._set_density(96)


SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE = 2, 3, 7
SW_NORMAL_STATES = (1, 4)  # what GetWindowPlacement reports for a window shown normally


def started_maximised(window):
    """Whether the window is maximised, or was: openbox refuses to keep a window maximised that
    cannot be resized (Windows maximises it all the same) and Wine then restores it, but the
    window stays where maximising put it, its frame just outside the screen's top-left corner,
    which no centring does."""
    if window["showCmd"] == SW_SHOWMAXIMIZED:
        return True
    left, top, _, _ = window["rect"]
    frame = window["clientOrigin"][0] - left
    return frame > 0 and (left, top) == (-frame, -frame)


def scenario_show_states(run, context):
    """Maximised and minimised-without-activation start-up states are honoured; minimised
    (with activation) shows the window normally. Started minimised without activation, only the
    taskbar entry shows, minimised, the window that was active stays so, and restoring the
    entry brings the form with the focus in the field."""
    run.start(show=SW_SHOWMAXIMIZED)
    run.session.wait_until(lambda: started_maximised(run.session.refreshed(run.main)), 10,
                           "the main form to start maximised")
    run.wait_focus("", "the focus in the field of the maximised window")
    run.end_with_alt_f4()

    run.start(show=SW_SHOWMINIMIZED)
    check(run.main["showCmd"] in SW_NORMAL_STATES, f"show state {run.main['showCmd']}")
    run.end_with_alt_f4()

    # Another program's window is active when Knobelwix starts.
    run.session.start(["wine", "notepad"], name="notepad")
    other = run.session.window("Notepad")
    run.session.wait_until(lambda: run.session.refreshed(other)["foreground"], 10,
                           "the other program's window to be active")
    other_x = xwindow_of(run, ".*Notepad")
    run.session.wait_until(lambda: run.session.focused_window() == other_x, 10,
                           "the other program's window to have the keyboard")
    run.process = run.session.start(["wine", run.session.probe_program, "run",
                                     str(SW_SHOWMINNOACTIVE), run.exe])
    run.application = run.session.window("TApplication", run.process)
    run.session.wait_until(lambda: run.session.refreshed(run.application)["iconic"], 10,
                           "the application to start minimised")
    settle(1.0)  # time for a form or an activation that should not come
    forms = [window for window in run.session.windows() if window["class"] == "TForm1"]
    check(len(forms) == 1, f"{len(forms)} main forms")
    run.main = forms[0]
    check(not run.main["visible"], "the main form shows while the application is minimised")
    check(run.session.refreshed(other)["foreground"]
          and run.session.focused_window() == other_x,
          "the start took the activation from the other program's window")
    restore_through_taskbar_entry(run)
    wait_restored(run, "", "the taskbar entry", xwindow_of(run, re.escape(MAIN_CAPTION)))
    run.end_with_alt_f4()


SC_MINIMIZE = 0xF020
HTCAPTION, HTMINBUTTON = 2, 8


def application_minimised(run):
    """The application window is minimised and no form of it shows."""
    application = run.session.refreshed(run.application)
    return application["iconic"] and not run.session.refreshed(run.main)["visible"]


def wait_minimised(run, how):
    run.session.wait_until(lambda: application_minimised(run), 10,
                           f"{how} to minimise the application and hide the main form")


def wait_restored(run, focus, how, form=None):
    """The application window restored, the form shown and active with the focus on `focus`,
    and the keyboard there: Tab moves the focus on. `form` is the form's X window where a
    window manager hands out X's input focus."""
    def restored():
        main = run.session.refreshed(run.main)
        return (not run.session.refreshed(run.application)["iconic"] and main["visible"]
                and not main["iconic"] and main["foreground"])

    run.session.wait_until(restored, 10, f"{how} to bring back the main form, active")
    run.wait_focus(focus, f"the focus back on {focus!r} after {how}")
    if form is not None:
        x_focus_to(run, form, "the main form", how)
    run.session.key("Tab")
    run.session.wait_until(lambda: run.focused()[1] != focus, 10,
                           f"Tab to move the focus on after {how}")
    run.session.key("shift+Tab")
    run.wait_focus(focus, f"Shift+Tab to bring the focus back to {focus!r}")


def x_focus_to(run, window, what, how):
    """Waits for X's input focus on the restored window, given by the window manager or asked
    for by Wine for the window that the program made active; fails with where the focus is on
    both sides when it does not come."""
    try:
        run.session.wait_until(lambda: run.session.focused_window() == window, 10,
                               f"X's input focus on {what} after {how}")
    except SessionError:
        focused = run.session.focused_window()
        name = run.session.window_property(focused, "WM_NAME") if focused else None
        windows = [w for w in run.session.windows() if w["process"] == run.main["process"]]
        active = [(w["class"], w["text"]) for w in windows if w["foreground"]]
        focus = {w["class"]: w["focus"] for w in windows if w["visible"]}
        raise Failure(f"after {how} X's input focus is on {focused} ({name}), not on {what} "
                      f"({window}); on the Windows side the foreground window is {active}, the "
                      f"focus of each shown window {focus}") from None


def restore_through_taskbar_entry(run):
    """Activates the taskbar entry, the application window's, as a taskbar does."""
    entry = run.session.x_windows("^Knobelwix$", visible=False)
    check(entry, "the application window has no X window to serve as the taskbar entry")
    run.session.run(["xdotool", "windowactivate", str(entry[0])])


def click_at(run, point, clicks=1):
    x, y = point.split()
    run.session.run(["xdotool", "mousemove", x, y, "click", "--repeat", str(clicks), "--delay",
                     "80", "1"])


def scenario_minimise(run, context):
    """The main form's minimise box minimises the application: the form goes from the screen
    with the taskbar entry, and restoring the entry brings both back, the form active with the
    focus where it was. With a window manager: its minimise box, and the system command."""
    run.start()
    run.wait_focus("", "the focus in the field")
    run.session.key("Tab", "Tab")
    run.wait_focus("&Information", "the focus on the information button")
    form = xwindow_of(run, re.escape(MAIN_CAPTION))
    ways = {
        "the window manager's minimise box":
            lambda: run.session.run(["xdotool", "windowminimize", str(form)]),
        "the minimise command": lambda: run.session.system_command(run.main, SC_MINIMIZE),
    }
    for how, minimise in ways.items():
        minimise()
        wait_minimised(run, how)
        check(not x_mapped(run, form), f"after {how} the main form is still on the X display")
        restore_through_taskbar_entry(run)
        wait_restored(run, "&Information", f"the taskbar entry after {how}", form)
        check(x_mapped(run, form), f"after {how} and the restore the form is not on the display")

    # A box open: the taskbar entry's minimise command takes it along, and the restore brings
    # it back in front of the form, which still waits for it.
    run.session.key("Return")
    box = run.box()
    run.session.system_command(run.application, SC_MINIMIZE)
    run.session.wait_until(lambda: application_minimised(run)
                           and not run.session.refreshed(box)["visible"], 10,
                           "the minimise command to take the box along")
    restore_through_taskbar_entry(run)
    run.session.wait_until(lambda: run.session.refreshed(box)["foreground"]
                           and run.session.refreshed(run.main)["visible"], 10,
                           "the taskbar entry to bring back the form and the box in front")
    check(not run.session.refreshed(run.main)["enabled"], "the form takes input beside the box")
    x_focus_to(run, xwindow_of(run, "Informationen"), "the box", "the restore with a box")
    run.close_box("Escape")
    run.wait_focus("&Information", "the focus back on the information button after the box")
    run.end_with_alt_f4()


def scenario_minimise_desktop(run, context):
    """The same in Wine's virtual desktop, where Wine draws the boxes and the minimised entry
    itself: a click on the minimise box, and the system command; a double click on the
    minimised entry restores."""
    run.start()
    run.wait_focus("", "the focus in the field")
    run.session.key("Tab", "Tab")
    run.wait_focus("&Information", "the focus on the information button")
    ways = {
        "a click on the minimise box":
            lambda: click_at(run, run.session.point_of(run.main, HTMINBUTTON)),
        "the minimise command": lambda: run.session.system_command(run.main, SC_MINIMIZE),
    }
    for how, minimise in ways.items():
        minimise()
        wait_minimised(run, how)
        entry = run.session.point_of(run.application, HTCAPTION)
        click_at(run, entry, clicks=2)
        wait_restored(run, "&Information", f"the minimised entry after {how}")
    run.end_with_alt_f4()


def unused_display():
    """A display name that no X server answers to."""
    number = 900
    while os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
        number += 1
    return f":{number}"


def scenario_no_display(run, context):
    """Without a display (DISPLAY unset, or naming no server) the program says so in one German
    line on standard error and ends with exit code 1: no uncaught exception, no hang."""
    for display in (None, unused_display()):
        env = {key: value for key, value in run.session.env.items() if key != "DISPLAY"}
        if display is not None:
            env["DISPLAY"] = display
        # The session's Wine server serves its X display; the program starts a server of its own.
        run.session._stop_wine()
        try:
            done = subprocess.run(["wine", run.exe], env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure(f"DISPLAY={display}: the program did not end within 30 s") from None
        finally:
            run.session._stop_wine()
        lines = done.stderr.decode(errors="replace").splitlines()
        check(done.returncode == 1 and len(lines) == 1
              and lines[0].startswith("Knobelwix: Keine Anzeige gefunden"),
              f"DISPLAY={display}: exit code {done.returncode}, standard error {lines}")


SCENARIOS = {
    "start": scenario_start,
    "result-box": scenario_result_box,
    "error-box": scenario_error_box,
    "information-box": scenario_information_box,
    "keys": scenario_keys,
    "titles": scenario_titles,
    "dpi-120": scenario_dpi_120,
    "information-text": scenario_information_text,
    "show-states": scenario_show_states,
    "no-display": scenario_no_display,
    "minimise": scenario_minimise,
    "minimise-desktop": scenario_minimise_desktop,
}
# The sessions of the scenarios that need one of their own: Wine's virtual desktop.
SESSION_OPTIONS = {"minimise-desktop": {"desktop": "1024x768"}}


def main(argv):
    if len(argv) not in (7, 8) or not argv[4].isdigit() or (len(argv) == 8
                                                             and argv[6] != "prefix"):
        print(__doc__, file=sys.stderr)
        return 2
    exe, probe, first_prefix, pool_size, artifacts, scenario = argv[1:7]
    if scenario == "prefix":
        ws.make_prefix_pool(first_prefix, int(pool_size), *argv[7:])
        return 0
    if scenario not in SCENARIOS:
        print(f"unknown scenario {scenario!r}; known: prefix, {', '.join(SCENARIOS)}",
              file=sys.stderr)
        return 2
    if tools_missing(missing_tools()):
        return 1
    os.makedirs(artifacts, exist_ok=True)
    runs = []

    def play(session):
        run = Run(session, exe)
        runs.append(run)
        SCENARIOS[scenario](run, Context(prefix, probe, artifacts))

    def details(session):
        return ["program output:" + run.session.output_of(run.process)
                for run in runs if run.process is not None]

    options = SESSION_OPTIONS.get(scenario, {})
    with ws.prefix_of_pool(first_prefix, int(pool_size)) as prefix:
        return run_scenario(f"wine-{scenario}", artifacts,
                            lambda: WineSession(prefix, probe, **options), play, details)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
