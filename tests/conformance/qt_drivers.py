"""The conformance walks on the Qt program, on an X display of its own (Xvfb with openbox, or
none for a bare desktop; drive/xsession.py) and on a headless sway (tests/e2e/
waylandsession.py). Keys are the window system's own (xdotool's XTEST events, wtype's virtual
keyboard); the clipboard is the window system's (xclip, wl-clipboard); what the windows hold,
where the focus is and what the field holds and selects are read as a screen reader reads them,
through AT-SPI (atspi_probe.py) on a session bus of the walk's own; a box's icon is told by its
colours."""

import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from driver import MAIN_TITLE  # noqa: E402
from driver import Driver as XDriver  # noqa: E402
from icons import icon_of  # noqa: E402
from scenario import Failure  # noqa: E402
from session import SessionError  # noqa: E402
from waylandsession import DUMMY_KEY, WaylandSession  # noqa: E402
from xsession import XSession  # noqa: E402

APPLICATION = "Knobelwix"
SYSTEM_PYTHON = "/usr/bin/python3"
SENTINEL = "(nothing copied)"
BUTTONS = {"Los geht's!": "BitBtnLosGehts", "Information": "BitBtnInformation",
           "Schlie\u00dfen": "BitBtnSchliessen"}
MENU_CHORDS = ("Shift+F10", "Menu")
KEY_NAMES = {"Enter": "Return", "Escape": "Escape", "Tab": "Tab", "Backspace": "BackSpace",
             "F4": "F4", "F10": "F10", "Menu": "Menu"}


def entry_name(name):
    """A menu entry's name without its access letter's ampersand and its shortcut."""
    return name.split("\t")[0].replace("&", "")


class QtDriver:
    """What the two window systems share: AT-SPI, the boxes, the focus, the exit code."""

    def __init__(self, program):
        self.program = program
        self._menu_told = None
        self.notes = []
        self.session = None
        self.app = None

    def __exit__(self, *exc):
        if self.session is not None:
            self.session.__exit__(*exc)

    def _open(self, session):
        self.session = session.__enter__()
        try:
            self.session.start_session_bus()
            # As with a screen reader running: accessibility asked for.
            self.session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            # The probe and what it shares with the end-to-end tests' reader, where the session's
            # user may read them.
            self._probe_script = os.path.join(self.session.scratch_dir(), "atspi_probe.py")
            for source in (os.path.join(HERE, "atspi_probe.py"),
                           os.path.join(HERE, "..", "common", "atspi_common.py")):
                copied = os.path.join(self.session.scratch_dir(), os.path.basename(source))
                shutil.copy(source, copied)
                self._own(copied)
        except BaseException:
            self.session.__exit__(None, None, None)
            self.session = None
            raise
        return self

    def _own(self, path):
        pass

    def _tool(self, argv, input_text=None, timeout=10):
        """The output of a tool run to its end in the session; SessionError if it fails."""
        done = subprocess.run(argv, env=self.session.env, capture_output=True, timeout=timeout,
                              input=None if input_text is None else input_text.encode(),
                              stdin=subprocess.DEVNULL if input_text is None else None,
                              **self.session._popen_options())
        if done.returncode != 0:
            raise SessionError(f"{' '.join(argv[:2])} failed: "
                               + done.stderr.decode(errors="replace").strip())
        return done.stdout.decode(errors="replace")

    def _serve_clipboard(self, argv, text):
        """Starts a tool that takes the clipboard with the text and stays to serve it (until
        another program takes the clipboard or the desktop ends): nothing waits for its
        output."""
        done = subprocess.run(argv, env=self.session.env, input=text.encode(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10,
                              **self.session._popen_options())
        if done.returncode != 0:
            raise SessionError(f"{argv[0]} did not take the clipboard ({done.returncode})")

    def accessible(self):
        out = self._tool([SYSTEM_PYTHON, self._probe_script, APPLICATION], timeout=30)
        return json.loads(out)

    def wait_for_accessible(self):
        self.session.wait_until(lambda: self.accessible()["windows"], 20,
                                "the program to show itself to a screen reader")

    def boxes(self):
        seen = self.accessible()
        found = []
        for window in seen["windows"] or []:
            if not window["showing"] or window["role"] == "frame" or "items" in window:
                continue
            text = "\n".join(label for label in window["labels"] if label)
            found.append({"caption": window["name"], "icon": self._icon(window["name"]),
                          "text": text.replace("\r\n", "\n")})
        return found

    def focus(self):
        seen = self.accessible()
        focus, field = seen.get("focus"), seen.get("field") or {}
        control = None
        if focus is not None:
            if focus["role"] == "text":
                control = "EdtAnzahl"
            elif focus["role"] == "push button":
                control = BUTTONS.get(focus["name"], focus["name"])
            else:
                control = f"{focus['role']} {focus['name']!r}"
        # Only the main window's field: a box's focus is none of its controls.
        if any(w["showing"] and w["role"] != "frame" for w in seen["windows"] or []):
            control = None if control in ("EdtAnzahl", *BUTTONS.values()) else control
        return {"control": control, "field": field.get("text"),
                "selection": field.get("selection")}

    def menu(self):
        for window in self.accessible()["windows"] or []:
            if window["showing"] and "items" in window:
                return [entry_name(item) for item in window["items"]]
        # A menu that pops up is told to a screen reader as it opens (key()).
        return self._menu_told

    def key(self, chord):
        self._menu_told = None
        if chord not in MENU_CHORDS:
            self._press(chord)
            return
        seen = json.loads(self._tool([SYSTEM_PYTHON, self._probe_script, APPLICATION,
                                      *self._key_command(chord)], timeout=30))
        if seen.get("menus"):
            self._menu_told = [entry_name(item) for item in seen["menus"][-1]]

    def copy_box(self):
        self._set_clipboard(SENTINEL)
        self.key("Ctrl+C")
        try:
            self.session.wait_until(lambda: self._clipboard() != SENTINEL, 5,
                                    "Ctrl+C to put a copy on the clipboard")
        except SessionError:
            raise Failure("Ctrl+C put nothing on the clipboard") from None
        return self._clipboard()

    def paste(self, text):
        self._set_clipboard(text)
        self.key("Ctrl+V")

    def exit_code(self):
        return None if self.app is None else self.app.poll()

    def ended_servers(self):
        return self.session.ended_servers() if self.session else []

    def screenshot(self, path):
        self.session.screenshot(path)

    def details(self):
        lines = []
        if self.app is not None:
            lines.append("program output:" + self.session.output_of(self.app))
        try:
            lines.append("seen through AT-SPI: " + json.dumps(self.accessible()))
        except Exception as failure:  # noqa: BLE001
            lines.append(f"AT-SPI: {failure}")
        return lines


class X11Driver(QtDriver):
    def __init__(self, program, scenario):
        super().__init__(program)
        self._bare = scenario.get("bare_desktop", False)

    def __enter__(self):
        return self._open(XSession(window_manager=not self._bare))

    def wait_for_main_window(self):
        self.driver = XDriver(self.session, self.program)
        self.app = self.driver.app
        self.driver.wait_for_main_window()
        self.wait_for_accessible()

    def type_text(self, text):
        self.session.type_text(text)

    def _key_command(self, chord):
        *held, name = chord.split("+")
        return ["xdotool", "key",
                "+".join([m.lower() for m in held] + [KEY_NAMES.get(name, name.lower())])]

    def _press(self, chord):
        self.session.run(self._key_command(chord))

    def _set_clipboard(self, text):
        # xclip stays to serve the clipboard until another program takes it, or the display ends.
        self._serve_clipboard(["xclip", "-selection", "clipboard", "-i"], text)

    def _clipboard(self):
        try:
            return self._tool(["xclip", "-selection", "clipboard", "-o"], timeout=5)
        except (SessionError, subprocess.TimeoutExpired):
            return None

    def _icon(self, caption):
        windows = self.session.visible_windows("^" + re.escape(caption) + "$", self.app)
        if not windows:
            return "(no window)"
        return icon_of(*self.session.window_pixels(windows[0]))


class WaylandDriver(QtDriver):
    def __init__(self, program, scenario):
        super().__init__(program)

    def __enter__(self):
        return self._open(WaylandSession())

    def _own(self, path):
        user = self.session._popen_options()
        if user:
            os.chown(path, user["user"], user["group"])

    def wait_for_main_window(self):
        # A desktop has a keyboard all the time; wtype's virtual one is there only while a
        # wtype runs, and without a keyboard sway leaves the window inactive between keys.
        self.session._launch(["wtype", "-s", "3600000", "-k", "F24"], "keyboard")
        self.app = self.session.start(self.program, name="knobelwix")
        main = self.session.wait_for_window(MAIN_TITLE, self.app)
        self.session.settled_pixels(main)
        self.wait_for_accessible()

    def type_text(self, text):
        self.session.type_text(text)

    def _key_command(self, chord):
        *held, name = chord.split("+")
        if len(held) > 1:
            raise ValueError(f"one modifier at most: {chord}")
        key = ["-k", KEY_NAMES.get(name, name.lower())]
        if held:
            key = ["-M", held[0].lower(), *key, "-m", held[0].lower()]
        return ["wtype", *DUMMY_KEY, *key]

    def _press(self, chord):
        self.session.run(self._key_command(chord))

    def _set_clipboard(self, text):
        # wl-copy stays to serve the clipboard until another program takes it.
        self._serve_clipboard(["wl-copy"], text)

    def _clipboard(self):
        try:
            return self._tool(["wl-paste", "--no-newline"], timeout=5)
        except (SessionError, subprocess.TimeoutExpired):
            return None

    def _icon(self, caption):
        views = [view for view in self.session.windows(self.app) if view["name"] == caption]
        if not views:
            return "(no window)"
        view = views[0]
        rgb = self.session.window_pixels(view)
        width = view["window_rect"]["width"]
        return icon_of(width, len(rgb) // 3 // width, rgb)

