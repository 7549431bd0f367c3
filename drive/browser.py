"""A private browser for driving the page of the web build from outside.

BrowserSession serves a folder of static files from a small HTTP server of its own on 127.0.0.1
(a free port, every request logged) and starts a headless browser with a fresh profile: Chromium,
spoken to in its DevTools protocol over a pipe (--remote-debugging-pipe), or Firefox, spoken to in
WebDriver BiDi over its WebSocket (Debian's python3-websocket). Both do the same things the same
way for a test: keys and mouse clicks go in as the browser's own input events, the page is read
through its DOM, every network request is heard, and the page is captured as a picture.

The browser is the session's choice: BrowserSession(..., browser="firefox"), or without one the
environment's KNOBELWIX_BROWSER ("chromium" when unset); chromium_session.py and
firefox_session.py hold each browser's side. What a browser cannot do for a scenario raises
NotInThisBrowser, which a scenario reports as skipped with its reason. The browser end-to-end
tests and the web benchmarks use it.
"""

import base64
import gzip
import http.server
import importlib.util
import json
import os
import shutil
import struct
import threading
import time
import urllib.parse
import zlib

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
        return shutil.which(given)
    return next((shutil.which(name) for name in PROGRAM_NAMES[browser] if shutil.which(name)),
                None)


def find_chromium():
    return find_browser("chromium")


def missing_tools(browser=None):
    browser = chosen_browser(browser)
    missing = [] if find_browser(browser) else [PROGRAM_NAMES[browser][0]]
    if browser == "firefox" and importlib.util.find_spec("websocket") is None:
        missing.append("python3-websocket")
    return missing


def decode_png(data):
    """The rows of (red, green, blue) of an 8-bit RGB or RGBA PNG without interlacing, as the
    browser's screenshots are."""
    width, height, depth, kind, _, _, interlace = struct.unpack("!IIBBBBB", data[16:29])
    if depth != 8 or kind not in (2, 6) or interlace:
        raise ValueError(f"a PNG of depth {depth}, colour type {kind}, interlace {interlace}")
    chunks, at = [], 8
    while at < len(data):
        length, name = struct.unpack("!I4s", data[at:at + 8])
        if name == b"IDAT":
            chunks.append(data[at + 8:at + 8 + length])
        at += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    step = 3 if kind == 2 else 4
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind_of_filter, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up, up_left = previous[i], previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind_of_filter == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind_of_filter == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind_of_filter == 4:
                guess = left + up - up_left
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - up_left), 2, up_left))
                row[i] = (row[i] + near[2]) & 0xFF
        rows.append([tuple(row[x:x + 3]) for x in range(0, stride, step)])
        previous = row
    return rows


# --- the page's server ------------------------------------------------------------------------


class SiteServer:
    """Serves one folder on 127.0.0.1 at a free port in a thread of its own and notes every
    request (method, path, status). aliases maps a further name onto a file of the folder, so
    that one page can be served under another name without a copy; with compress, the answers
    are sent gzip-compressed where the browser accepts it, as a server set up for it does."""

    # What a web server tells a browser about each file of the site; .wasm must be
    # application/wasm, or the browser will not compile it while it streams in.
    TYPES = {".html": "text/html; charset=utf-8", ".htm": "text/html; charset=utf-8",
             ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
             ".png": "image/png", ".ico": "image/x-icon", ".svg": "image/svg+xml",
             ".woff2": "font/woff2", ".woff": "font/woff", ".ttf": "font/ttf",
             ".otf": "font/otf", ".json": "application/json"}

    # What a server that compresses its answers compresses: text and the module; the fonts and
    # images are compressed already.
    COMPRESSED = (".html", ".htm", ".js", ".css", ".wasm", ".json", ".svg", ".txt")

    def __init__(self, folder, aliases=None, compress=False):
        self.folder = os.path.abspath(folder)
        self.aliases = dict(aliases or {})
        self.compress = compress  # may be changed between requests
        self.requests = []
        self._withheld = set()
        self._released = threading.Event()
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

            def do_GET(self):
                name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/")
                if name in server._withheld:
                    server._released.wait(SiteServer.LONGEST_HOLD)
                # gzip at its default level, as a server set up to compress sends the file.
                path = self.translate_path(self.path)
                if (not server.compress or "gzip" not in self.headers.get("Accept-Encoding", "")
                        or not path.endswith(SiteServer.COMPRESSED) or not os.path.isfile(path)):
                    super().do_GET()
                    return
                with open(path, "rb") as file:
                    body = gzip.compress(file.read(), compresslevel=6, mtime=0)
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def end_headers(self):
                # Every load reads the files afresh, as a first visit does.
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def log_request(self, code="-", size="-"):
                with server._lock:
                    server.requests.append((self.command, self.path, int(code)))

            def log_message(self, *args):
                pass

            def handle(self):
                try:
                    super().handle()
                except ConnectionError:
                    pass  # the page was left or closed while a file was still coming

        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._httpd.daemon_threads = True
        self.port = self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    # How long a withheld file is held at most, should a test never release it.
    LONGEST_HOLD = 60.0

    def withhold(self, *names):
        """Holds the answers for those files of the site (as they stand in an address, without
        the leading slash) until release(), as a slow line would."""
        self._released.clear()
        self._withheld = set(names)

    def release(self):
        self._withheld = set()
        self._released.set()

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
        "F4": ("F4", "F4", 115, "", "\ue034"),
        "Delete": ("Delete", "Delete", 46, "", "\ue017"), "Space": (" ", "Space", 32, " ", " "),
        "Home": ("Home", "Home", 36, "", "\ue011"), "End": ("End", "End", 35, "", "\ue010"),
        "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, "", "\ue012"),
        "ArrowUp": ("ArrowUp", "ArrowUp", 38, "", "\ue013"),
        "ArrowRight": ("ArrowRight", "ArrowRight", 39, "", "\ue014"),
        "ArrowDown": ("ArrowDown", "ArrowDown", 40, "", "\ue015")}
# What accessible() says of an element by default: the name of the control it is.
DESCRIBE_ELEMENT = "element => element.getAttribute('data-control') ?? element.localName"
# A mouse event's kind, and DevTools' name of it.
DEVTOOLS_MOUSE_EVENTS = {"press": "mousePressed", "release": "mouseReleased",
                         "move": "mouseMoved"}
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
    switches JavaScript off as a user's setting does; media gives CSS media features as the
    user's system sets them ({"prefers-reduced-motion": "reduce", "forced-colors": "active"});
    touch makes the screen a touch screen; mobile makes it a phone's or a tablet's, whose
    viewport heeds the page's viewport settings and turns with set_viewport. browser is
    "chromium" or "firefox" (by default KNOBELWIX_BROWSER's, or Chromium). extra_arguments go
    to Chromium's command line (a scenario that needs them is not played in Firefox),
    firefox_prefs into Firefox's profile.

    Every browser does the same for a test: open, evaluate, key, type_text, mouse, click, tap,
    set_viewport, add_start_script, the clipboard, accessible, requested_urls,
    requests_by_initiator, console_problems, cookies, screenshot, pixels, browser_version.
    call() speaks Chromium's DevTools protocol; in Firefox it does the DevTools calls the tests
    make (input events, the viewport, a start script, cookies, the media features and touch the
    session started with) its own way and raises NotInThisBrowser for any other."""

    name = None  # the browser's: "chromium" or "firefox"
    # Whether accessibility_tree() and accessibility_node() give the browser's own nodes, with
    # their properties (access keys, modality, description); accessible() works in every one.
    reads_accessibility_tree = False

    def __new__(cls, *args, browser=None, **kwargs):
        if cls is BrowserSession:
            if chosen_browser(browser) == "chromium":
                from chromium_session import ChromiumSession as cls
            else:
                from firefox_session import FirefoxSession as cls
        return super().__new__(cls)

    def __init__(self, site, viewport=(1024, 768), device_pixel_ratio=1, aliases=None,
                 extra_arguments=(), start_timeout=30.0, browser=None, scripts=True,
                 media=None, touch=False, mobile=False, firefox_prefs=None):
        super().__init__(start_timeout, folder_prefix=f"knobelwix-{self.name}-")
        self.site = site
        self.viewport = viewport
        self.device_pixel_ratio = device_pixel_ratio
        self.aliases = aliases
        self.extra_arguments = list(extra_arguments)
        self.scripts = scripts
        self.media = dict(media or {})
        self.touch = touch
        self.mobile = mobile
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

    def open(self, path, timeout=20.0, loaded=True):
        """Loads the site's file at path (as it stands in the address) and waits for its load
        event, or with loaded=False only until the document has been read (DOMContentLoaded),
        as while a file it asks for is withheld."""
        raise NotImplementedError

    def evaluate(self, expression, timeout=CALL_TIMEOUT, user_activation=False):
        """The value of a JavaScript expression in the page (promises awaited), as JSON gives
        it; JavaScriptError if it throws. With user_activation, the page takes it for a user's
        doing, as a command of the browser's menu is (what a page may do only then, such as
        copying, it may do)."""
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

    def set_viewport(self, width, height, device_pixel_ratio=None):
        """Makes the page's viewport width × height CSS pixels, at the device pixel ratio given
        (or the session's); on a mobile screen, turned to the orientation the sizes give."""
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

    def accessible(self, role, name=None, describe=DESCRIBE_ELEMENT):
        """What the JavaScript function describe says of each element that the browser's
        accessibility tree gives the role (and the name), in the tree's order: a screen reader's
        view of the page, as far as each browser's protocol shows it."""
        raise NotImplementedError

    def accessibility_tree(self):
        self._not_here("to read the accessibility tree")

    def accessibility_node(self, selector):
        """The accessibility node of the element the CSS selector finds, or None."""
        self._not_here("to read the accessibility tree")

    def requested_urls(self):
        """Every URL the page asked for, in order, as the browser's network layer saw it."""
        raise NotImplementedError

    def requests_by_initiator(self):
        """(URL, what asked for it) of every request, in order: "parser" for the page's HTML as
        it is read, "script" for a script, "other" for anything else."""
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

    def pixels(self, rect):
        """The colours the page shows in rect (CSS pixels of the viewport, as an element's
        bounding box gives them), as rows of (red, green, blue) at the device's pixels."""
        return decode_png(base64.b64decode(self._screenshot(rect)))

    def _screenshot(self, rect=None):
        """The viewport, or the part rect of it, as a PNG in base64."""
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
