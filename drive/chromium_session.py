"""Headless Chromium for BrowserSession (browser.py), spoken to in its DevTools protocol over
--remote-debugging-pipe; Python's standard library only.
"""

import fcntl
import os
import threading

from browser import (CALL_TIMEOUT, DESCRIBE_ELEMENT, DEVTOOLS_MOUSE_EVENTS, MODIFIERS,
                     BrowserSession, Connection, JavaScriptError, find_browser, key_of)
from session import SessionError


class Pipe:
    """Chromium's end of --remote-debugging-pipe: it reads calls from its file descriptor 3 and
    writes answers and events to 4, each message JSON ended by a NUL byte."""

    def __init__(self):
        # Kept clear of 3 and 4, so that putting one end there cannot overwrite the other.
        self._calls_read, self._calls_write = (self._high(fd) for fd in os.pipe())
        self._answers_read, self._answers_write = (self._high(fd) for fd in os.pipe())
        self._buffer = b""
        self._send_lock = threading.Lock()

    @staticmethod
    def _high(fd):
        moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 5)
        os.close(fd)
        return moved

    def child_setup(self):
        """In the browser's process before it starts: its ends on 3 and 4. (Whatever the child
        had there goes, the pipe on which subprocess reports a failed exec among them: a browser
        that cannot be started then shows as one that never answers, with its log.)"""
        os.dup2(self._calls_read, 3)
        os.dup2(self._answers_write, 4)

    def started(self):
        """The browser has its ends now; ours are the others."""
        os.close(self._calls_read)
        os.close(self._answers_write)

    def send(self, text):
        data = text.encode() + b"\0"
        with self._send_lock:
            while data:
                data = data[os.write(self._calls_write, data):]

    def receive(self):
        """The next whole message; EOFError once the browser has gone."""
        while b"\0" not in self._buffer:
            chunk = os.read(self._answers_read, 1 << 16)
            if not chunk:
                raise EOFError("the browser closed its DevTools pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return message.decode()

    def close(self):
        for fd in (self._calls_write, self._answers_read):
            try:
                os.close(fd)
            except OSError:
                pass


class ChromiumSession(BrowserSession):
    """Headless Chromium, spoken to in its DevTools protocol over --remote-debugging-pipe."""

    name = "chromium"
    reads_accessibility_tree = True

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.devtools = None
        self.page = None  # the DevTools session of the page
        self._buttons_held = 0  # the mouse's, as the DOM's bits

    def chromium_arguments(self, profile):
        width, height = self.viewport
        arguments = [
            find_browser("chromium"), "--headless", "--disable-gpu",
            # This machine may have no network, and the test must hear only the page's own
            # requests: nothing of the browser's own that reaches out.
            "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--no-default-browser-check",
            "--disable-extensions", "--disable-default-apps", "--metrics-recording-only",
            "--disable-features=MediaRouter,OptimizationHints,Translate,"
            "AutofillServerCommunication",
            "--password-store=basic", "--use-mock-keychain", "--mute-audio",
            # Containers give /dev/shm a few MiB only.
            "--disable-dev-shm-usage",
            f"--user-data-dir={profile}", "--remote-debugging-pipe",
            f"--window-size={width},{height}",
            f"--force-device-scale-factor={self.device_pixel_ratio}",
        ]
        if not self.scripts:
            arguments.append("--blink-settings=scriptEnabled=false")
        # Chromium's sandbox refuses to start as root; any other user keeps it.
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")
        return arguments + self.extra_arguments + ["about:blank"]

    def _start_browser(self, profile):
        pipe = Pipe()
        try:
            # Not pass_fds=(3, 4): subprocess would ask the parent's 3 and 4 to stay open, and
            # while another thread opens and closes files (a second browser starting beside this
            # one) either may be closed just then, which fails the start with EBADF. Python's own
            # descriptors are not inherited anyway; the child's 3 and 4 are the pipe's, put there
            # by child_setup after the fork.
            self.process = self._serve(self.chromium_arguments(profile), self.name,
                                       close_fds=False, child_setup=pipe.child_setup)
        except BaseException:
            pipe.close()
            raise
        finally:
            pipe.started()
        self.devtools = Connection(pipe)
        try:
            self.devtools.call("Browser.getVersion", timeout=self.start_timeout)
        except SessionError as failure:
            raise SessionError(f"chromium did not answer on its DevTools pipe ({failure}):"
                               + self._tail(self.name)) from None

    def _open_page(self):
        pages = [target for target in self.devtools.call("Target.getTargets")["targetInfos"]
                 if target["type"] == "page"]
        if not pages:
            pages = [{"targetId": self.devtools.call("Target.createTarget",
                                                     url="about:blank")["targetId"]}]
        self.page = self.devtools.call("Target.attachToTarget", targetId=pages[0]["targetId"],
                                       flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Network", "Log"):
            self.call(f"{domain}.enable")
        # A headless page has no window that could lose the focus; without this, the
        # clipboard and focus events behave as in a tab in the background.
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)
        if self.media:
            self.call("Emulation.setEmulatedMedia", features=[
                {"name": name, "value": value} for name, value in self.media.items()])
        if self.touch:
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        if self.mobile:
            self.set_viewport(*self.viewport, self.device_pixel_ratio)

    def call(self, method, **params):
        return self.devtools.call(method, session=self.page, **params)

    # --- the page ---------------------------------------------------------------------------

    def open(self, path, timeout=20.0, loaded=True):
        event = "Page.loadEventFired" if loaded else "Page.domContentEventFired"
        count = len(self.devtools.events_of(event, self.page))
        self.call("Page.navigate", url=self.server.url(path))
        self.wait_until(lambda: len(self.devtools.events_of(event, self.page)) > count, timeout,
                        f"{path or 'the site'} to load")

    def evaluate(self, expression, timeout=CALL_TIMEOUT, user_activation=False):
        result = self.devtools.call("Runtime.evaluate", session=self.page, timeout=timeout,
                                    expression=expression, returnByValue=True,
                                    awaitPromise=True, userGesture=user_activation)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise JavaScriptError(f"{expression!r} threw: {text}")
        return result["result"].get("value")

    def set_viewport(self, width, height, device_pixel_ratio=None):
        screen = {}
        if self.mobile:
            landscape = width > height
            screen["screenOrientation"] = {
                "type": "landscapePrimary" if landscape else "portraitPrimary",
                "angle": 90 if landscape else 0}
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=device_pixel_ratio or 0, mobile=self.mobile, **screen)

    def add_start_script(self, source):
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def grant_clipboard(self):
        self.devtools.call("Browser.grantPermissions", origin=self.origin,
                           permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])

    def accessible(self, role, name=None, describe=DESCRIBE_ELEMENT):
        found = []
        for node in self.accessibility_tree():
            if (node.get("ignored") or (node.get("role") or {}).get("value") != role
                    or (name is not None and (node.get("name") or {}).get("value") != name)
                    or "backendDOMNodeId" not in node):
                continue
            element = self.call("DOM.resolveNode", backendNodeId=node["backendDOMNodeId"])
            result = self.call("Runtime.callFunctionOn", objectId=element["object"]["objectId"],
                               functionDeclaration=f"function () {{ return ({describe})(this); }}",
                               returnByValue=True)
            found.append(result["result"].get("value"))
        return found

    def accessibility_tree(self):
        return self.call("Accessibility.getFullAXTree")["nodes"]

    def accessibility_node(self, selector):
        root = self.call("DOM.getDocument", depth=0)["root"]["nodeId"]
        node = self.call("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
        if not node:
            return None
        return self.call("Accessibility.getPartialAXTree", nodeId=node,
                         fetchRelatives=False)["nodes"][0]

    def requested_urls(self):
        return [event["request"]["url"]
                for event in self.devtools.events_of("Network.requestWillBeSent", self.page)]

    def requests_by_initiator(self):
        return [(event["request"]["url"],
                 event["initiator"]["type"] if event["initiator"]["type"] in ("parser", "script")
                 else "other")
                for event in self.devtools.events_of("Network.requestWillBeSent", self.page)]

    def console_problems(self):
        lines = []
        for event in self.devtools.events_of("Runtime.exceptionThrown", self.page):
            details = event["exceptionDetails"]
            lines.append("exception: " + (details.get("exception", {}).get("description")
                                          or details.get("text", "")))
        for event in self.devtools.events_of("Runtime.consoleAPICalled", self.page):
            if event["type"] in ("error", "assert"):
                lines.append("console.error: " + " ".join(
                    str(argument.get("value", argument.get("description", "")))
                    for argument in event["args"]))
        for event in self.devtools.events_of("Log.entryAdded", self.page):
            entry = event["entry"]
            if entry["level"] == "error":
                lines.append(f"{entry['source']}: {entry['text']} {entry.get('url', '')}".strip())
        return lines

    def cookies(self):
        return self.call("Network.getCookies", urls=[self.origin])["cookies"]

    def browser_version(self):
        return self.devtools.call("Browser.getVersion")["product"]

    # --- input ------------------------------------------------------------------------------

    def _dispatch(self, kind, key, code, virtual_key, modifiers, text=""):
        params = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=virtual_key,
                      nativeVirtualKeyCode=virtual_key, modifiers=modifiers)
        if text:
            params.update(text=text, unmodifiedText=text)
        self.call("Input.dispatchKeyEvent", **params)

    def _press(self, held, name):
        mask = 0
        for modifier in held:
            bit, code, virtual_key, _ = MODIFIERS[modifier]
            mask |= bit
            self._dispatch("rawKeyDown", modifier.replace("Ctrl", "Control"), code,
                           virtual_key, mask)
        key, code, virtual_key, text, _ = key_of(name)
        if held and held != ["Shift"]:
            text = ""  # a chord with Alt or Ctrl types nothing
        elif "Shift" in held and text.isalpha():
            key = text = text.upper()
        # "keyDown", not "rawKeyDown": the browser takes a raw Ctrl chord for a shortcut of its
        # own (Ctrl+C copies the page's address) and never lets the page see it.
        self._dispatch("keyDown", key, code, virtual_key, mask, text)
        self._dispatch("keyUp", key, code, virtual_key, mask)
        for modifier in reversed(held):
            bit, code, virtual_key, _ = MODIFIERS[modifier]
            mask &= ~bit
            self._dispatch("keyUp", modifier.replace("Ctrl", "Control"), code, virtual_key,
                           mask)

    # The DOM's bit of each mouse button in the buttons held.
    BUTTON_BITS = {"left": 1, "right": 2, "middle": 4}

    def mouse(self, kind, x, y, button="left", count=1):
        # A move says which buttons are held, so that a move with one held drags.
        if kind == "press":
            self._buttons_held |= self.BUTTON_BITS[button]
        elif kind == "release":
            self._buttons_held &= ~self.BUTTON_BITS[button]
        elif kind == "move":
            button = next((name for name, bit in self.BUTTON_BITS.items()
                           if self._buttons_held & bit), "none")
        self.call("Input.dispatchMouseEvent", type=DEVTOOLS_MOUSE_EVENTS[kind], x=x, y=y,
                  button=button, buttons=self._buttons_held,
                  clickCount=count if kind != "move" else 0)

    def tap(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def _screenshot(self, rect=None):
        clip = {}
        if rect is not None:
            clip["clip"] = dict(x=rect["left"], y=rect["top"], width=rect["width"],
                                height=rect["height"], scale=1)
        return self.call("Page.captureScreenshot", format="png", **clip)["data"]

    def _ask_to_close(self):
        if self.devtools is not None:
            try:
                self.devtools.call("Browser.close", timeout=5)
            except SessionError:
                pass
            self.devtools.close()
            self.devtools = None
