#!/usr/bin/env python3
"""Drives the web build of Knobelwix in a headless browser the way a user does.

usage: knobelwix_web_e2e.py SITE SCENARIO ARTIFACT_DIR

SITE is the built folder of static files (Knobelwix.html and what it loads), served from
127.0.0.1 by the test itself. Scenarios:
  walk        the window's caption, client size, layout and centring, focus in the field;
              Enter on the empty field and abc: the error report, its text and copy; 12 and
              Enter: the result box, centred and modal, focus back with the field's text
              selected; Alt+I, taken from the browser: the information box and its copy; Tab
              and Shift+Tab inside the form, a box's close box; Alt+S: the program ends with
              data-exit-code 0. (The walks that every platform shares are the conformance
              suite's.)
  titles      the page served under other names: DEMO.HTML is Demo, in the tab and the boxes;
              index.html is Knobelwix, as the folder's address is.
  density-1.25, density-2
              a device pixel ratio of 1.25 (120 dpi) or 2: the window and its controls scaled by
              the density rule at the served font's text height, centred, the double-sized
              images drawn.
  caption-buttons
              the main window's maximise box fills the viewport and restores, its minimise box
              leaves the caption bar and restores with the focus back, its close box ends the
              program with data-exit-code 0.
  alt-f4      Alt+F4 closes each box as its close box does, and in the main window ends the
              program with data-exit-code 0.
  embedded    the page in an iframe between two links of another page: Tab enters at the
              field and leaves after the last stop, Shift+Tab the other way, and an open box
              keeps the focus.
  box-text    the information box's text selected by a drag and a double click, the focus
              kept on its button, copied whole by Ctrl+C and in part by the copy command.
  forced-colours
              forced colours (a high contrast theme): every caption button's glyph and both box
              icons show, and an active caption bar looks unlike an inactive one.
  reduced-motion
              a click beside a box flashes its caption bar, and in a browser started under
              reduced motion shows one steady highlight instead.
  small-viewport
              a viewport smaller than the window: it stands at the page's origin.
  window-in-html
              the program's module withheld: the page's HTML paints the main window, its first
              contentful paint, with every control at its layout's place, inert; at a device
              pixel ratio of 2 it shows no window. Once the module comes, the program's window
              takes the place of the page's in one frame, with each element where it was, in
              the same font and with the same text, and the same elements and attributes.
  accessibility
              the browser's accessibility tree: the controls' roles and names, the field
              labelled Anzahl:, the access keys, the boxes as dialogs named by their captions.
  scripts-off, no-webassembly, cannot-start
              a browser with scripts off or without WebAssembly, a site without its module or
              its script, a policy that refuses WebAssembly, and one that refuses the page's
              inline style sheet where the sheet's file or a font's is missing: the page says in
              German that Knobelwix could not be started and why, never that it ended, and no
              window shows.
  sheet-refused
              a policy that refuses the page's inline style sheet: the page loads the sheet and
              the fonts from their files, paints the window in its HTML as it does otherwise,
              and the program starts.
  phone       a phone's touch screen of 360 x 640, turned to 640 x 360: the whole window shows,
              scaled as a whole to most of the screen's width, the field's text large enough
              that no browser zooms into it, zoom left to the user, and a tap works on every
              control, caption button and box.
  requests    a walk, then every request the page made was for a file of the site (the module
              and its script asked for once, by the page's HTML itself; the style sheet and
              fonts, which the HTML carries, not at all), nothing was stored (cookies, local and
              session storage, IndexedDB, caches), the page carries its Content-Security-Policy,
              which allows its one inline style sheet by its hash, and nothing broke it.

The browser is KNOBELWIX_BROWSER's: chromium (the default) or firefox. Keys and clicks are the
browser's own input events (DevTools' Input.dispatchKeyEvent in Chromium, WebDriver BiDi's
input.performActions in Firefox), so the page gets them as from a keyboard and a mouse. A scenario
that the browser cannot play exits with 77 and says why (Firefox has no accessibility tree to
read, no mobile viewport, and does not say what asked for a request). On failure the page goes
to ARTIFACT_DIR/e2e-web-SCENARIO-failure.png and the page's console errors to standard error.
"""

import atexit
import json
import os
import re
import shutil
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "drive"))

from browser import BrowserSession, NotInThisBrowser, missing_tools  # noqa: E402
from pagedriver import MAIN_WINDOW, START_TIMEOUT, PageDriver, control  # noqa: E402
from scenario import (Failure, Skipped, check, command_line, run_scenario,  # noqa: E402
                      tools_missing)

MAIN_CAPTION = "Knobelwix (V0.9)"
TITLE = "Knobelwix"
ERROR_TEXT = "'{}' ist kein g\u00fcltiger Integerwert."
RULE = "-" * 27

# The stored layout in pixels at 96 dpi: the client area, and each control's bounds in its
# parent's client area (the three in the group box within it).
CLIENT = (266, 231)
CLIENT_AREA = ".kw-client"  # the part of a window below its caption bar
IN_GROUP_BOX = {"LblAnzahl", "EdtAnzahl", "BitBtnLosGehts"}
LAYOUT = {
    "PnlUeberschrift": (8, 8, 249, 49),
    "BitBtnSchliessen": (112, 194, 95, 28),
    "GrpBoxWasMacheIch": (8, 82, 249, 84),
    "LblAnzahl": (15, 41, None, None),  # sized to its text
    "EdtAnzahl": (65, 39, 49, 21),
    "BitBtnLosGehts": (138, 36, 95, 28),
    "BitBtnInformation": (8, 194, 95, 28),
}
TAB_ORDER = ["EdtAnzahl", "BitBtnLosGehts", "BitBtnInformation", "BitBtnSchliessen"]
# What the browser tells a screen reader of each control: role, name and access key.
ACCESSIBLE = {
    "PnlUeberschrift": ("heading", MAIN_CAPTION, None),
    "GrpBoxWasMacheIch": ("group", "Was mache ich?", None),
    "EdtAnzahl": ("textbox", "Anzahl:", None),
    "BitBtnLosGehts": ("button", "Los geht's!", "Alt+L"),
    "BitBtnInformation": ("button", "Information", "Alt+I"),
    "BitBtnSchliessen": ("button", "Schlie\u00dfen", "Alt+S"),
}


def box_copy(caption, text):
    """What Ctrl+C in a box with one OK button puts on the clipboard, exactly."""
    return "".join(line + "\r\n" for line in (RULE, caption, RULE, text, RULE, "OK   ", RULE))


def mul_div(number, numerator, denominator):
    """number * numerator / denominator rounded half away from zero, as layouts are scaled."""
    quotient, rest = divmod(abs(number * numerator), denominator)
    return quotient + (2 * rest >= denominator)


# --- checks the scenarios share ---------------------------------------------------------------


def client_rect(driver):
    """The main window's client area: the part of the window below its caption bar."""
    rect = driver.rect(MAIN_WINDOW + " " + CLIENT_AREA)
    check(rect is not None, f"the main window shows no client area {CLIENT_AREA}")
    return rect


# The text height of "0" in the window font ("MS Sans Serif", served as DejaVu Sans
# Condensed: ascent 1901 and descent 483 of 2048 units) at each device pixel ratio: the window
# font's 11 pixels scaled to the density (MulDiv(11, 96 x ratio, 96): 11, 14, 22) times
# 2384 / 2048, rounded once.
TEXT_HEIGHTS = {1: 13, 1.25: 16, 2: 26}


def check_layout(driver, ratio):
    """The client area and every control where the stored layout puts them, scaled by one
    factor: at ratio 1 exactly the stored pixels; at ratio r the density rule's text height
    h (of "0" in the window font at r x 96 dpi, TEXT_HEIGHTS) over the stored 13, in device
    pixels."""
    client = client_rect(driver)
    height = TEXT_HEIGHTS[ratio]

    def scaled(value):
        return mul_div(value, height, 13)

    def device(rect, key):
        return round(rect[key] * ratio)

    problems = []
    want = (scaled(CLIENT[0]), scaled(CLIENT[1]))
    got = (device(client, "width"), device(client, "height"))
    if got != want:
        problems.append(f"client area {got}, not {want}")
    for name, bounds in LAYOUT.items():
        rect = driver.rect(control(name))
        if rect is None:
            problems.append(f"{name} does not show")
            continue
        origin = (0, 0)
        if name in IN_GROUP_BOX:
            # A group box's client area is the whole box, where its stored layout puts it.
            origin = (scaled(LAYOUT["GrpBoxWasMacheIch"][0]),
                      scaled(LAYOUT["GrpBoxWasMacheIch"][1]))
        left = device(rect, "left") - device(client, "left")
        top = device(rect, "top") - device(client, "top")
        expected = [origin[0] + scaled(bounds[0]), origin[1] + scaled(bounds[1])]
        measured = [left, top]
        if bounds[2] is not None:
            expected += [scaled(bounds[2]), scaled(bounds[3])]
            measured += [device(rect, "width"), device(rect, "height")]
        # A CSS pixel at a fractional ratio may land half a device pixel off.
        if any(abs(a - b) > (ratio > 1) for a, b in zip(measured, expected)):
            problems.append(f"{name} at {measured}, not {expected}")
    check(not problems, f"at ratio {ratio} (text height {height}): " + "; ".join(problems))
    return height


def check_centred(driver, ratio, what, rect=None):
    rect = rect or driver.rect(MAIN_WINDOW)
    viewport = driver.js("[document.documentElement.clientWidth,"
                         " document.documentElement.clientHeight]")
    # In device pixels, the way the page lays the window out: integer halves of the room left.
    room = [round(viewport[0] * ratio) - round(rect["width"] * ratio),
            round(viewport[1] * ratio) - round(rect["height"] * ratio)]
    want = [max(0, room[0] // 2), max(0, room[1] // 2)]
    got = [round(rect["left"] * ratio), round(rect["top"] * ratio)]
    check(all(abs(a - b) <= 1 for a, b in zip(got, want)),
          f"{what} {rect['width']} x {rect['height']} CSS px stands at {got} device px in a "
          f"viewport of {viewport} CSS px, not centred at {want}")


def main_caption(driver):
    return driver.js(f"document.querySelector('{MAIN_WINDOW} [data-caption]')?.textContent"
                     " ?? null")


def beeps(driver):
    return int(driver.js("document.documentElement.getAttribute('data-beeps') ?? '0'"))


def copy_with_ctrl_c(driver, what):
    """Ctrl+C in the open box: what it put on the clipboard; Failure unless it beeped once."""
    session = driver.session
    session.set_clipboard("(nothing copied)")
    before = beeps(driver)
    session.key("Ctrl+C")
    session.wait_until(lambda: session.clipboard() != "(nothing copied)", 5,
                       f"Ctrl+C in {what} to put a copy on the clipboard")
    check(beeps(driver) == before + 1, f"Ctrl+C in {what} beeped {beeps(driver) - before} times")
    return session.clipboard()


def expect_copy(driver, caption, text, what):
    copy = copy_with_ctrl_c(driver, what)
    expected = box_copy(caption, text)
    check(copy == expected, f"Ctrl+C in {what} copied {copy!r}, not {expected!r}")


def check_field_selected(driver, what):
    """The field's whole text is selected, as whenever the focus comes to it other than by a
    click into it, so that typing replaces it."""
    selected = driver.js("(field => [field.selectionStart, field.selectionEnd,"
                         f" field.value.length])(document.querySelector('{control('EdtAnzahl')}'))")
    check(selected[0] == 0 and selected[1] == selected[2] > 0,
          f"{what}, the field selects {selected[:2]} of its {selected[2]} characters")


def check_text_laid_out(driver, what):
    """The open box shows its whole text, and wraps a line only where it would be wider than
    half the viewport: the text is as wide as its longest line, or as that limit."""
    laid_out = driver.js("""(() => {
        const text = document.querySelector("[data-box] [data-text]");
        const context = document.createElement("canvas").getContext("2d");
        context.font = getComputedStyle(text).font;
        const longest = Math.max(...text.innerText.split("\\n")
                                     .map(line => context.measureText(line).width));
        // A line is cut off when its middle falls outside the text's box, or its end beyond
        // the box's right edge. (The scroll sizes would not tell: a browser may count the
        // font's full ascent and descent as overflow of a line that shows whole.)
        const box = text.getBoundingClientRect();
        const lines = document.createRange();
        lines.selectNodeContents(text);
        const clipped = [...lines.getClientRects()].some(line => {
            const middle = (line.top + line.bottom) / 2;
            return middle < box.top || middle > box.bottom || line.right > box.right + 0.5;
        });
        return {width: box.width, longest: longest,
                limit: document.documentElement.clientWidth / 2, clipped: clipped};
    })()""")
    wanted = min(laid_out["longest"], laid_out["limit"])
    check(not laid_out["clipped"] and laid_out["width"] >= wanted - 1,
          f"{what}: the text is laid out {laid_out['width']:g} px wide"
          f"{' and cut off' if laid_out['clipped'] else ''}, its longest line is "
          f"{laid_out['longest']:.1f} px and the limit half the viewport, "
          f"{laid_out['limit']:g} px")


def expect_result_box(driver, what, title=TITLE):
    box = driver.expect_box(what, "dialog")
    check(box["caption"] == title and box["text"] == "..." and box["icon"] is None,
          f"{what}: caption {box['caption']!r}, text {box['text']!r} and icon {box['icon']!r},"
          f" not {title!r}, '...' and none")
    return box


def expect_error_report(driver, typed, what, title=TITLE):
    box = driver.expect_box(what, "alertdialog")
    text = ERROR_TEXT.format(typed)
    check(box["caption"] == title and box["text"] == text and box["icon"] == "error",
          f"{what}: caption {box['caption']!r}, text {box['text']!r} and icon {box['icon']!r},"
          f" not {title!r}, {text!r} and error")
    return box


def expect_information_box(driver, what):
    box = driver.expect_box(what, "dialog")
    check(box["caption"] == "Informationen" and box["icon"] == "information",
          f"{what}: caption {box['caption']!r} and icon {box['icon']!r}")
    return box


def check_information_copy(driver):
    copy = copy_with_ctrl_c(driver, "the information box")
    lines = copy.split("\r\n")
    check(lines[:3] == [RULE, "Informationen", RULE] and lines[-4:] == [RULE, "OK   ", RULE, ""],
          f"the information box's copy {copy!r}")
    # The text's own lines end in CR LF too, as every line of the copy does.
    rows = lines[3:-4]
    check(not any("\r" in row or "\n" in row for row in lines) and len(rows) == 10
          and rows[:3] == [MAIN_CAPTION, "Kleines \"Knobelwix-Programm\" zur Frage: "
                                         "Was mache ich?", ""]
          and rows[4] == rows[8] == "" and rows[9].startswith("Kontakt: "),
          f"the information text in the copy {rows!r}: its lines do not each end with CR LF")


# --- scenarios --------------------------------------------------------------------------------


def check_start(driver):
    session = driver.session
    title = driver.js("document.title")
    check(title == TITLE, f"the tab's title is {title!r}, not {TITLE!r}")
    check(main_caption(driver) == MAIN_CAPTION,
          f"the window's caption is {main_caption(driver)!r}, not {MAIN_CAPTION!r}")
    check_layout(driver, 1)
    check_centred(driver, 1, "the main window")
    driver.wait_for_focus("EdtAnzahl", "the focus to be in the count field at start")
    check(driver.field_text() == "", f"the field holds {driver.field_text()!r} at start")
    session.grant_clipboard()


def walk_boxes(driver):
    session = driver.session
    # Enter at once on the empty field, then abc: the error report each time.
    session.key("Enter")
    expect_error_report(driver, "", "the error report for the empty field")
    expect_copy(driver, TITLE, ERROR_TEXT.format(""), "the error report")
    driver.close_box("Escape", "the error report for the empty field")
    driver.wait_for_focus("EdtAnzahl", "the focus back in the field after the error report")
    session.type_text("abc")
    session.key("Enter")
    box = expect_error_report(driver, "abc", "the error report for abc")
    check_centred(driver, 1, "the error report", box["rect"])
    check_text_laid_out(driver, "the error report for abc")
    driver.close_box("Enter", "the error report for abc")
    driver.wait_for_focus("EdtAnzahl", "the focus back in the field after the error report")
    check(driver.field_text() == "abc", f"after the report the field holds "
                                        f"{driver.field_text()!r}, not the abc typed")
    check_field_selected(driver, "back from the error report")

    session.key("Backspace", "Backspace", "Backspace")
    session.type_text("12")
    session.key("Enter")
    box = expect_result_box(driver, "the result box for 12")
    check_centred(driver, 1, "the result box", box["rect"])
    check_modal(driver, box)
    expect_copy(driver, TITLE, "...", "the result box")
    driver.close_box("Enter", "the result box")
    driver.wait_for_focus("EdtAnzahl", "the focus back in the field after the result box")
    check(driver.field_text() == "12", f"the field holds {driver.field_text()!r}, not 12")
    check_field_selected(driver, "back from the result box")
    # Enter again runs once more on the 12 still there, and so does Alt+L.

    # The page takes an access key from the browser, so that no shortcut of the browser's
    # fires: once the key has gone through the page, its default action is prevented. (The
    # listener comes first and keeps the event; the page may stop it from going further.)
    driver.js("addEventListener('keydown', event => { if (event.altKey && event.key === 'i')"
              " window.accessKeyEvent = event; }, true)")
    session.key("Alt+I")
    box = expect_information_box(driver, "Alt+I")
    check(driver.js("window.accessKeyEvent?.defaultPrevented ?? null") is True,
          "Alt+I went on to the browser as well")
    check_centred(driver, 1, "the information box", box["rect"])
    check_text_laid_out(driver, "the information box")
    check_information_copy(driver)
    driver.close_box("Escape", "the information box")
    driver.wait_for_focus("EdtAnzahl", "the focus back in the field after the information box")


def inside(point, rect):
    return (rect["left"] <= point[0] < rect["left"] + rect["width"]
            and rect["top"] <= point[1] < rect["top"] + rect["height"])


def check_modal(driver, box):
    """While a box is open the main window takes no input: not a click on one of its buttons
    (the first that the box does not cover), not its access keys, and Tab stays in the box."""
    session = driver.session
    for name in ("BitBtnSchliessen", "BitBtnInformation", "BitBtnLosGehts"):
        rect = driver.rect(control(name))
        point = (rect["left"] + rect["width"] / 2, rect["top"] + rect["height"] / 2)
        if not inside(point, box["rect"]):
            break
    else:
        raise Failure(f"the box {box['rect']} covers all the main window's buttons")
    session.click(*point)
    check(driver.boxes()[0]["focusInside"],
          f"a click on {name} with the box open took the focus out of the box to "
          f"{driver.js('document.activeElement.tagName')}")
    session.key("Tab", "Alt+S", "Alt+I", "7")
    boxes = driver.boxes()
    check(len(boxes) == 1 and boxes[0]["focusInside"] and driver.exit_code() is None
          and driver.field_text() == "12",
          f"with the box open, a click on {name}, Tab, Alt+S, Alt+I and 7 reached the main "
          f"window: boxes {boxes}, exit code {driver.exit_code()!r}, field "
          f"{driver.field_text()!r}")


def click(driver, selector, what):
    """A click of the left mouse button in the middle of what the selector finds."""
    rect = driver.rect(selector)
    check(rect is not None, f"no {what} shows")
    driver.session.click(rect["left"] + rect["width"] / 2, rect["top"] + rect["height"] / 2)


def close_with_the_close_box(driver, what):
    """A click on the close box in the open box's caption bar, which closes it."""
    click(driver, '[data-box] [data-caption-button="close"]', f"close box on {what}")
    driver.session.wait_until(lambda: not driver.boxes(), 5, f"its close box to close {what}")


def walk_keys(driver):
    session = driver.session
    focus = [driver.focused_control()]
    for _ in TAB_ORDER:
        session.key("Tab")
        focus.append(driver.focused_control())
    check(focus == TAB_ORDER + TAB_ORDER[:1], f"Tab moves the focus through {focus}")
    check_field_selected(driver, "tabbed into")
    back = [driver.focused_control()]
    for _ in TAB_ORDER:
        session.key("Shift+Tab")
        back.append(driver.focused_control())
    check(back == TAB_ORDER[:1] + TAB_ORDER[::-1], f"Shift+Tab moves it through {back}")

    # A box's close box in its caption bar closes it, as the page draws it.
    session.key("Shift+Tab", "Shift+Tab")
    check(driver.focused_control() == "BitBtnInformation",
          f"two Shift+Tab from the field put the focus on {driver.focused_control()}")
    session.key("i")
    expect_information_box(driver, "the letter I on the information button")
    close_with_the_close_box(driver, "the information box")
    driver.wait_for_focus("BitBtnInformation", "the focus back on the information button")


def end_with_alt_s(driver):
    driver.session.key("Alt+S")
    driver.wait_for_exit("Alt+S")
    check(driver.rect(MAIN_WINDOW) is None, "the main window still shows after the program ended")
    said = driver.js("document.body.innerText")
    check("beendet" in said, f"the page does not say that Knobelwix has ended: {said!r}")


def walk(driver):
    driver.start()
    check_start(driver)
    walk_boxes(driver)
    walk_keys(driver)
    end_with_alt_s(driver)


# The page's address and the title made from its last segment: cut at the first full stop,
# all but the first character in lower case, percent-escapes decoded first; an address that
# ends in "/" takes the module's file name, Knobelwix.wasm, and so does the index page that
# serves it (not "index"), though any other name keeps the rule.
TITLES = {"DEMO.HTML": "Demo", "dice.GAME.html": "dice", "Mein%20SPIEL.htm": "Mein spiel",
          "": "Knobelwix", "index.html": "Knobelwix", "Index.HTML": "Index"}


def titles(driver):
    session = driver.session
    for served, title in TITLES.items():
        driver.page = served
        session.open(served)
        driver.wait_for_main_window()
        got = driver.js("document.title")
        check(got == title, f"served as {served!r}, the tab's title is {got!r}, not {title!r}")
        check(main_caption(driver) == MAIN_CAPTION,
              f"served as {served!r}, the window's caption is {main_caption(driver)!r}")
    # The boxes of DEMO.HTML carry its title.
    driver.page = "DEMO.HTML"
    driver.start()
    driver.wait_for_focus("EdtAnzahl", "the focus in the field")
    session.key("Enter")
    expect_error_report(driver, "", "the error report of DEMO.HTML", title="Demo")
    driver.close_box("Enter", "the error report")
    session.type_text("5")
    session.key("Enter")
    expect_result_box(driver, "the result box of DEMO.HTML", title="Demo")
    driver.close_box("Enter", "the result box")


def density(driver, ratio):
    driver.start()
    height = check_layout(driver, ratio)
    check_centred(driver, ratio, "the main window")
    # On a dense screen every image of the window (the glyphs, the caption's icon) is drawn
    # from art with as many pixels as it covers, not blown up from the single-size one.
    # decode() waits until the image has loaded (the page may show the window before).
    images = driver.js(f"""Promise.all([...document.querySelectorAll('{MAIN_WINDOW} img')]
        .map(async image => {{
            await image.decode();
            return [image.currentSrc.split("/").pop(), image.width,
                    (await createImageBitmap(image)).width];
        }}))""")
    glyphs = [image for image in images if image[1] == 18]
    blown_up = [image for image in images if image[2] < ratio * image[1]]
    check(len(glyphs) == 3 and not blown_up,
          f"at ratio {ratio} the window's images (file, CSS width, pixels) are {images}")
    driver.wait_for_focus("EdtAnzahl", "the focus in the field")
    driver.session.type_text("7")
    driver.session.key("Enter")
    box = expect_result_box(driver, f"the result box at ratio {ratio}")
    check_centred(driver, ratio, "the result box", box["rect"])
    driver.session.screenshot(os.path.join(driver.artifacts, f"e2e-web-density-{ratio}.png"))
    print(f"ratio {ratio}: text height {height}, main window {driver.rect(MAIN_WINDOW)}")


def controls_in_client(driver):
    """Each control's box relative to the main window's client area."""
    client = client_rect(driver)
    return {name: (rect["left"] - client["left"], rect["top"] - client["top"], rect["width"],
                   rect["height"])
            for name in LAYOUT for rect in [driver.rect(control(name))] if rect is not None}


def caption_button(name):
    return f'{MAIN_WINDOW} [data-caption-button="{name}"]'


def caption_buttons(driver):
    """The main window's caption buttons: maximise fills the viewport with the controls where
    they were and restores, minimise leaves the caption bar alone and restores with the focus
    back, and the close box ends the program."""
    driver.start()
    driver.wait_for_focus("EdtAnzahl", "the focus in the field")
    window, controls = driver.rect(MAIN_WINDOW), controls_in_client(driver)
    viewport = driver.js("[document.documentElement.clientWidth,"
                         " document.documentElement.clientHeight]")

    click(driver, caption_button("maximise"), "maximise box")
    grown = driver.rect(MAIN_WINDOW)
    check((grown["left"], grown["top"], grown["width"], grown["height"])
          == (0, 0, viewport[0], viewport[1]),
          f"maximised, the window is {grown}, not the viewport {viewport}")
    check(controls_in_client(driver) == controls,
          "maximised, the controls no longer stand where they stood")
    click(driver, caption_button("maximise"), "maximise box")
    check(driver.rect(MAIN_WINDOW) == window,
          f"restored, the window is {driver.rect(MAIN_WINDOW)}, not {window} as before")

    click(driver, caption_button("minimise"), "minimise box")
    check(driver.rect(MAIN_WINDOW + " " + CLIENT_AREA) is None,
          "minimised, the window still shows its client area")
    click(driver, caption_button("minimise"), "minimise box")
    check(driver.rect(MAIN_WINDOW) == window and controls_in_client(driver) == controls,
          f"restored from minimised, the window is {driver.rect(MAIN_WINDOW)}, not {window}")
    driver.wait_for_focus("EdtAnzahl", "the focus back in the field after minimising")

    click(driver, caption_button("close"), "close box")
    driver.wait_for_exit("a click on the close box")


def alt_f4(driver):
    """Alt+F4, which the page sees where no window manager takes it (as here, without one):
    in each box it closes the box as its close box does, with the focus back in the field and
    its text selected; in the main window it ends the program with exit code 0."""
    session = driver.session
    driver.start()
    driver.wait_for_focus("EdtAnzahl", "the focus in the field")
    session.type_text("3")
    for opening, expect in (("Alt+I", expect_information_box),
                            ("Enter", lambda driver, what: expect_result_box(driver, what))):
        session.key(opening)
        expect(driver, f"the box of {opening}")
        driver.close_box("Alt+F4", f"the box of {opening}")
        driver.wait_for_focus("EdtAnzahl", f"the focus back in the field after {opening}")
        check_field_selected(driver, f"back from the box of {opening}")
    session.key("Backspace", "Enter")
    expect_error_report(driver, "", "the error report")
    driver.close_box("Alt+F4", "the error report")
    session.key("Alt+F4")
    driver.wait_for_exit("Alt+F4 in the main window")


def check_whole_window_shows(driver, what):
    """The main window lies wholly in the viewport, and the page does not scroll."""
    rect = driver.rect(MAIN_WINDOW)
    room = driver.js("(page => [page.clientWidth, page.clientHeight, page.scrollWidth,"
                     " page.scrollHeight])(document.scrollingElement)")
    check(rect["left"] >= 0 and rect["top"] >= 0
          and rect["left"] + rect["width"] <= room[0] + 0.5
          and rect["top"] + rect["height"] <= room[1] + 0.5
          and room[2] <= room[0] and room[3] <= room[1],
          f"{what}: the window {rect} does not lie wholly in the viewport, or the page "
          f"scrolls: viewport {room[:2]}, page {room[2:]}")
    return rect


def tap(driver, selector, what):
    rect = driver.rect(selector)
    check(rect is not None, f"no {what} shows")
    driver.session.tap(rect["left"] + rect["width"] / 2, rect["top"] + rect["height"] / 2)


def phone(driver):
    """On the phone's screen the session starts with (PHONE), turned once."""
    session = driver.session
    driver.start()
    window = check_whole_window_shows(driver, "on a phone of 360 x 640")
    check(window["width"] >= 0.9 * 360,
          f"on a phone of 360 x 640 the window is {window['width']:g} CSS px wide, less than "
          "nine tenths of the screen")
    # Scaled as a whole: at ratio 2 the layout's CSS pixels are its stored pixels, so every
    # control stands where the stored layout puts it, times the window's one factor.
    factor = window["width"] / (CLIENT[0] + 6)
    group = LAYOUT["GrpBoxWasMacheIch"]
    misplaced = []
    for name, (left, top, width, height) in controls_in_client(driver).items():
        stored = LAYOUT[name]
        origin = group[:2] if name in IN_GROUP_BOX else (0, 0)
        expected = [(origin[0] + stored[0]) * factor, (origin[1] + stored[1]) * factor]
        measured = [left, top]
        if stored[2] is not None:
            expected += [stored[2] * factor, stored[3] * factor]
            measured += [width, height]
        if any(abs(a - b) > 1.5 for a, b in zip(measured, expected)):
            misplaced.append(f"{name} at {[round(v, 1) for v in measured]}, not "
                             f"{[round(v, 1) for v in expected]}")
    check(not misplaced, f"scaled by {factor:.3f}: " + "; ".join(misplaced))
    font = driver.js(f"parseFloat(getComputedStyle(document.querySelector("
                     f"'{control('EdtAnzahl')}')).fontSize)")
    check(font >= 16, f"on a touch screen the field's text is {font} CSS px, under 16: a "
                      "browser zooms into the page when the field takes the focus")
    viewport = driver.js("document.querySelector('meta[name=viewport]').content")
    check("user-scalable" not in viewport and "maximum-scale" not in viewport,
          f"the page's viewport settings {viewport!r} limit the user's zoom")

    # A tap on each control and caption button, and in each box; first on the field, with
    # the focus elsewhere, so that the tap is what brings it there.
    session.key("Shift+Tab")
    tap(driver, control("EdtAnzahl"), "field")
    driver.wait_for_focus("EdtAnzahl", "a tap to put the focus in the field")
    tap(driver, control("BitBtnLosGehts"), "Los button")
    expect_error_report(driver, "", "a tap on Los with the field empty")
    tap(driver, '[data-box] [data-button="OK"]', "OK button of the error report")
    session.wait_until(lambda: not driver.boxes(), 5, "a tap on OK to close the error report")
    tap(driver, control("EdtAnzahl"), "field")
    session.type_text("4")
    tap(driver, control("BitBtnLosGehts"), "Los button")
    expect_result_box(driver, "a tap on Los")
    tap(driver, '[data-box] [data-caption-button="close"]', "close box of the result box")
    session.wait_until(lambda: not driver.boxes(), 5, "a tap on the close box to close it")
    tap(driver, control("BitBtnInformation"), "information button")
    expect_information_box(driver, "a tap on Information")
    tap(driver, '[data-box] [data-button="OK"]', "OK button of the information box")
    session.wait_until(lambda: not driver.boxes(), 5, "a tap on OK to close the box")
    for box in ("maximise", "maximise", "minimise", "minimise"):
        before = driver.rect(MAIN_WINDOW)
        tap(driver, caption_button(box), f"{box} box")
        session.wait_until(lambda: driver.rect(MAIN_WINDOW) != before, 5,
                           f"a tap on the {box} box to change the window")
    check(driver.rect(MAIN_WINDOW) == window,
          f"maximised, minimised and restored, the window is {driver.rect(MAIN_WINDOW)}, not "
          f"{window}")

    session.set_viewport(640, 360, 2)
    # The page hears of the turn in its next frame.
    session.wait_until(lambda: driver.rect(MAIN_WINDOW) != window, 5,
                       "the window to move when the screen turned to 640 x 360")
    check_whole_window_shows(driver, "turned to 640 x 360")
    tap(driver, control("BitBtnSchliessen"), "close button")
    driver.wait_for_exit("a tap on Schließen")


def selection(driver):
    # The selected range's text: Firefox's getSelection().toString() gives "" while a button
    # has the focus, though the selection shows and copies.
    return driver.js("(chosen => chosen.rangeCount ? chosen.getRangeAt(0).toString() : '')"
                     "(getSelection())")


def box_text(driver):
    """The information box's text selected by a drag and by a double click, the focus still
    on its button; a click on its background keeps the focus there too; Ctrl+C copies the
    whole box still, and the browser's own copy command (the context menu's) the selection."""
    session = driver.session
    driver.start()
    driver.wait_for_focus("EdtAnzahl", "the focus in the field")
    session.grant_clipboard()
    session.key("Alt+I")
    box = expect_information_box(driver, "Alt+I")
    text = driver.rect("[data-box] [data-text]")
    line = 13  # the box text's line height, CSS px
    # Along the second line, from its start to its middle.
    y = text["top"] + line * 1.5
    session.mouse("press", text["left"] + 1, y)
    session.mouse("move", text["left"] + text["width"] / 4, y)
    session.mouse("move", text["left"] + text["width"] / 2, y)
    session.mouse("release", text["left"] + text["width"] / 2, y)
    dragged = selection(driver)
    check(len(dragged) > 5 and "Kleines \"Knobelwix-Programm\"".startswith(dragged[:20])
          and box["text"].find(dragged) >= 0,
          f"a drag along the box's second line selected {dragged!r}")
    check(driver.boxes()[0]["focusInside"] and driver.js("document.activeElement.dataset.button")
          == "OK", "after a drag over the box's text the focus is not on its button")
    # A double click in the middle of the contact address's word "example".
    word_at = driver.js("""(() => {
        const node = document.querySelector("[data-box] [data-text]").firstChild;
        const range = document.createRange();
        const at = node.data.lastIndexOf("example");
        range.setStart(node, at);
        range.setEnd(node, at + "example".length);
        const rect = range.getBoundingClientRect();
        return [rect.left + rect.width / 2, rect.top + rect.height / 2];
    })()""")
    session.click(*word_at, count=2)
    word = selection(driver)
    check(word and "example" in word and word in "knobelwix@example.org",
          f"a double click on the contact address selected {word!r}")
    # The native copy command, as the context menu gives it, copies the selection.
    session.set_clipboard("(nothing copied)")
    session.evaluate("document.execCommand('copy')", user_activation=True)
    session.wait_until(lambda: session.clipboard() != "(nothing copied)", 5,
                       "the copy command to copy the selection")
    check(session.clipboard() == word, f"the copy command copied {session.clipboard()!r}, not "
                                       f"the selection {word!r}")
    check_information_copy(driver)
    # A click on the box's background, beside its icon.
    session.click(box["rect"]["left"] + 6, box["rect"]["top"] + box["rect"]["height"] - 6)
    check(driver.js("document.activeElement.dataset.button") == "OK",
          "a click on the box's background took the focus from its button")
    driver.close_box("Enter", "the information box")


# --- embedded in another page ----------------------------------------------------------------

HOST_PAGE = """<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Gastgeber</title>
<link rel="icon" href="data:,"></head>
<body><p><a id="before" href="#before">Vorher</a></p>
<iframe title="Knobelwix" src="site/Knobelwix.html" width="400" height="360"></iframe>
<p><a id="after" href="#after">Nachher</a></p></body></html>
"""


def focus_in_host(driver):
    """Where the keyboard's focus is: ("frame", the control's name or what else has it) or
    ("host", the host page's element's id or tag)."""
    return tuple(driver.js("""(() => {
        const active = document.activeElement;
        if (active && active.tagName === "IFRAME") {
            const inner = active.contentDocument.activeElement;
            return ["frame", inner?.closest("[data-control], [data-button]")
                             ?.getAttribute(inner.dataset.button ? "data-button"
                                            : "data-control")
                             ?? inner?.tagName ?? null];
        }
        return ["host", active?.id || active?.tagName || null];
    })()"""))


def embedded(driver):
    """In an iframe between two links of another page: Tab from the first link enters at the
    count field, walks the tab order and leaves after the last stop for the second link;
    Shift+Tab comes back at the last stop and leaves before the first; an open box keeps the
    focus to itself."""
    session = driver.session
    session.open("host.html")
    session.wait_until(lambda: driver.js("document.querySelector('iframe').contentDocument"
                                         ".documentElement.hasAttribute('data-ready')"),
                       START_TIMEOUT, "the embedded page's main window to show")
    walked = []
    for _ in range(1 + len(TAB_ORDER) + 1):
        session.key("Tab")
        walked.append(focus_in_host(driver))
    expected = ([("host", "before")] + [("frame", name) for name in TAB_ORDER]
                + [("host", "after")])
    check(walked == expected, f"Tab through the host page went {walked}, not {expected}")
    back = []
    for _ in range(len(TAB_ORDER) + 1):
        session.key("Shift+Tab")
        back.append(focus_in_host(driver))
    expected = [("frame", name) for name in TAB_ORDER[::-1]] + [("host", "before")]
    check(back == expected, f"Shift+Tab back went {back}, not {expected}")

    session.key("Tab")
    check(focus_in_host(driver) == ("frame", "EdtAnzahl"),
          f"Tab from the first link put the focus at {focus_in_host(driver)}")
    session.key("Enter")
    frame = "document.querySelector('iframe').contentDocument"
    session.wait_until(lambda: driver.js(f"{frame}.querySelector('[data-box]') !== null"), 5,
                       "Enter in the embedded field to open the error report")
    for chord in ("Tab", "Tab", "Shift+Tab", "Shift+Tab"):
        session.key(chord)
        check(focus_in_host(driver) == ("frame", "OK"),
              f"with the box open, {chord} put the focus at {focus_in_host(driver)}")
    session.key("Enter")
    session.wait_until(lambda: focus_in_host(driver) == ("frame", "EdtAnzahl"), 5,
                       "the focus back in the embedded field after the box")


# --- forced colours and motion ---------------------------------------------------------------


def colour_shares(driver, selector, inset=0):
    """The colours inside what the selector finds (less inset CSS px each side), each with the
    share of the pixels it covers, the commonest first."""
    rect = driver.rect(selector)
    check(rect is not None, f"nothing shows for {selector}")
    rect = {"left": rect["left"] + inset, "top": rect["top"] + inset,
            "width": rect["width"] - 2 * inset, "height": rect["height"] - 2 * inset}
    counts = {}
    for row in driver.session.pixels(rect):
        for colour in row:
            counts[colour] = counts.get(colour, 0) + 1
    total = sum(counts.values())
    return sorted(((colour, count / total) for colour, count in counts.items()),
                  key=lambda entry: -entry[1])


def check_drawn(driver, selector, what, least_share):
    """Beside the commonest colour inside, at least least_share of the pixels show another:
    a glyph or mark drawn on its face."""
    shares = colour_shares(driver, selector, inset=2)
    drawn = 1 - shares[0][1]
    check(drawn >= least_share,
          f"{what}: only {drawn:.0%} of its pixels differ from its face {shares[0][0]}, so "
          "its glyph does not show")


def forced_colours(driver):
    """In forced colours every caption button's glyph and both box icons show on their faces,
    and an active caption bar looks unlike an inactive one. (The session starts with forced
    colours, MEDIA.)"""
    session = driver.session
    driver.start()
    check(driver.js("matchMedia('(forced-colors: active)').matches"),
          "the browser does not emulate forced colours")
    driver.wait_for_focus("EdtAnzahl", "the focus in the field")
    for button in ("minimise", "maximise", "close"):
        check_drawn(driver, caption_button(button), f"the {button} box", 0.05)
    bar = MAIN_WINDOW + " .kw-caption-bar"
    active = colour_shares(driver, bar)[0][0]
    session.key("Enter")
    expect_error_report(driver, "", "the error report")
    inactive = colour_shares(driver, bar)[0][0]
    box_bar = colour_shares(driver, "[data-box] .kw-caption-bar")[0][0]
    check(inactive != active and box_bar == active,
          f"the caption bars: the main window's {active} when active and {inactive} behind "
          f"a box, the box's {box_bar}: an active and an inactive one look alike")
    check_drawn(driver, '[data-box] [data-caption-button="close"]', "the box's close box", 0.05)
    check_drawn(driver, "[data-box] [data-icon]", "the error icon", 0.15)
    driver.close_box("Enter", "the error report")
    session.key("Alt+I")
    expect_information_box(driver, "Alt+I")
    check_drawn(driver, "[data-box] [data-icon]", "the information icon", 0.15)
    driver.close_box("Enter", "the information box")
    # A maximised and a minimised window's box restores: another glyph.
    for button in ("maximise", "minimise"):
        click(driver, caption_button(button), f"{button} box")
        check_drawn(driver, caption_button(button), f"the {button} box's restore glyph", 0.05)
        click(driver, caption_button(button), f"{button} box")


def caption_states_while_clicked_beside(driver):
    """The caption bar of the open box, sampled in every frame for 0.8 s after a click beside
    the box: each state it showed, in order, with repeats folded."""
    driver.session.click(3, 3)
    states = driver.js("""new Promise(done => {
        const bar = document.querySelector("[data-box] .kw-caption-bar");
        const seen = [], start = performance.now();
        (function sample() {
            const style = getComputedStyle(bar);
            const state = [style.backgroundImage, style.backgroundColor, style.color,
                           style.outlineStyle, style.outlineColor].join(" ");
            if (seen[seen.length - 1] !== state)
                seen.push(state);
            if (performance.now() - start < 800)
                requestAnimationFrame(sample);
            else
                done(seen);
        })();
    })""")
    return states


def caption_states_of_error_report(driver):
    """The states of the error report's caption bar while a click beside it is answered."""
    driver.start()
    driver.wait_for_focus("EdtAnzahl", "the focus in the field")
    driver.session.key("Enter")
    expect_error_report(driver, "", "the error report")
    states = caption_states_while_clicked_beside(driver)
    check(driver.boxes()[0]["focusInside"], "a click beside the box took the focus out of it")
    return states


def reduced_motion(driver):
    """A click beside a box flashes its caption bar; in a browser started under reduced motion
    (a second session, as a browser takes the user's setting as it starts) it shows one
    steady highlight instead: one state and back to rest, never on and off again."""
    flashed = caption_states_of_error_report(driver)
    check(len(flashed) >= 4, f"a click beside the box flashed its caption bar through only "
                             f"{flashed}")
    session = driver.session
    with BrowserSession(driver.site, viewport=session.viewport, browser=session.name,
                        media={"prefers-reduced-motion": "reduce"}) as calm:
        calm_driver = PageDriver(calm)
        steady = caption_states_of_error_report(calm_driver)
        problems = calm.console_problems()
    check(len(steady) == 2, f"under reduced motion a click beside the box took its caption "
                            f"bar through {steady}, not one highlight and back")
    check(not problems, "under reduced motion the page reported errors: " + "; ".join(problems))


def small_viewport(driver):
    # Headless Chromium keeps its window at least 500 pixels wide; the page's viewport can be
    # made smaller.
    driver.session.set_viewport(200, 150)
    driver.start()
    rect = driver.rect(MAIN_WINDOW)
    check(rect["left"] == 0 and rect["top"] == 0,
          f"in a viewport smaller than the window it stands at {rect['left']}, {rect['top']}, "
          "not at the page's origin")


# --- the window in the page's HTML ------------------------------------------------------------

MODULE = ("Knobelwix.js", "Knobelwix.wasm")

# Each element of the main window in document order, as [tag, box, font, own text]; the
# window's elements, attributes and texts as a tree, the style attributes left out (the page's
# window takes its style from the style sheet) and so the class and the inert of the page's
# window that stands for the program's until it shows.
WINDOW_STATE = """(async () => {
    await document.fonts.ready;
    const frame = document.querySelector('[data-form="Form1"]');
    await Promise.all([...frame.querySelectorAll("img")].map(image => image.decode()));
    const elements = [frame, ...frame.querySelectorAll("*")].map(element => {
        const rect = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return [element.localName, [rect.left, rect.top, rect.width, rect.height],
                [style.fontFamily, style.fontSize, style.fontWeight, style.lineHeight,
                 style.transform].join(" "),
                element.localName === "input" ? element.value
                    : [...element.childNodes].filter(node => node.nodeType === 3)
                          .map(node => node.data).join("")];
    });
    const tree = node => {
        if (node.nodeType === 3)
            return node.data;
        const attributes = [...node.attributes]
            .filter(attribute => attribute.name !== "style"
                                 && !(node === frame && ["inert", "hidden"]
                                                            .includes(attribute.name)))
            .map(attribute => [attribute.name, attribute.name === "class"
                ? attribute.value.split(" ").filter(name => name !== "kw-static").join(" ")
                : attribute.value]).sort();
        const children = [];
        for (const child of node.childNodes) {
            const made = tree(child);
            if (typeof made === "string" && typeof children[children.length - 1] === "string")
                children[children.length - 1] += made;
            else if (made !== "")
                children.push(made);
        }
        return {tag: node.localName, attributes: attributes, children: children,
                value: node.localName === "input" ? node.value : null};
    };
    return {elements: elements, tree: tree(frame), inert: frame.inert,
            standIn: frame.classList.contains("kw-static"),
            windows: document.querySelectorAll('[data-form="Form1"]').length};
})()"""

# From now until the page is ready: each frame's count of main windows shown.
COUNT_WINDOWS_EACH_FRAME = """(() => {
    window.windowsShown = [];
    const count = () => {
        windowsShown.push([...document.querySelectorAll('[data-form="Form1"]')]
            .filter(frame => frame.getBoundingClientRect().width > 0
                             && getComputedStyle(frame).visibility === "visible").length);
        if (!document.documentElement.hasAttribute("data-ready"))
            requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
})()"""


def first_difference(one, other, where="the window"):
    """Where two of WINDOW_STATE's trees first differ, and how, or None."""
    if isinstance(one, dict) and isinstance(other, dict) and one["tag"] == other["tag"]:
        where = f"{where} > {one['tag']}"
        if one["attributes"] != other["attributes"] or one["value"] != other["value"]:
            return f"{where}: {one['attributes']} {one['value']!r} against " \
                   f"{other['attributes']} {other['value']!r}"
        for at, pair in enumerate(zip(one["children"], other["children"])):
            found = first_difference(*pair, f"{where}[{at}]")
            if found:
                return found
        if len(one["children"]) != len(other["children"]):
            return f"{where}: {len(one['children'])} children against {len(other['children'])}"
        return None
    return None if one == other else f"{where}: {one!r} against {other!r}"


def wait_for_images(driver, what):
    """Waits until the page's images have loaded. An image still loading when its element or
    the page goes is a load that the browser reports as aborted, a failed request (Firefox)."""
    driver.session.wait_until(
        lambda: driver.js("Array.from(document.images).every(image => image.complete)"), 10,
        f"the images {what}")


def open_without_module(driver):
    session = driver.session
    session.server.withhold(*MODULE)
    session.open(driver.page, loaded=False)


def check_window_in_html(driver):
    """The main window that the page's HTML paints while the module is withheld: the page's
    first contentful paint, every control where its layout puts it, the window centred and
    inert (a click into the field and typing reach nothing). Its state (WINDOW_STATE)."""
    session = driver.session
    session.wait_until(lambda: driver.js("performance.getEntriesByName("
                                         "'first-contentful-paint').length > 0"), 10,
                       "the page's first contentful paint without its module")
    state = driver.js(WINDOW_STATE)
    check(state["standIn"] and state["inert"] and state["windows"] == 1
          and driver.exit_code() is None
          and not driver.js("document.documentElement.hasAttribute('data-ready')"),
          f"without its module the page shows {state['windows']} main windows, the page's own "
          f"one {'inert' if state['inert'] else 'not inert'}: {state['tree']['attributes']}")
    check(main_caption(driver) == MAIN_CAPTION,
          f"the page's window's caption is {main_caption(driver)!r}, not {MAIN_CAPTION!r}")
    check_layout(driver, 1)
    check_centred(driver, 1, "the page's main window")
    click(driver, control("EdtAnzahl"), "field")
    session.type_text("5")
    check(driver.field_text() == "" and driver.focused_control() is None,
          f"a click into the page's inert window put the focus on {driver.focused_control()} "
          f"and typing 5 left {driver.field_text()!r} in the field")
    return state


def window_in_html(driver):
    session = driver.session
    # On a screen the window is not laid out for, the first paint waits for the program.
    session.set_viewport(1024, 768, 2)
    open_without_module(driver)
    check(driver.js("document.readyState") != "loading" and driver.rect(MAIN_WINDOW) is None,
          "at a device pixel ratio of 2 the page's HTML shows its main window")
    session.server.release()
    driver.wait_for_main_window()
    session.set_viewport(1024, 768, 1)
    wait_for_images(driver, "at a device pixel ratio of 1")

    open_without_module(driver)
    painted = check_window_in_html(driver)
    wait_for_images(driver, "of the window in the page's HTML")
    driver.js(COUNT_WINDOWS_EACH_FRAME)
    session.server.release()
    driver.wait_for_main_window()
    shown = driver.js("windowsShown")
    check(set(shown) == {1}, f"while the program took over, the frames showed these numbers of "
                             f"main windows: {shown}")
    running = driver.js(WINDOW_STATE)
    check(running["windows"] == 1 and not running["standIn"] and not running["inert"],
          f"once the program runs, {running['windows']} main windows are in the page, the "
          f"page's own {'still' if running['standIn'] else 'not'} among them")
    moved = [f"{before} became {after}" for before, after
             in zip(painted["elements"], running["elements"]) if before != after]
    check(not moved and len(painted["elements"]) == len(running["elements"]),
          f"the program's window does not draw the page's one again: {len(moved)} of its "
          f"{len(running['elements'])} elements changed, first " + "; ".join(moved[:3]))
    difference = first_difference(running["tree"], painted["tree"])
    check(difference is None, f"the program's window is not built as the page's: {difference}")
    driver.wait_for_focus("EdtAnzahl", "the focus in the field once the program runs")


# --- accessibility ----------------------------------------------------------------------------


def ax_value(node, key):
    return (node.get(key) or {}).get("value")


def ax_nodes(session):
    """The accessibility tree's nodes that are not ignored, each as (role, name, node)."""
    return [(ax_value(node, "role"), ax_value(node, "name"), node)
            for node in session.accessibility_tree() if not node.get("ignored")]


def ax_property(node, name):
    return next((prop["value"].get("value") for prop in node.get("properties", [])
                 if prop["name"] == name), None)


def check_box_node(session, role, caption, text, what):
    nodes = [(r, n, node) for r, n, node in ax_nodes(session) if r == role]
    check(len(nodes) == 1 and nodes[0][1] == caption,
          f"{what}: the tree holds {[(r, n) for r, n, _ in nodes]} of role {role}, not one "
          f"named {caption!r}")
    node = nodes[0][2]
    check(ax_property(node, "modal") is True, f"{what}: the {role} is not modal")
    # A screen reader reads the box's text with its name when it opens.
    description = ax_value(node, "description") or ""
    check(text in description,
          f"{what}: the {role}'s description {description!r} does not hold its text {text!r}")


def check_roles_and_names(session):
    """Each control's role and name as a screen reader is told them, and the one text field."""
    problems = []
    for name, (role, label, _) in ACCESSIBLE.items():
        # The window's close box is a button named Schließen too.
        found = session.accessible(role, label)
        if name not in found:
            problems.append(f"the {role} elements named {label!r} are {found}, not {name}")
    check(not problems, "in the accessibility tree " + "; ".join(problems))
    textboxes = session.accessible("textbox")
    check(textboxes == ["EdtAnzahl"], f"the tree's text fields are {textboxes}")


def check_box_named(session, role, caption, what):
    found = session.accessible(role, caption, "element => element.hasAttribute('data-box')")
    check(found == [True], f"{what}: the tree's {role} elements named {caption!r} are "
                           f"{found} (true for a box), not the one box")


def check_access_keys(session):
    problems = []
    for name, (role, label, shortcut) in ACCESSIBLE.items():
        node = session.accessibility_node(control(name))
        got = None if node is None else (ax_value(node, "role"), ax_value(node, "name"),
                                         ax_property(node, "keyshortcuts"))
        if got != (role, label, shortcut):
            problems.append(f"{name} is {got}, not {(role, label, shortcut)}")
    check(not problems, "in the accessibility tree " + "; ".join(problems))


def accessibility(driver):
    """Roles and names in every browser; the access keys, the boxes' modality and their
    descriptions where the browser's protocol reads its accessibility tree."""
    driver.start()
    session = driver.session
    tree = session.reads_accessibility_tree
    driver.wait_for_focus("EdtAnzahl", "the focus in the field")
    check_roles_and_names(session)
    if tree:
        check_access_keys(session)
    boxes = [(["Enter"], "alertdialog", TITLE, ERROR_TEXT.format(""), "the error report"),
             (["3", "Enter"], "dialog", TITLE, "...", "the result box"),
             (["Alt+I"], "dialog", "Informationen", MAIN_CAPTION, "the information box")]
    for keys, role, caption, text, what in boxes:
        session.key(*keys)
        driver.expect_box(what, role)
        check_box_named(session, role, caption, what)
        if tree:
            check_box_node(session, role, caption, text, what)
        driver.close_box("Enter", what)
    if not tree:
        raise Skipped("the roles and names were right; the access keys, the boxes' modality "
                      f"and their descriptions are not read in {session.name}, whose protocol "
                      "gives no accessibility tree")


# --- requests and storage ---------------------------------------------------------------------


def site_files(site):
    files = set()
    for folder, _, names in os.walk(site):
        for name in names:
            files.add(os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/"))
    return files


# What the start waits for (the program's module), which the page's HTML itself asks for as it
# is read. The window's style sheet and faces are in the HTML.
START_NEEDS = ("Knobelwix.js", "Knobelwix.wasm")
# The style sheet and faces as files, which only a page whose own sheet is refused loads.
STYLE_FILES = ("Knobelwix.css", "fonts/KnobelwixSans.woff2", "fonts/KnobelwixSans-Bold.woff2",
               "fonts/KnobelwixHeading-Bold.woff2")


def asked_for(requests):
    """Each file's name and what asked for it each time, of (URL, initiator) pairs."""
    asked = {}
    for url, initiator in requests:
        name = urllib.parse.unquote(urllib.parse.urlsplit(url).path).lstrip("/")
        asked.setdefault(name, []).append(initiator)
    return asked


def check_asked_for_once(session):
    """Each file the start needs was asked for once: the scripts that use them took the
    answers to the page's early requests instead of asking again."""
    asked = asked_for((url, None) for url in session.requested_urls())
    wrong = {name: len(asked.get(name, [])) for name in START_NEEDS
             if len(asked.get(name, [])) != 1}
    check(not wrong, "of the files the start needs, these were not asked for once (times "
                     f"asked): {wrong}")


def check_asked_for_by_the_html(session):
    """The HTML's parser asked for each file the start needs, no script first."""
    asked = asked_for(session.requests_by_initiator())
    wrong = {name: asked.get(name) for name in START_NEEDS
             if asked.get(name) != ["parser"]}
    check(not wrong, "of the files the start needs, these were not asked for by the "
                     f"page's HTML (who asked, each time): {wrong}")


def requests(driver):
    session = driver.session
    driver.start()
    check_start(driver)
    session.type_text("2147483647")
    session.key("Enter")
    expect_result_box(driver, "the result box for 2147483647")
    driver.close_box("Enter", "the result box")
    session.key("Alt+I")
    expect_information_box(driver, "Alt+I")
    driver.close_box("Escape", "the information box")

    files = site_files(driver.site)
    strays = []
    # Of what the page asked for, the files: not the faces in its own style sheet's data: URLs.
    urls = [url for url in session.requested_urls() if not url.startswith("data:")]
    for url in urls:
        parts = urllib.parse.urlsplit(url)
        origin = f"{parts.scheme}://{parts.netloc}"
        name = urllib.parse.unquote(parts.path).lstrip("/")
        if origin != session.origin or name not in files:
            strays.append(url)
    check(not strays, f"the page asked for what is not a file of the site: {strays}")
    failed = [entry for entry in session.server.logged() if entry[2] != 200]
    check(not failed, f"the server answered requests with an error: {failed}")
    check_asked_for_once(session)
    loaded = sorted(set(asked_for((url, None) for url in urls)) & set(STYLE_FILES))
    check(not loaded, f"the page loaded the style sheet or faces that its HTML carries: {loaded}")

    stored = driver.js("""(async () => ({
        cookie: document.cookie,
        local: localStorage.length,
        session: sessionStorage.length,
        databases: (await indexedDB.databases()).map(database => database.name),
        caches: await caches.keys(),
        workers: (await navigator.serviceWorker.getRegistrations()).length,
    }))()""")
    cookies = session.cookies()
    check(stored == {"cookie": "", "local": 0, "session": 0, "databases": [], "caches": [],
                     "workers": 0} and not cookies,
          f"the page stored something: {stored}, cookies {cookies}")

    policy = driver.js("""document.querySelector('meta[http-equiv="Content-Security-Policy"]')
        ?.content ?? null""")
    check(policy is not None, "the page carries no Content-Security-Policy")
    directives = {part.split()[0]: part.split()[1:]
                  for part in policy.split(";") if part.strip()}
    scripts = directives.get("script-src", directives.get("default-src"))
    check(scripts is not None and "'unsafe-inline'" not in scripts
          and all(source in ("'self'", "'wasm-unsafe-eval'") for source in scripts)
          and directives.get("default-src") in (["'self'"], ["'none'"]),
          f"the page's policy allows more than its own files: {policy!r}")
    # The one inline sheet by its hash, and faces from data: URLs, which only it can name.
    styles = directives.get("style-src", [])
    carried = driver.js("[...document.querySelectorAll('style')].length")
    check(carried == 1 and len(styles) == 2 and styles[0] == "'self'"
          and re.fullmatch(r"'sha256-[A-Za-z0-9+/]{43}='", styles[1])
          and directives.get("font-src") == ["'self'", "data:"],
          f"the page's policy allows more styles or faces than its own ({carried} inline "
          f"sheets): {policy!r}")
    inline = driver.js("[...document.scripts].filter(script => !script.src).length")
    check(inline == 0, f"the page holds {inline} inline scripts")
    problems = session.console_problems()
    check(not problems, "the page reported errors: " + "; ".join(problems))
    driver.session.key("Alt+S")
    driver.wait_for_exit("Alt+S")
    paths = sorted({urllib.parse.urlsplit(url).path for url in urls})
    print(f"requests: {len(urls)} for {len(paths)} of the site's "
          f"{len(files)} files: " + ", ".join(paths))
    try:
        check_asked_for_by_the_html(session)
    except NotInThisBrowser as cannot:
        raise Skipped(f"the rest was right; whether the page's HTML itself asked for the files "
                      f"the start needs is not seen: {cannot}") from None


NOT_STARTED = "Knobelwix konnte nicht gestartet werden."


def check_says_why_not_started(driver, page, why, what):
    """The page says that Knobelwix could not be started, and why; never that it ended, and no
    window shows."""
    session = driver.session
    session.open(page)
    session.wait_until(lambda: NOT_STARTED in driver.js("document.body.innerText"), 10,
                       f"the page to say that Knobelwix could not be started {what}")
    said = driver.js("document.body.innerText").strip()
    check(why in said and "beendet" not in said,
          f"{what} the page says {said!r}, which does not name {why!r} or says that it ended")
    check(driver.rect(MAIN_WINDOW) is None, f"{what} a main window shows")
    print(f"{what}: {said!r}")


def scripts_off(driver):
    check_says_why_not_started(driver, "Knobelwix.html", "JavaScript", "with scripts off")


def no_webassembly(driver):
    # A browser without WebAssembly: the page's scripts find no WebAssembly object. (V8's own
    # switch for it is no longer honoured by Chromium.)
    driver.session.add_start_script("delete globalThis.WebAssembly;")
    check_says_why_not_started(driver, "Knobelwix.html", "WebAssembly", "without WebAssembly")


# What a server's policy header refuses that the page's own allows, cut from the page's policy
# as such a header would cut it: compiling WebAssembly, and the page's inline style sheet (a
# policy that allows style sheets by their files only).
WASM_EVAL = r" 'wasm-unsafe-eval'"
INLINE_SHEET = r" 'sha256-[A-Za-z0-9+/]+={0,2}'"
# Sites that cannot start, each in a folder of its own beside the whole site: files left out,
# what the policy refuses; with what the page must name.
BROKEN_SITES = {
    "ohne-wasm": ({"Knobelwix.wasm"}, None, "Knobelwix.wasm"),
    "ohne-js": ({"Knobelwix.js"}, None, "Knobelwix.js"),
    "ohne-wasm-eval": (set(), WASM_EVAL, "'wasm-unsafe-eval'"),
    "ohne-stil": ({"Knobelwix.css"}, INLINE_SHEET, "Knobelwix.css"),
    "ohne-schrift": ({"fonts/KnobelwixSans.woff2"}, INLINE_SHEET, "Schrift"),
}
# A site whose inline sheet the policy refuses, and that starts all the same.
SHEET_REFUSED = ("sheet-refused", (set(), INLINE_SHEET))


def make_sites(site, served, sites):
    """Lays out in served the whole site (under "site") and each of sites (folder: (files left
    out, what the policy refuses)), of symbolic links to the site's files."""
    os.symlink(os.path.abspath(site), os.path.join(served, "site"))
    for folder, (left_out, refused) in sites.items():
        for name in site_files(site) - left_out:
            target = os.path.join(served, folder, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if refused and name == "Knobelwix.html":
                with open(os.path.join(site, name), encoding="utf-8") as file:
                    page, cut = re.subn(refused, "", file.read(), count=2)
                check(cut == 1, f"the page's policy allows {refused!r} {cut} times, not once")
                with open(target, "w", encoding="utf-8") as file:
                    file.write(page)
            else:
                os.symlink(os.path.abspath(os.path.join(site, name)), target)


def cannot_start(driver):
    for folder, (_, _, why) in BROKEN_SITES.items():
        check_says_why_not_started(driver, f"{folder}/Knobelwix.html", why, f"in {folder}/")


def sheet_refused(driver):
    """A server's policy refuses the page's inline style sheet: the page loads the same sheet
    and the faces from their files, the window in its HTML shows as it does otherwise once they
    have come, and the program starts."""
    session = driver.session
    folder = SHEET_REFUSED[0]
    driver.page = f"{folder}/Knobelwix.html"
    session.server.withhold(*(f"{folder}/{name}" for name in MODULE))
    session.open(driver.page, loaded=False)
    check_window_in_html(driver)
    wait_for_images(driver, "of the window in the page's HTML")
    session.server.release()
    driver.wait_for_main_window()
    check_start(driver)
    asked = asked_for((url, None) for url in session.requested_urls())
    wrong = {name: len(asked.get(f"{folder}/{name}", [])) for name in STYLE_FILES
             if len(asked.get(f"{folder}/{name}", [])) != 1}
    check(not wrong, "of the style sheet and faces, these were not loaded from their files "
                     f"once (times asked): {wrong}")


SCENARIOS = {"walk": walk, "titles": titles,
             "density-1.25": lambda driver: density(driver, 1.25),
             "density-2": lambda driver: density(driver, 2),
             "caption-buttons": caption_buttons, "alt-f4": alt_f4,
             "small-viewport": small_viewport,
             "accessibility": accessibility, "requests": requests, "scripts-off": scripts_off,
             "no-webassembly": no_webassembly, "cannot-start": cannot_start, "phone": phone,
             "forced-colours": forced_colours, "reduced-motion": reduced_motion,
             "box-text": box_text, "embedded": embedded, "window-in-html": window_in_html,
             "sheet-refused": sheet_refused}
# Scenarios whose page reports errors on purpose (files not found, the policy's refusal).
REPORTS_ERRORS = {"cannot-start", "sheet-refused"}
# Scripts switched off in the browser's settings, as a user does.
WITHOUT_SCRIPTS = {"scripts-off"}
# Each scenario's browser: viewport in CSS pixels, device pixel ratio.
BROWSERS = {"density-1.25": ((1024, 768), 1.25), "density-2": ((1024, 768), 2),
            "phone": ((360, 640), 2)}
# The media features each scenario's browser starts with, as the user's system sets them.
MEDIA = {"forced-colours": {"forced-colors": "active"}}
# A phone's touch screen, whose viewport heeds the page's viewport settings.
PHONE = {"phone"}
# The page under the other names of TITLES; the site's own address ("/") gets its index.html
# from the server, as from any web server.
ALIASES = {urllib.parse.unquote(served): "Knobelwix.html" for served in TITLES if served}


def main(argv):
    given = command_line(argv, __doc__, SCENARIOS)
    if given is None:
        return 2
    site, scenario, artifacts = given
    if tools_missing(missing_tools()):
        return 1
    check(os.path.isfile(os.path.join(site, "Knobelwix.html")), f"no Knobelwix.html in {site}")
    if scenario in ("cannot-start", "sheet-refused", "embedded"):
        served = tempfile.mkdtemp(prefix="knobelwix-sites-")
        atexit.register(shutil.rmtree, served, True)
        if scenario == "cannot-start":
            make_sites(site, served, {folder: (left_out, refused)
                                      for folder, (left_out, refused, _) in BROKEN_SITES.items()})
        elif scenario == "sheet-refused":
            make_sites(site, served, dict([SHEET_REFUSED]))
        else:
            os.symlink(os.path.abspath(site), os.path.join(served, "site"))
            with open(os.path.join(served, "host.html"), "w", encoding="utf-8") as file:
                file.write(HOST_PAGE)
        site = served
    drivers = []
    viewport, ratio = BROWSERS.get(scenario, ((1024, 768), 1))

    def open_session():
        return BrowserSession(site, viewport=viewport, device_pixel_ratio=ratio,
                              aliases=ALIASES, scripts=scenario not in WITHOUT_SCRIPTS,
                              media=MEDIA.get(scenario), touch=scenario in PHONE,
                              mobile=scenario in PHONE)

    def play(session):
        driver = PageDriver(session)
        driver.site, driver.artifacts = site, artifacts
        drivers.append(driver)
        SCENARIOS[scenario](driver)
        problems = session.console_problems()
        check(not problems or scenario in REPORTS_ERRORS,
              "the page reported errors: " + "; ".join(problems))

    def details(session):
        lines = [session.browser_state(), "page console:"]
        lines += ["  " + line for line in session.console_problems()]
        lines.append("requests: " + json.dumps(session.server.logged()))
        return lines

    return run_scenario(f"web-{scenario}", artifacts, open_session, play, details)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
