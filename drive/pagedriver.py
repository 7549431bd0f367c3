"""The user's part when Knobelwix runs as a page in a browser of its own (browser.py): wait for the
main window, find the boxes, read what they say, close them with keys and see the program end.
The browser end-to-end tests and the web benchmarks share it.

The page marks what a test needs to find: the root element gets data-ready once the main window
shows with the focus, and data-exit-code once the program has ended; the main window carries
data-form="Form1" and its caption bar's text data-caption, each control data-control with its
name, each open box data-box with its caption (data-caption), its text (data-text), its icon
(data-icon) and its button (data-button="OK"). Everything else is read as a user meets it:
keys, focus and what shows.
"""

import json

from scenario import check

MAIN_WINDOW = '[data-form="Form1"]'
START_TIMEOUT = 30.0  # the WebAssembly module compiles on a busy machine
BOX_TIMEOUT = 20.0

# A JavaScript function, for the expressions below: the element's box in CSS pixels of the
# viewport, or null while it is not in the page or not shown.
SHOWN_RECT = """(element => {
    if (!element || !element.isConnected) return null;
    const style = getComputedStyle(element);
    const rect = element.getBoundingClientRect();
    if (style.display === "none" || style.visibility === "hidden" || rect.width === 0)
        return null;
    return {left: rect.left, top: rect.top, width: rect.width, height: rect.height};
})"""


def control(name):
    return f'[data-control="{name}"]'


class PageDriver:
    def __init__(self, session, page="Knobelwix.html"):
        self.session = session
        self.page = page

    def js(self, expression):
        return self.session.evaluate(expression)

    def rect(self, selector, within="document"):
        return self.js(f"{SHOWN_RECT}({within}.querySelector({json.dumps(selector)}))")

    def start(self):
        """Loads the page and waits for the main window to show."""
        self.session.open(self.page)
        self.wait_for_main_window()

    def wait_for_main_window(self):
        """Waits for the page to say that its main window is shown and has the focus."""
        self.session.wait_until(
            lambda: self.js("document.documentElement.hasAttribute('data-ready')"),
            START_TIMEOUT, f"the main window of {self.page or 'the site'} to show")
        check(self.rect(MAIN_WINDOW) is not None,
              "the page says it is ready, but its main window does not show")

    def focused_control(self):
        """The data-control name of the control that has the focus, or None."""
        return self.js("document.activeElement?.closest('[data-control]')?.dataset.control"
                       " ?? null")

    def wait_for_focus(self, name, what):
        self.session.wait_until(lambda: self.focused_control() == name, 5, what)

    def field_text(self):
        return self.js(f"document.querySelector('{control('EdtAnzahl')}').value")

    def boxes(self):
        """The boxes that are open, each as {role, caption, text, icon, rect, focusInside}."""
        return self.js(f"""[...document.querySelectorAll("[data-box]")]
            .filter(box => {SHOWN_RECT}(box) !== null)
            .map(box => ({{
                role: box.getAttribute("role"),
                caption: box.querySelector("[data-caption]")?.textContent ?? null,
                text: box.querySelector("[data-text]")?.innerText ?? null,
                icon: box.querySelector("[data-icon]")?.dataset.icon ?? null,
                rect: {SHOWN_RECT}(box),
                focusInside: box.contains(document.activeElement),
            }}))""")

    def expect_box(self, what, role):
        """The one open box once it shows; Failure unless it is the only one, has the role
        (dialog or alertdialog) and holds the focus."""
        found = []

        def shown():
            found[:] = self.boxes()
            return bool(found)

        self.session.wait_until(shown, BOX_TIMEOUT, what)
        check(len(found) == 1, f"{what}: {len(found)} boxes open at once")
        box = found[0]
        check(box["role"] == role, f"{what}: the box's role is {box['role']!r}, not {role}")
        check(box["focusInside"], f"{what}: the focus is not in the box")
        return box

    def expect_no_box(self, what):
        check(not self.boxes(), f"{what}: a box is open: {self.boxes()}")

    def close_box(self, key, what):
        """Presses key in the open box and waits for it to go; Failure if the program ended."""
        self.session.key(key)
        self.session.wait_until(lambda: not self.boxes(), 5, f"{key} to close {what}")
        check(self.exit_code() is None, f"the program ended when {what} closed")

    def exit_code(self):
        return self.js("document.documentElement.getAttribute('data-exit-code')")

    def wait_for_exit(self, keys):
        """Waits for the program to end after keys were pressed: Failure unless it gives 0."""
        self.session.wait_until(lambda: self.exit_code() is not None, 5,
                                f"the program to end after {keys}")
        code = self.exit_code()
        check(code == "0", f"the program ended with data-exit-code {code!r} after {keys}")
