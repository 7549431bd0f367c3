"""The conformance walks on Knobelwix.exe under Wine, on an X display of its own with openbox
(or none, for a bare desktop): keys are real X key events (xdotool), and what the windows are
made of, the focus, the field's text and selection and the clipboard are read on the Windows
side by the probe (tests/e2e/wine/WindowProbe.cpp). Each walk runs in a copy of the prefix of
its own, so that walks run side by side, each with its own Wine server.

The program's own box draws its text itself, so the text is read from its copy (Ctrl+C); the
system's error box has its text in a static control. A box's icon is told by its colours."""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e", "wine"))

from icons import icon_of  # noqa: E402
from scenario import Failure  # noqa: E402
from wine_session import WineSession, child, copy_prefix  # noqa: E402

SENTINEL = "(nothing copied)"
BOX_CLASSES = ("TMessageForm", "#32770")
XDOTOOL_KEYS = {"Enter": "Return", "Escape": "Escape", "Tab": "Tab", "Backspace": "BackSpace",
                "F4": "F4", "F10": "F10", "Menu": "Menu"}
CONTROLS = {"&Los geht's!": "BitBtnLosGehts", "&Information": "BitBtnInformation",
            "&Schlie\u00dfen": "BitBtnSchliessen"}


def xdotool_chord(chord):
    *held, name = chord.split("+")
    return "+".join([modifier.lower() for modifier in held]
                    + [XDOTOOL_KEYS.get(name, name.lower())])


def lines_of(text):
    return text.replace("\r\n", "\n").replace("\r", "\n")


class WineDriver:
    def __init__(self, program, probe, prefix, scenario):
        self.program = program
        self.notes = []
        self._copy_dir = None
        self._prefix = prefix
        self.session = None
        self._bare = scenario.get("bare_desktop", False)
        self._probe = probe
        self.process = None
        self._box_texts = {}

    def __enter__(self):
        # A prefix of the walk's own, copied from the one the test run made.
        self._copy_dir = os.path.join(os.path.dirname(self._prefix),
                                      f"conformance-prefix-{os.getpid()}")
        shutil.rmtree(self._copy_dir, ignore_errors=True)
        copy_prefix(self._prefix, self._copy_dir)
        try:
            self.session = WineSession(self._copy_dir, self._probe,
                                       window_manager=not self._bare).__enter__()
        except BaseException:
            shutil.rmtree(self._copy_dir, ignore_errors=True)
            raise
        return self

    def __exit__(self, *exc):
        if self.session is not None:
            self.session.__exit__(*exc)
        if self._copy_dir is not None:
            shutil.rmtree(self._copy_dir, ignore_errors=True)

    def wait_for_main_window(self):
        self.process = self.session.start_exe(self.program)
        self.main = self.session.window("TForm1", self.process)
        self.session.wait_until(lambda: self.focus()["control"] == "EdtAnzahl", 10,
                                "the focus in the field at start")

    # --- what the user does -----------------------------------------------------------------

    def type_text(self, text):
        self.session.type_text(text)

    def key(self, chord):
        self.session.key(xdotool_chord(chord))

    def paste(self, text):
        self.session.set_clipboard(text)
        self.session.key("ctrl+v")

    # --- what follows -----------------------------------------------------------------------

    def _open_boxes(self):
        return [w for w in self.session.windows()
                if w["class"] in BOX_CLASSES and w["visible"]]

    def boxes(self):
        found = []
        for box in self._open_boxes():
            found.append({"caption": box["text"], "icon": self._icon(box),
                          "text": self._text(box)})
        return found

    def _icon(self, box):
        windows = self.session.x_windows("^" + re.escape(box["text"]) + "$")
        # The application window, 1 x 1 pixels, may carry the same caption; the box is larger.
        sized = [(self.session.window_pixels(w), w) for w in windows]
        sized = [entry for entry in sized if entry[0][0] > 8]
        if not sized:
            return "(no X window)"
        width, height, rgb = sized[0][0]
        return icon_of(width, height, rgb)

    def _text(self, box):
        if box["class"] == "#32770":
            texts = [c["text"] for c in box["children"] if c["class"] == "Static" and c["text"]]
            return lines_of("\n".join(texts))
        # Our own box draws its text: its copy carries it, once for each box.
        if box["handle"] not in self._box_texts:
            copy = self._copy()
            lines = lines_of(copy or "").split("\n")
            self._box_texts[box["handle"]] = "\n".join(lines[3:-4]) if copy else None
        return self._box_texts[box["handle"]]

    def _copy(self):
        """Ctrl+C in the active box: the clipboard's new text, or None when it stays as it was."""
        self.session.set_clipboard(SENTINEL)
        self.session.key("ctrl+c")
        try:
            self.session.wait_until(lambda: self.session.clipboard() != SENTINEL, 3,
                                    "the copy to reach the clipboard")
        except Exception:  # noqa: BLE001
            return None
        return self.session.clipboard()

    def copy_box(self):
        copy = self._copy()
        if copy is None:
            raise Failure("Ctrl+C put nothing on the clipboard")
        return copy

    def focus(self):
        main = self.session.refreshed(self.main)
        field = child(main, "Edit")
        control = None
        for candidate in main["children"]:
            if candidate["handle"] == main["focus"]:
                control = ("EdtAnzahl" if candidate["class"] == "Edit"
                           else CONTROLS.get(candidate["text"], candidate["text"]))
        return {"control": control, "field": field["text"], "selection": field["selection"]}

    def menu(self):
        return None

    def exit_code(self):
        return None if self.process is None else self.process.poll()

    # --- on failure -------------------------------------------------------------------------

    def ended_servers(self):
        return self.session.ended_servers() if self.session else []

    def screenshot(self, path):
        self.session.screenshot(path)

    def details(self):
        if self.process is None:
            return []
        lines = ["program output:" + self.session.output_of(self.process)]
        try:
            lines.append("windows: " + repr([(w["class"], w["text"], w["visible"])
                                             for w in self.session.windows()]))
        except (subprocess.SubprocessError, Exception):  # noqa: BLE001
            pass
        return lines
