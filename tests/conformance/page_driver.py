"""The conformance walks on the page of the web build, in headless Chromium and in headless
Firefox ESR (drive/browser.py): keys as the browser's own input events, what shows read from the
page's marks (drive/pagedriver.py), the clipboard the browser's own."""

import json

from browser import BrowserSession
from pagedriver import PageDriver as Page
from pagedriver import control
from scenario import Failure

# Keys that drive/browser.py does not name: (DOM key, DOM code, Windows virtual-key code).
FUNCTION_KEYS = {"F4": ("F4", "F4", 115), "F10": ("F10", "F10", 121),
                 "Menu": ("ContextMenu", "ContextMenu", 93), "V": ("v", "KeyV", 86)}
MODIFIER_BITS = {"Alt": 1, "Ctrl": 2, "Shift": 8}
MODIFIER_KEYS = {"Alt": ("Alt", "AltLeft", 18), "Ctrl": ("Control", "ControlLeft", 17),
                 "Shift": ("Shift", "ShiftLeft", 16)}
SENTINEL = "(nothing copied)"


class PageDriver:
    def __init__(self, site, browser):
        self.session = BrowserSession(site, browser=browser)
        self.browser = browser
        self.page = None
        self.notes = []

    def __enter__(self):
        self.session.__enter__()
        self.page = Page(self.session)
        return self

    def __exit__(self, *exc):
        self.session.__exit__(*exc)

    def wait_for_main_window(self):
        self.page.start()
        self.session.grant_clipboard()
        self.page.wait_for_focus("EdtAnzahl", "the focus in the field at start")

    # --- what the user does -----------------------------------------------------------------

    def type_text(self, text):
        self.session.type_text(text)

    def key(self, chord):
        *held, name = chord.split("+")
        if name in ("Enter", "Tab", "Escape", "Backspace", "F4") or (
                len(name) == 1 and name.isalnum()):
            self.session.key(chord)
        else:
            self._press(held, *FUNCTION_KEYS[name])

    def _press(self, held, key, code, virtual_key, commands=()):
        mask = 0
        for modifier in held:
            mask |= MODIFIER_BITS[modifier]
            self._dispatch("rawKeyDown", *MODIFIER_KEYS[modifier], mask)
        self._dispatch("keyDown", key, code, virtual_key, mask, commands)
        self._dispatch("keyUp", key, code, virtual_key, mask)
        for modifier in reversed(held):
            mask &= ~MODIFIER_BITS[modifier]
            self._dispatch("keyUp", *MODIFIER_KEYS[modifier], mask)

    def _dispatch(self, kind, key, code, virtual_key, modifiers, commands=()):
        params = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=virtual_key,
                      nativeVirtualKeyCode=virtual_key, modifiers=modifiers)
        if commands:
            params["commands"] = list(commands)
        self.session.call("Input.dispatchKeyEvent", **params)

    def paste(self, text):
        self.session.set_clipboard(text)
        if self.browser == "firefox":
            # Firefox's own key bindings make Ctrl+V its paste command.
            self.session.key("Ctrl+V")
            return
        # Ctrl+V with the editing command that a desktop browser's key bindings give it; a
        # keyboard event sent through Chromium's DevTools carries no command of its own.
        self._press(["Ctrl"], *FUNCTION_KEYS["V"], commands=["paste"])

    # --- what follows -----------------------------------------------------------------------

    def boxes(self):
        return [{"caption": box["caption"], "icon": box["icon"], "text": box["text"]}
                for box in self.page.boxes()]

    def copy_box(self):
        self.session.set_clipboard(SENTINEL)
        self.session.key("Ctrl+C")
        try:
            self.session.wait_until(lambda: self.session.clipboard() != SENTINEL, 5,
                                    "Ctrl+C to put a copy on the clipboard")
        except Exception:  # noqa: BLE001
            raise Failure("Ctrl+C put nothing on the clipboard") from None
        return self.session.clipboard()

    def focus(self):
        return self.page.js(f"""(field => ({{
            control: document.activeElement?.closest('[data-control]')?.dataset.control ?? null,
            field: field.value,
            selection: [field.selectionStart, field.selectionEnd],
        }}))(document.querySelector({json.dumps(control("EdtAnzahl"))}))""")

    def menu(self):
        return None

    def exit_code(self):
        code = self.page.exit_code()
        return None if code is None else int(code)

    # --- on failure -------------------------------------------------------------------------

    def ended_servers(self):
        return self.session.ended_servers()

    def screenshot(self, path):
        self.session.screenshot(path)

    def details(self):
        lines = [self.session.browser_state()]
        lines += ["page console: " + line for line in self.session.console_problems()]
        return lines
