"""A private browser for driving the page of the web build from outside.

BrowserSession serves a folder of static files from a small HTTP server of its own on 127.0.0.1
(a free port, every request logged) and starts a headless browser with a fresh profile: Chromium,
spoken to in its DevTools protocol over a pipe (--remote-debugging-pipe), or Firefox, spoken to in
WebDriver BiDi over its WebSocket (Debian's python3-websocket). Both do the same things the same
way for a test: keys and mouse clicks go in as the browser's own input events, the page is read
through its DOM, every network request is heard, and the page is captured as a picture.

The browser is the session's choice: BrowserSession(..., browser="firefox"), or without one the
environment's KNOBELWIX_BROWSER ("chromium" when unset). What a browser cannot do for a scenario
raises NotInThisBrowser, which a scenario reports as skipped with its reason. The browser
end-to-end tests and the web benchmarks use it.
"""

import base64
import fcntl
import http.server
import json
import os
import shutil
import socket
import threading
import time
import urllib.parse

from scenario import Skipped
from session import Session, SessionError, stop

BROWSERS = ("chromium", "firefox")
# Each browser's names differ between distributions; KNOBELWIX_CHROMIUM and KNOBELWIX_FIREFOX
# name another one.
PROGRAM_NAMES = {"chromium": ("chromium", "chromium-browser", "google-chrome"),
                 "firefox": ("firefox-esr", "firefox")}
CALL_TIMEOUT = 30.0


def chosen_browser(browser=None):
    """The browser given, or the one KNOBELWIX_BROWSER names, or Chromium."""
    browser = browser or os.environ.get("KNOBELWIX_BROWSER") or "chromium"
    if browser not in BROWSERS:
        raise ValueError(f"no browser {browser!r}: one of {', '.join(BROWSERS)}")
    return browser


def find_browser(browser=None):
    """The path of the browser's program, or None."""
    browser = chosen_browser(browser)
    given = os.environ.get(f"KNOBELWIX_{browser.upper()}")
    if given:
        return shutil.which(given) or given
    return next((shutil.which(name) for name in PROGRAM_NAMES[browser] if shutil.which(name)),
                None)


def find_chromium():
    return find_browser("chromium")


def missing_tools(browser=None):
    browser = chosen_browser(browser)
    missing = [] if find_browser(browser) else [PROGRAM_NAMES[browser][0]]
    if browser == "firefox":
        try:
            import websocket  # noqa: F401 - Debian's python3-websocket
        except ImportError:
            missing.append("python3-websocket")
    return missing


# --- the page's server ------------------------------------------------------------------------


class SiteServer:
    """Serves one folder on 127.0.0.1 at a free port in a thread of its own and notes every
    request (method, path, status). aliases maps a further name onto a file of the folder, so
    that one page can be served under another name without a copy."""

    # What a web server tells a browser about each file of the site; .wasm must be
    # application/wasm, or the browser will not compile it while it streams in.
    TYPES = {".html": "text/html; charset=utf-8", ".htm": "text/html; charset=utf-8",
             ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
             ".png": "image/png", ".ico": "image/x-icon", ".svg": "image/svg+xml",
             ".woff2": "font/woff2", ".woff": "font/woff", ".ttf": "font/ttf",
             ".otf": "font/otf", ".json": "application/json"}

    def __init__(self, folder, aliases=None):
        self.folder = os.path.abspath(folder)
        self.aliases = dict(aliases or {})
        self.requests = []
        self._lock = threading.Lock()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              **SiteServer.TYPES}

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=server.folder, **kwargs)

            def translate_path(self, path):
                name = urllib.parse.unquote(urllib.parse.urlsplit(path).path).lstrip("/")
                return super().translate_path("/" + server.aliases.get(name, name))

            def end_headers(self):
                # Every load reads the files afresh, as a first visit does.
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def log_request(self, code="-", size="-"):
                with server._lock:
                    server.requests.append((self.command, self.path, int(code)))

            def log_message(self, *args):
                pass

        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._httpd.daemon_threads = True
        self.port = self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    @property
    def origin(self):
        return f"http://127.0.0.1:{self.port}"

    def url(self, path):
        """The address of path, given as it stands in an address (percent-escapes and all)."""
        return f"{self.origin}/{path}"

    def logged(self):
        with self._lock:
            return list(self.requests)

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()


# --- the protocols ------------------------------------------------------------------------


class ProtocolError(SessionError):
    """The browser answered a call with an error."""


class JavaScriptError(SessionError):
    """An expression evaluated in the page threw."""


class NotInThisBrowser(Skipped):
    """The session's browser cannot do what the scenario asks of it."""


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
        """In the browser's process before it starts: its ends on 3 and 4."""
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


class BiDiSocket:
    """Firefox's WebDriver BiDi WebSocket, through Debian's python3-websocket."""

    def __init__(self, url, timeout=10.0):
        import websocket
        self._closed = websocket.WebSocketConnectionClosedException
        try:
            self._socket = websocket.create_connection(url, timeout=timeout,
                                                       suppress_origin=True)
        except (OSError, websocket.WebSocketException) as refused:
            raise SessionError(f"the browser refused the WebDriver BiDi connection: {refused}")
        self._socket.settimeout(None)

    def send(self, text):
        self._socket.send(text)

    def receive(self):
        try:
            message = self._socket.recv()
        except self._closed:
            raise EOFError("the browser closed the WebDriver BiDi connection") from None
        if not message:
            raise EOFError("the browser closed the WebDriver BiDi connection")
        return message

    def close(self):
        self._socket.close()


class Connection:
    """Calls and events of a browser's protocol (DevTools or WebDriver BiDi: both number their
    calls and name their events by "method") on one channel; a thread of its own reads the
    answers and keeps every event, so that a test can look at them later."""

    def __init__(self, channel):
        self._channel = channel
        self._next_id = 0
        self._answers = {}
        self.events = []  # (sessionId or None, method, params), in the order they came
        self._changed = threading.Condition()
        self._gone = None
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        try:
            while True:
                message = json.loads(self._channel.receive())
                with self._changed:
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self.events.append((message.get("sessionId"), message["method"],
                                            message.get("params", {})))
                    self._changed.notify_all()
        except (EOFError, OSError) as gone:
            with self._changed:
                self._gone = str(gone) or "the connection to the browser ended"
                self._changed.notify_all()

    @staticmethod
    def _error_of(answer):
        error = answer.get("error")
        if error is None:
            return None
        if isinstance(error, dict):  # DevTools
            return error.get("message")
        return f"{error}: {answer.get('message', '')}"  # WebDriver BiDi

    def call(self, method, session=None, timeout=CALL_TIMEOUT, **params):
        with self._changed:
            self._next_id += 1
            number = self._next_id
        message = {"id": number, "method": method, "params": params}
        if session is not None:
            message["sessionId"] = session
        try:
            self._channel.send(json.dumps(message))
        except OSError as gone:
            raise SessionError(f"{method}: the browser has gone ({gone})") from None
        deadline = time.monotonic() + timeout
        with self._changed:
            while number not in self._answers:
                if self._gone:
                    raise SessionError(f"{method}: {self._gone}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise SessionError(f"the browser did not answer {method} within "
                                       f"{timeout:g} s")
                self._changed.wait(left)
            answer = self._answers.pop(number)
        error = self._error_of(answer)
        if error is not None:
            raise ProtocolError(f"{method}: {error}")
        return answer.get("result", {})

    def events_of(self, method, session=None):
        with self._changed:
            return [params for owner, name, params in self.events
                    if name == method and (session is None or owner == session)]

    def close(self):
        self._channel.close()


# --- the session ------------------------------------------------------------------------------

# key name: (DOM key, DOM code, Windows virtual-key code, text it types, WebDriver's key value)
KEYS = {"Enter": ("Enter", "Enter", 13, "\r", "\ue007"), "Tab": ("Tab", "Tab", 9, "", "\ue004"),
        "Escape": ("Escape", "Escape", 27, "", "\ue00c"),
        "Backspace": ("Backspace", "Backspace", 8, "", "\ue003"),
        "Delete": ("Delete", "Delete", 46, "", "\ue017"), "Space": (" ", "Space", 32, " ", " "),
        "Home": ("Home", "Home", 36, "", "\ue011"), "End": ("End", "End", 35, "", "\ue010"),
        "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, "", "\ue012"),
        "ArrowUp": ("ArrowUp", "ArrowUp", 38, "", "\ue013"),
        "ArrowRight": ("ArrowRight", "ArrowRight", 39, "", "\ue014"),
        "ArrowDown": ("ArrowDown", "ArrowDown", 40, "", "\ue015")}
# modifier: (DevTools' modifier bit, DOM code, Windows virtual-key code, WebDriver's key value)
MODIFIERS = {"Alt": (1, "AltLeft", 18, "\ue00a"), "Ctrl": (2, "ControlLeft", 17, "\ue009"),
             "Shift": (8, "ShiftLeft", 16, "\ue008")}
# The keys of characters beyond letters and digits that a count may hold: DOM code and
# Windows virtual-key code on a US keyboard.
PUNCTUATION = {"-": ("Minus", 189), "+": ("Equal", 187), ".": ("Period", 190),
               ",": ("Comma", 188), " ": ("Space", 32)}


def key_of(name):
    """(DOM key, DOM code, virtual-key code, text, WebDriver value) of a key name or a
    character."""
    if name in KEYS:
        return KEYS[name]
    if len(name) == 1 and name.isalnum() and name.isascii():
        code = f"Digit{name}" if name.isdigit() else f"Key{name.upper()}"
        # A letter key says its unshifted character; Shift makes it a capital.
        return name.lower(), code, ord(name.upper()), name.lower(), name.lower()
    if len(name) == 1 and name.isprintable():
        code, virtual_key = PUNCTUATION.get(name, ("", 0))
        return name, code, virtual_key, name, name
    raise ValueError(f"no key {name!r}")


def split_chord(chord):
    """(modifiers held, key name) of "Alt+I", "Shift+Tab", "Enter", "5"."""
    if len(chord) == 1:
        return [], chord
    *held, name = chord.split("+")
    unknown = [modifier for modifier in held if modifier not in MODIFIERS]
    if unknown or not name:
        raise ValueError(f"no chord {chord!r}")
    return held, name


class BrowserSession(Session):
    """The site's server and a headless browser with one page, for the lifetime of a with
    block. The viewport is width × height CSS pixels at the given device pixel ratio; scripts
    switches JavaScript off as a user's setting does; browser is "chromium" or "firefox" (by
    default KNOBELWIX_BROWSER's, or Chromium). extra_arguments go to Chromium's command line
    (a scenario that needs them is not played in Firefox), firefox_prefs into Firefox's
    profile.

    Every browser does the same for a test: open, evaluate, key, type_text, mouse, click, tap,
    set_viewport, add_start_script, the clipboard, requested_urls, console_problems, cookies,
    screenshot, browser_version. call() speaks Chromium's DevTools protocol; in Firefox it does
    the DevTools calls the tests make (input events, the viewport, a start script, cookies) its
    own way and raises NotInThisBrowser for any other."""

    name = None

    def __new__(cls, *args, browser=None, **kwargs):
        if cls is BrowserSession:
            cls = {"chromium": ChromiumSession,
                   "firefox": FirefoxSession}[chosen_browser(browser)]
        return super().__new__(cls)

    def __init__(self, site, viewport=(1024, 768), device_pixel_ratio=1, aliases=None,
                 extra_arguments=(), start_timeout=30.0, browser=None, scripts=True,
                 firefox_prefs=None):
        super().__init__(start_timeout, folder_prefix=f"knobelwix-{self.name}-")
        self.browser = self.name
        self.site = site
        self.viewport = viewport
        self.device_pixel_ratio = device_pixel_ratio
        self.aliases = aliases
        self.extra_arguments = list(extra_arguments)
        self.scripts = scripts
        self.firefox_prefs = dict(firefox_prefs or {})
        self.server = None
        self.process = None  # the browser's
        self.origin = None

    # --- start-up ---------------------------------------------------------------------------

    def _start(self):
        self.server = SiteServer(self.site, self.aliases)
        self.origin = self.server.origin
        runtime = self._path("runtime")
        os.mkdir(runtime, 0o700)
        # No display of the caller's and no session bus: a headless browser needs neither.
        self.env = self._private_environment(
            runtime, ("XDG_", "WAYLAND_", "MOZ_"),
            ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"))
        self.env["HOME"] = self._path("home")
        os.mkdir(self.env["HOME"])
        profile = self._path("profile")
        os.mkdir(profile)
        self._start_browser(profile)
        self._open_page()

    def _start_browser(self, profile):
        raise NotImplementedError

    def _open_page(self):
        raise NotImplementedError

    def _not_here(self, what):
        raise NotInThisBrowser(f"{self.name}'s protocol gives no way {what}")

    # --- what every browser does ------------------------------------------------------------

    def open(self, path, timeout=20.0):
        """Loads the site's file at path (as it stands in the address) and waits for its load
        event."""
        raise NotImplementedError

    def evaluate(self, expression, timeout=CALL_TIMEOUT):
        """The value of a JavaScript expression in the page (promises awaited), as JSON gives
        it; JavaScriptError if it throws."""
        raise NotImplementedError

    def key(self, *chords):
        """Presses and releases each chord in turn, as a keyboard does: "Enter", "Alt+I",
        "Shift+Tab", "Ctrl+C", "5". The modifiers go down before the key and up after it."""
        for chord in chords:
            self._press(*split_chord(chord))

    def type_text(self, text):
        for character in text:
            self._press([], character)

    def _press(self, held, name):
        raise NotImplementedError

    def mouse(self, kind, x, y, button="left", count=1):
        """One event of the mouse at x, y CSS pixels of the viewport: kind is "press",
        "release" or "move"; count is the press's number in a run of clicks (2 for the second
        press of a double click)."""
        raise NotImplementedError

    def click(self, x, y, count=1, button="left"):
        """count clicks of the button at x, y: 2 is a double click."""
        for number in range(1, count + 1):
            self.mouse("press", x, y, button, number)
            self.mouse("release", x, y, button, number)

    def tap(self, x, y):
        """A finger's tap at x, y CSS pixels of the viewport, on a touch screen."""
        raise NotImplementedError

    def set_viewport(self, width, height):
        """Makes the page's viewport width × height CSS pixels."""
        raise NotImplementedError

    def add_start_script(self, source):
        """Runs the script in every page loaded from now on, before the page's own."""
        raise NotImplementedError

    def grant_clipboard(self):
        """Lets the page and the test read and write the clipboard without asking."""

    def clipboard(self):
        return self.evaluate("navigator.clipboard.readText()")

    def set_clipboard(self, text):
        self.evaluate(f"navigator.clipboard.writeText({json.dumps(text)})")

    def accessibility_tree(self):
        self._not_here("to read the accessibility tree")

    def accessibility_node(self, selector):
        """The accessibility node of the element the CSS selector finds, or None."""
        self._not_here("to read the accessibility tree")

    def requested_urls(self):
        """Every URL the page asked for, in order, as the browser's network layer saw it."""
        raise NotImplementedError

    def console_problems(self):
        """Uncaught exceptions and the console's errors of the page so far, as lines of text."""
        raise NotImplementedError

    def cookies(self):
        """The cookies the browser holds for the site, each as a dictionary with its name."""
        raise NotImplementedError

    def browser_version(self):
        raise NotImplementedError

    def call(self, method, **params):
        """A call of Chromium's DevTools protocol in the page's session."""
        raise NotImplementedError

    def screenshot(self, path):
        try:
            shot = self._screenshot()
        except SessionError as failure:
            print(f"no screenshot: {failure}")
            return
        with open(path, "wb") as file:
            file.write(base64.b64decode(shot))

    def _screenshot(self):
        raise NotImplementedError

    def browser_state(self):
        """Whether the browser still runs, and if not how it ended, with its last words: a
        browser that crashed under a scenario is told apart from a page that misbehaved."""
        if self.process is None:
            return f"{self.name}: not started"
        code = self.process.poll()
        if code is None:
            return f"{self.name}: still running"
        return f"{self.name}: ended with code {code} during the scenario:" + self._tail(self.name)

    # --- the end ----------------------------------------------------------------------------

    def _ask_to_close(self):
        raise NotImplementedError

    def close(self):
        """Closes the browser as a user would, then the server. A browser that does not end
        cleanly is said so on the output, apart from the scenario's own result."""
        self._ask_to_close()
        if self.process is not None:
            try:
                code = self.process.wait(timeout=10)
                if code != 0:
                    print(f"note: {self.name} itself ended with code {code} as the session "
                          "closed, after the scenario's checks:" + self._tail(self.name, 10))
            except Exception:  # noqa: BLE001 - any way it hangs is the browser's, not ours
                print(f"note: {self.name} did not end within 10 s of being asked to close; "
                      "ended it")
                stop(self.process)
            self.process = None
        super().close()
        if self.server is not None:
            self.server.close()
            self.server = None


# --- Chromium ---------------------------------------------------------------------------------


class ChromiumSession(BrowserSession):
    """Headless Chromium, spoken to in its DevTools protocol over --remote-debugging-pipe."""

    name = "chromium"
    MOUSE_EVENTS = {"press": "mousePressed", "release": "mouseReleased", "move": "mouseMoved"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.devtools = None
        self.page = None  # the DevTools session of the page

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
            self.process = self._serve(self.chromium_arguments(profile), self.name,
                                       pass_fds=(3, 4), child_setup=pipe.child_setup)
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

    def call(self, method, **params):
        return self.devtools.call(method, session=self.page, **params)

    # --- the page ---------------------------------------------------------------------------

    def open(self, path, timeout=20.0):
        count = len(self.devtools.events_of("Page.loadEventFired", self.page))
        self.call("Page.navigate", url=self.server.url(path))
        self.wait_until(lambda: len(self.devtools.events_of("Page.loadEventFired", self.page))
                        > count, timeout, f"{path or 'the site'} to load")

    def evaluate(self, expression, timeout=CALL_TIMEOUT):
        result = self.devtools.call("Runtime.evaluate", session=self.page, timeout=timeout,
                                    expression=expression, returnByValue=True,
                                    awaitPromise=True, userGesture=False)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise JavaScriptError(f"{expression!r} threw: {text}")
        return result["result"].get("value")

    def set_viewport(self, width, height):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=0, mobile=False)

    def add_start_script(self, source):
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def grant_clipboard(self):
        self.devtools.call("Browser.grantPermissions", origin=self.origin,
                           permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])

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

    def mouse(self, kind, x, y, button="left", count=1):
        self.call("Input.dispatchMouseEvent", type=self.MOUSE_EVENTS[kind], x=x, y=y,
                  button=button if kind != "move" else "none", clickCount=count)

    def tap(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def _screenshot(self):
        return self.call("Page.captureScreenshot", format="png")["data"]

    def _ask_to_close(self):
        if self.devtools is not None:
            try:
                self.devtools.call("Browser.close", timeout=5)
            except SessionError:
                pass
            self.devtools.close()
            self.devtools = None


# --- Firefox ----------------------------------------------------------------------------------


class DeadEndProxy:
    """The proxy a Firefox session is told to use for every address beyond 127.0.0.1: it
    answers nobody and notes who tried, so that a connection of the browser's own that its
    profile failed to switch off is heard, and never leaves the machine."""

    def __init__(self):
        self.attempts = []
        self._lock = threading.Lock()
        self._socket = socket.create_server(("127.0.0.1", 0))
        self.port = self._socket.getsockname()[1]
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while True:
            try:
                connection, _ = self._socket.accept()
            except OSError:
                return
            with connection:
                connection.settimeout(2)
                try:
                    request = connection.recv(4096).split(b"\r\n", 1)[0]
                except OSError:
                    request = b"(nothing said)"
                with self._lock:
                    self.attempts.append(request.decode(errors="replace"))

    def tried(self):
        with self._lock:
            return list(self.attempts)

    def close(self):
        self._socket.close()


# A fresh profile's settings: headless and without anything that reaches out by itself
# (updates, telemetry and studies, captive portal and connectivity checks, safe browsing,
# remote settings and blocklists, the new tab's feeds, push, geolocation, prefetching), no
# first-run pages, and the clipboard open to the test without the paste prompt.
FIREFOX_PREFS = {
    "app.update.auto": False, "app.update.checkInstallTime": False,
    "app.update.disabledForTesting": True, "app.normandy.enabled": False,
    "app.normandy.api_url": "", "app.shield.optoutstudies.enabled": False,
    "browser.aboutwelcome.enabled": False, "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore", "browser.startup.page": 0,
    "browser.newtabpage.enabled": False, "browser.startup.homepage": "about:blank",
    "browser.newtabpage.activity-stream.feeds.system.topstories": False,
    "browser.newtabpage.activity-stream.feeds.section.topstories": False,
    "browser.newtabpage.activity-stream.feeds.telemetry": False,
    "browser.newtabpage.activity-stream.telemetry": False,
    "browser.newtabpage.activity-stream.feeds.snippets": False,
    "browser.topsites.contile.enabled": False, "browser.ping-centre.telemetry": False,
    "browser.safebrowsing.malware.enabled": False, "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.provider.google4.updateURL": "",
    "browser.safebrowsing.provider.google.updateURL": "",
    "browser.safebrowsing.provider.mozilla.updateURL": "",
    "browser.search.update": False, "browser.search.geoip.url": "",
    "browser.region.network.url": "", "browser.region.update.enabled": False,
    "browser.urlbar.suggest.searches": False, "browser.urlbar.quicksuggest.enabled": False,
    "browser.discovery.enabled": False, "browser.tabs.warnOnClose": False,
    "browser.sessionstore.resume_from_crash": False, "browser.uitour.enabled": False,
    "browser.vpn_promo.enabled": False, "browser.contentblocking.report.monitor.enabled": False,
    "captivedetect.canonicalURL": "", "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False, "network.trr.mode": 5,
    "network.dns.disablePrefetch": True, "network.prefetch-next": False,
    "network.http.speculative-parallel-limit": 0, "network.predictor.enabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.firstRunURL": "", "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False, "toolkit.telemetry.archive.enabled": False,
    "toolkit.telemetry.server": "", "toolkit.telemetry.shutdownPingSender.enabled": False,
    "toolkit.telemetry.newProfilePing.enabled": False,
    "toolkit.telemetry.firstShutdownPing.enabled": False,
    "toolkit.telemetry.updatePing.enabled": False, "toolkit.telemetry.bhrPing.enabled": False,
    "toolkit.coverage.endpoint.base": "", "services.settings.server": "data:,#remote-settings-dummy/v1",
    "services.sync.enabled": False, "identity.fxaccounts.enabled": False,
    "extensions.update.enabled": False, "extensions.update.autoUpdateDefault": False,
    "extensions.getAddons.cache.enabled": False, "extensions.blocklist.enabled": False,
    "extensions.systemAddon.update.enabled": False, "extensions.systemAddon.update.url": "",
    "extensions.autoDisableScopes": 15, "extensions.enabledScopes": 5,
    "media.gmp-manager.url": "", "media.gmp-gmpopenh264.enabled": False,
    "media.gmp-widevinecdm.enabled": False, "media.eme.enabled": False,
    "dom.push.enabled": False, "dom.push.connection.enabled": False, "dom.push.serverURL": "",
    "geo.enabled": False, "geo.provider.network.url": "", "security.OCSP.enabled": 0,
    "security.remote_settings.crlite_filters.enabled": False,
    "security.remote_settings.intermediates.enabled": False,
    "security.certerrors.mitm.priming.enabled": False,
    "privacy.sanitize.sanitizeOnShutdown": False, "signon.rememberSignons": False,
    "messaging-system.rsexperimentloader.enabled": False, "nimbus.disabled": True,
    "browser.translations.enable": False, "browser.ml.enable": False,
    # The page's copy goes to the clipboard from its key handler; the test reads it back
    # without the prompt a page's read would bring.
    "dom.events.testing.asyncClipboard": True,
    # The Alt key alone does not move the focus to a menu bar.
    "ui.key.menuAccessKeyFocuses": False,
}


def plain_value(remote):
    """A WebDriver BiDi remote value as JSON would give it: what a DevTools evaluation with
    returnByValue gives for the same value."""
    kind, value = remote["type"], remote.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind == "number" and isinstance(value, str):  # NaN, -0, Infinity, -Infinity
        return float(value)
    if kind in ("string", "number", "boolean", "date"):
        return value
    if kind == "bigint":
        return int(value)
    if kind in ("array", "set"):
        return [plain_value(item) for item in value or []]
    if kind in ("object", "map"):
        return {key if isinstance(key, str) else str(plain_value(key)): plain_value(item)
                for key, item in value or []}
    return {}  # a node, a window, a function: nothing JSON could hold


class FirefoxSession(BrowserSession):
    """Headless Firefox, spoken to in WebDriver BiDi over the WebSocket its
    --remote-debugging-port opens, with a fresh profile of the session's."""

    name = "firefox"
    # WebDriver's pointer buttons.
    BUTTONS = {"left": 0, "middle": 1, "right": 2}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.bidi = None
        self.context = None  # the page's browsing context
        self.proxy = None
        self.version = None
        self._finger = None  # where a touch that has begun touches

    def firefox_prefs_for(self):
        prefs = dict(FIREFOX_PREFS)
        prefs.update({
            # Every address beyond the machine goes to the dead-end proxy; 127.0.0.1, where the
            # site is served, never goes through a proxy.
            "network.proxy.type": 1, "network.proxy.share_proxy_settings": True,
            "network.proxy.http": "127.0.0.1", "network.proxy.http_port": self.proxy.port,
            "network.proxy.ssl": "127.0.0.1", "network.proxy.ssl_port": self.proxy.port,
            "network.proxy.no_proxies_on": "", "network.proxy.allow_hijacking_localhost": False,
            # The density of the screen, as on a real display of that many dots per inch.
            "layout.css.devPixelsPerPx": str(float(self.device_pixel_ratio)),
            "javascript.enabled": bool(self.scripts),
        })
        prefs.update(self.firefox_prefs)
        return prefs

    def _start_browser(self, profile):
        if self.extra_arguments:
            raise NotInThisBrowser("the scenario needs Chromium's switches "
                                   + " ".join(self.extra_arguments))
        self.proxy = DeadEndProxy()
        with open(os.path.join(profile, "user.js"), "w") as file:
            for name, value in self.firefox_prefs_for().items():
                file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        # A release build heeds the profile's remote settings server only with this set.
        self.env["MOZ_REMOTE_SETTINGS_DEVTOOLS"] = "1"
        width, height = self.viewport
        self.process = self._serve(
            [find_browser("firefox"), "-headless", "-no-remote", "-profile", profile,
             "--remote-debugging-port", "0", "--window-size", f"{width},{height}",
             "about:blank"], self.name)
        # With port 0 it takes a free port and says which on its standard error.
        address = []

        def listening():
            if self.process.poll() is not None:
                raise SessionError(f"firefox ended with code {self.process.returncode} at "
                                   "start:" + self._tail(self.name))
            with open(self._path(self.name + ".log"), "rb") as log:
                for line in log.read().decode(errors="replace").splitlines():
                    if line.startswith("WebDriver BiDi listening on ws://"):
                        address.append(line.split()[-1])
                        return True
            return False

        self.wait_until(listening, self.start_timeout, "firefox to open its WebDriver BiDi port")
        self.bidi = Connection(BiDiSocket(address[0] + "/session"))
        capabilities = self.bidi.call("session.new", capabilities={},
                                      timeout=self.start_timeout)["capabilities"]
        self.version = f"Firefox/{capabilities['browserVersion']}"

    def _open_page(self):
        # The tab Firefox starts with never gets the focus of its headless window; a tab opened
        # and brought to the front does, as the one window of a user's desktop has it, and the
        # page sees its controls take the focus.
        first = self.bidi.call("browsingContext.getTree")["contexts"][0]["context"]
        self.context = self.bidi.call("browsingContext.create", type="tab")["context"]
        self.bidi.call("browsingContext.close", context=first)
        self.bidi.call("browsingContext.activate", context=self.context)
        self.bidi.call("session.subscribe", events=["log.entryAdded", "network.beforeRequestSent",
                                                    "network.fetchError",
                                                    "network.responseCompleted"])
        self.set_viewport(*self.viewport)

    def _events(self, method):
        return [event for event in self.bidi.events_of(method)
                if event.get("context", event.get("source", {}).get("context")) == self.context]

    # --- the page ---------------------------------------------------------------------------

    def open(self, path, timeout=20.0):
        self.bidi.call("browsingContext.navigate", timeout=timeout, context=self.context,
                       url=self.server.url(path), wait="complete")

    def evaluate(self, expression, timeout=CALL_TIMEOUT):
        result = self.bidi.call("script.evaluate", timeout=timeout, expression=expression,
                                target={"context": self.context}, awaitPromise=True,
                                resultOwnership="none")
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise JavaScriptError(f"{expression!r} threw: {details.get('text')}")
        return plain_value(result["result"])

    def set_viewport(self, width, height):
        self.bidi.call("browsingContext.setViewport", context=self.context,
                       viewport={"width": width, "height": height})

    def add_start_script(self, source):
        self.bidi.call("script.addPreloadScript", functionDeclaration=f"() => {{ {source}\n}}",
                       contexts=[self.context])

    def requested_urls(self):
        return [event["request"]["url"] for event in self._events("network.beforeRequestSent")]

    def console_problems(self):
        lines = []
        for entry in self._events("log.entryAdded"):
            if entry["type"] == "javascript":
                lines.append(f"exception: {entry.get('text', '')}")
            elif entry.get("level") == "error":
                lines.append(f"console.error: {entry.get('text', '')}")
        for event in self._events("network.fetchError"):
            lines.append(f"network: {event.get('errorText', '')} {event['request']['url']}")
        for event in self._events("network.responseCompleted"):
            if event["response"]["status"] >= 400:
                lines.append(f"network: status {event['response']['status']} "
                             f"{event['request']['url']}")
        return lines

    def cookies(self):
        return self.bidi.call("storage.getCookies",
                              partition={"type": "context", "context": self.context})["cookies"]

    def browser_version(self):
        return self.version

    # --- input ------------------------------------------------------------------------------

    def _perform(self, source):
        self.bidi.call("input.performActions", context=self.context, actions=[source])

    def _press(self, held, name):
        _, _, _, _, value = key_of(name)
        if "Shift" in held and len(value) == 1 and value.isalpha():
            value = value.upper()
        modifiers = [MODIFIERS[modifier][3] for modifier in held]
        actions = ([{"type": "keyDown", "value": modifier} for modifier in modifiers]
                   + [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
                   + [{"type": "keyUp", "value": modifier} for modifier in reversed(modifiers)])
        self._perform({"type": "key", "id": "keyboard", "actions": actions})

    def _pointer(self, pointer, x, y, *then):
        self._perform({"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer},
                       "actions": [{"type": "pointerMove", "x": round(x), "y": round(y),
                                    "origin": "viewport"}, *then]})

    def mouse(self, kind, x, y, button="left", count=1):
        # Firefox counts the presses of a double click itself, by their time and place.
        then = {"press": [{"type": "pointerDown", "button": self.BUTTONS[button]}],
                "release": [{"type": "pointerUp", "button": self.BUTTONS[button]}],
                "move": []}[kind]
        self._pointer("mouse", x, y, *then)

    def tap(self, x, y):
        self._pointer("touch", x, y, {"type": "pointerDown", "button": 0},
                      {"type": "pointerUp", "button": 0})

    # --- the DevTools calls the tests make, done Firefox's way --------------------------------

    def call(self, method, **params):
        if method == "Input.dispatchMouseEvent":
            kind = {value: key for key, value in ChromiumSession.MOUSE_EVENTS.items()}
            if params["type"] in kind:
                return self.mouse(kind[params["type"]], params["x"], params["y"],
                                  params.get("button", "left"), params.get("clickCount", 1))
        elif method == "Input.dispatchTouchEvent" and params["type"] == "touchStart":
            (self._finger,) = params["touchPoints"]
            return self._pointer("touch", self._finger["x"], self._finger["y"],
                                 {"type": "pointerDown", "button": 0})
        elif (method == "Input.dispatchTouchEvent" and params["type"] == "touchEnd"
              and self._finger is not None):
            finger, self._finger = self._finger, None
            return self._pointer("touch", finger["x"], finger["y"],
                                 {"type": "pointerUp", "button": 0})
        elif (method == "Emulation.setDeviceMetricsOverride" and not params.get("mobile")
              and params.get("deviceScaleFactor", 0) in (0, self.device_pixel_ratio)):
            return self.set_viewport(params["width"], params["height"])
        elif method == "Page.addScriptToEvaluateOnNewDocument":
            return self.add_start_script(params["source"])
        elif method == "Network.getCookies":
            return {"cookies": self.cookies()}
        self._not_here(f"to do the DevTools call {method}")

    def _screenshot(self):
        return self.bidi.call("browsingContext.captureScreenshot", context=self.context)["data"]

    def _ask_to_close(self):
        if self.bidi is not None:
            try:
                self.bidi.call("browser.close", timeout=5)
            except SessionError:
                pass
            self.bidi.close()
            self.bidi = None
        if self.proxy is not None:
            for attempt in self.proxy.tried():
                print(f"note: firefox reached out by itself, and its proxy let it go nowhere: "
                      f"{attempt}")
            self.proxy.close()
            self.proxy = None
