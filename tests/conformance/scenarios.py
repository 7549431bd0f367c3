"""The behaviours of Knobelwix's window and its boxes, written once for every build.

Each scenario is a walk a user makes, as a list of steps, each step a tuple. Every build's
drivers play the same list (conformance.py): the reference backend in-process, the Qt program on
X11 and on Wayland, the Windows program under Wine and the page in a browser. Data only: the
drivers give the steps their meaning.

What the user does:
  ("type", TEXT)        types TEXT into the focused control, key by key
  ("key", CHORD)        presses a key: "Enter", "Shift+Enter", "Alt+F4", "Shift+F10", "Menu",
                        "Tab", "Shift+Tab", "Escape", "Backspace", "Alt+I", a letter ...
  ("paste", TEXT)       the clipboard holds TEXT (line breaks and all); Ctrl+V in the field
What must follow:
  ("box", CAPTION, ICON, TEXT)
                        one box is open, with that caption, icon (None, "information" or
                        "error") and text (its lines joined by "\\n"), and it holds the keys
  ("still", "box", CAPTION, ICON, TEXT)
                        after a key that must not reach the main window: once the key has had
                        time to act, still only that box is open, and the program runs
  ("copy", CAPTION, TEXT)
                        Ctrl+C in the open box puts the box's copy on the clipboard: a rule of
                        27 hyphens, the caption, the rule, the text's lines, the rule, "OK" and
                        three spaces, the rule, every line ended by CR LF
  ("no-box",)           no box opened and the program still runs
  ("focus", CONTROL, FIELD, SELECTED)
                        the control of that name has the focus, the field holds FIELD (and
                        shows it), and with SELECTED True its whole text is selected (False:
                        not; None: not looked at)
  ("menu", ITEMS)       the field's context menu is open and offers ITEMS among its entries
                        (their German names, without access letters and shortcuts)
  ("exit", CODE)        the program ends with that exit code

A scenario the program cannot show on a platform, or a driver cannot see there, names the
platform in "marks" with the reason; its test then reports itself skipped there, never passed.
The platforms: "reference" (the reference backend, in every build), "linux" (the Qt program on
X11 and on Wayland), "windows" (the Windows program under Wine), "web" (the page).
"bare_desktop": where the platform may run with or without a window manager (X11), the walk
runs without one.
"""

TITLE = "Knobelwix"  # the application title of the program as built
MAIN_CAPTION = "Knobelwix (V0.9)"
INFORMATION_CAPTION = "Informationen"
INFORMATION_TEXT = "\n".join([
    MAIN_CAPTION,
    'Kleines "Knobelwix-Programm" zur Frage: Was mache ich?',
    "",
    "Knobelwix-Team, 2026",
    "", "", "", "", "",
    "Kontakt: knobelwix@example.org",
])
RESULT_TEXT = "..."


def error_text(typed):
    return f"'{typed}' ist kein g\u00fcltiger Integerwert."


FIELD = "EdtAnzahl"
LOS_GEHTS = "BitBtnLosGehts"
INFORMATION = "BitBtnInformation"
SCHLIESSEN = "BitBtnSchliessen"
# The entries that the field's context menu offers on every platform.
CONTEXT_MENU = ["Kopieren", "Einf\u00fcgen"]

RESULT_BOX = ("box", TITLE, None, RESULT_TEXT)
INFORMATION_BOX = ("box", INFORMATION_CAPTION, "information", INFORMATION_TEXT)

NO_MENUS = "the reference backend has no menus"
NO_CLIPBOARD = "the reference backend has no clipboard to paste from"
NO_SELECTION = "the reference backend's field has no selection"
PAGE_MENU = ("the page leaves the field's context menu to the browser, which draws it outside "
             "the page in the browser's own language")
WINE_MENU = ("the Windows-side probe reads no menu's entries: Wine keeps a menu in the process "
             "that made it")


def error_box(typed):
    return ("box", TITLE, "error", error_text(typed))


SCENARIOS = {
    "result-box": {
        "about": "12 and Enter in the field: the result box, its copy; Enter and Escape close "
                 "it and the focus comes back to the field with its 12",
        "steps": [("type", "12"), ("key", "Enter"), RESULT_BOX,
                  ("copy", TITLE, RESULT_TEXT), ("key", "Enter"), ("focus", FIELD, "12", None),
                  ("key", "Enter"), RESULT_BOX, ("key", "Escape"),
                  ("focus", FIELD, "12", None)],
    },
    "box-is-modal": {
        "about": "while the result box is open the main window takes no input: its access keys "
                 "and typed letters neither close the window, open a second box nor reach the "
                 "field",
        "steps": [("type", "12"), ("key", "Enter"), RESULT_BOX, ("key", "Alt+S"),
                  ("still",) + RESULT_BOX, ("key", "Alt+I"), ("still",) + RESULT_BOX,
                  ("type", "7"), ("still",) + RESULT_BOX, ("key", "Escape"),
                  ("focus", FIELD, "12", None)],
    },
    "information-box": {
        "about": "Alt+I: the information box with its icon, text and copy; Escape closes it",
        "steps": [("key", "Alt+I"), INFORMATION_BOX, ("copy", INFORMATION_CAPTION,
                                                      INFORMATION_TEXT),
                  ("key", "Escape"), ("focus", FIELD, "", None)],
    },
    "information-button": {
        "about": "Enter, and the letter I alone, on the focused information button open the "
                 "information box, not a run; the focus comes back to the button",
        "steps": [("key", "Tab"), ("key", "Tab"), ("focus", INFORMATION, "", None),
                  ("key", "Enter"), INFORMATION_BOX, ("key", "Enter"),
                  ("focus", INFORMATION, "", None), ("key", "i"), INFORMATION_BOX,
                  ("key", "Escape"), ("focus", INFORMATION, "", None)],
    },
    "error-box-empty": {
        "about": "Enter at once on the empty field: the error report; Enter closes it",
        "steps": [("key", "Enter"), error_box(""), ("key", "Enter"), ("focus", FIELD, "", None)],
    },
    "error-box-letters": {
        "about": "abc and Enter: the error report quotes abc; Escape closes it, the field "
                 "keeps abc",
        "steps": [("type", "abc"), ("key", "Enter"), error_box("abc"), ("key", "Escape"),
                  ("focus", FIELD, "abc", None)],
    },
    "error-box-too-large": {
        "about": "2147483648, one above the largest count, and Enter: the error report",
        "steps": [("type", "2147483648"), ("key", "Enter"), error_box("2147483648"),
                  ("key", "Enter"), ("focus", FIELD, "2147483648", None)],
    },
    "error-box-copy": {
        "about": "Ctrl+C in the error report for 12x copies it as the program's own boxes do",
        "steps": [("type", "12x"), ("key", "Enter"), error_box("12x"),
                  ("copy", TITLE, error_text("12x")), ("key", "Enter"),
                  ("focus", FIELD, "12x", None)],
    },
    "largest-count": {
        "about": "2147483647, the largest count, runs to its end and gives the result box",
        "steps": [("type", "2147483647"), ("key", "Enter"), RESULT_BOX, ("key", "Enter"),
                  ("focus", FIELD, "2147483647", None)],
    },
    "modified-enter-on-button": {
        "about": "Shift+Enter, Ctrl+Enter and Alt+Enter on the focused information button do "
                 "nothing; Enter alone opens its box",
        "steps": [("key", "Tab"), ("key", "Tab"), ("focus", INFORMATION, "", None),
                  ("key", "Shift+Enter"), ("no-box",), ("key", "Ctrl+Enter"), ("no-box",),
                  ("key", "Alt+Enter"), ("no-box",), ("focus", INFORMATION, "", None),
                  ("key", "Enter"), INFORMATION_BOX, ("key", "Escape"),
                  ("focus", INFORMATION, "", None)],
    },
    "modified-enter-in-field": {
        "about": "Shift+Enter, Ctrl+Enter and Alt+Enter in the field run nothing; Enter alone "
                 "gives the result box",
        "steps": [("type", "5"), ("key", "Shift+Enter"), ("no-box",), ("key", "Ctrl+Enter"),
                  ("no-box",), ("key", "Alt+Enter"), ("no-box",), ("focus", FIELD, "5", None),
                  ("key", "Enter"), RESULT_BOX, ("key", "Escape"), ("focus", FIELD, "5", None)],
    },
    "escape-does-nothing": {
        "about": "Escape in the field and on the close button neither closes nor runs anything",
        "steps": [("type", "4"), ("key", "Escape"), ("no-box",), ("focus", FIELD, "4", None),
                  ("key", "Shift+Tab"), ("focus", SCHLIESSEN, "4", None), ("key", "Escape"),
                  ("no-box",), ("focus", SCHLIESSEN, "4", None)],
    },
    "tab-order": {
        "about": "the focus starts in the empty field; Tab goes through the field, Los geht's!, "
                 "Information and Schlie\u00dfen and round, Shift+Tab back",
        "steps": [("focus", FIELD, "", None), ("key", "Tab"), ("focus", LOS_GEHTS, "", None),
                  ("key", "Tab"), ("focus", INFORMATION, "", None), ("key", "Tab"),
                  ("focus", SCHLIESSEN, "", None), ("key", "Tab"), ("focus", FIELD, "", None),
                  ("key", "Shift+Tab"), ("focus", SCHLIESSEN, "", None), ("key", "Shift+Tab"),
                  ("focus", INFORMATION, "", None), ("key", "Shift+Tab"),
                  ("focus", LOS_GEHTS, "", None), ("key", "Shift+Tab"),
                  ("focus", FIELD, "", None)],
    },
    "access-keys": {
        "about": "Alt+L runs on the 3 typed, Alt+I opens the information box, Alt+S ends the "
                 "program with exit code 0",
        "steps": [("type", "3"), ("key", "Alt+L"), RESULT_BOX, ("key", "Enter"),
                  ("focus", FIELD, "3", None), ("key", "Alt+I"), INFORMATION_BOX,
                  ("key", "Enter"), ("focus", FIELD, "3", None), ("key", "Alt+S"),
                  ("exit", 0)],
    },
    "focus-back-selects": {
        "about": "when the result box, the information box and the error report close, the "
                 "field has the focus back with its whole text selected, so typing replaces it",
        "steps": [("type", "12"), ("key", "Enter"), RESULT_BOX, ("key", "Enter"),
                  ("focus", FIELD, "12", True), ("key", "Alt+I"), INFORMATION_BOX,
                  ("key", "Escape"), ("focus", FIELD, "12", True), ("type", "abc"),
                  ("focus", FIELD, "abc", False), ("key", "Enter"), error_box("abc"),
                  ("key", "Enter"), ("focus", FIELD, "abc", True)],
        "marks": {"reference": NO_SELECTION},
    },
    "alt-f4-ends-program": {
        "about": "Alt+F4 in the main window with text in the field ends the program at once "
                 "with exit code 0",
        "steps": [("type", "99"), ("key", "Alt+F4"), ("exit", 0)],
    },
    "alt-f4-closes-box": {
        "about": "Alt+F4 in the error report, the result box and the information box closes "
                 "the box as its close box does; the program goes on, and Alt+F4 then ends it "
                 "with code 0",
        "steps": [("key", "Enter"), error_box(""), ("key", "Alt+F4"), ("no-box",),
                  ("focus", FIELD, "", None),
                  ("type", "12"), ("key", "Enter"), RESULT_BOX, ("key", "Alt+F4"),
                  ("no-box",), ("focus", FIELD, "12", None), ("key", "Alt+I"),
                  INFORMATION_BOX, ("key", "Alt+F4"), ("no-box",),
                  ("focus", FIELD, "12", None), ("key", "Alt+F4"), ("exit", 0)],
    },
    "alt-f4-bare-desktop": {
        "about": "the same without a window manager that binds Alt+F4: the program handles it",
        "steps": [("type", "12"), ("key", "Enter"), RESULT_BOX, ("key", "Alt+F4"),
                  ("no-box",), ("focus", FIELD, "12", None), ("key", "Alt+F4"), ("exit", 0)],
        "bare_desktop": True,
    },
    "context-menu-shift-f10": {
        "about": "Shift+F10 in the field opens its German context menu; Escape closes it",
        "steps": [("type", "12"), ("key", "Shift+F10"), ("menu", CONTEXT_MENU),
                  ("key", "Escape"), ("focus", FIELD, "12", None)],
        "marks": {"reference": NO_MENUS, "web": PAGE_MENU, "windows": WINE_MENU},
    },
    "context-menu-key": {
        "about": "the Menu key in the field opens its German context menu; Escape closes it",
        "steps": [("type", "12"), ("key", "Menu"), ("menu", CONTEXT_MENU), ("key", "Escape"),
                  ("focus", FIELD, "12", None)],
        "marks": {"reference": NO_MENUS, "web": PAGE_MENU, "windows": WINE_MENU},
    },
}

# A paste into the one-line field keeps the text up to its first line break, CR or LF, as the
# platform's one-line edit does; the field holds what it shows, so Enter runs on that.
PASTES = {
    "paste-line-feed": ("7\nabc", "7"),
    "paste-carriage-return-line-feed": ("7\r\nabc", "7"),
    "paste-trailing-line-break": ("12\n", "12"),
    "paste-carriage-return": ("4\rx", "4"),
}
for _name, (_pasted, _kept) in PASTES.items():
    SCENARIOS[_name] = {
        "about": f"pasting {_pasted!r} into the field leaves {_kept!r} in it, and Enter runs "
                 f"on {_kept!r}",
        "steps": [("paste", _pasted), ("focus", FIELD, _kept, None), ("key", "Enter"),
                  RESULT_BOX, ("key", "Escape"), ("focus", FIELD, _kept, None)],
        "marks": {"reference": NO_CLIPBOARD},
    }

PLATFORMS = ("reference", "linux", "windows", "web")


def box_copy(caption, text):
    """What Ctrl+C in a box with one OK button puts on the clipboard."""
    rule = "-" * 27
    lines = [rule, caption, rule, *text.split("\n"), rule, "OK   ", rule]
    return "".join(line + "\r\n" for line in lines)
