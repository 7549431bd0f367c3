"""A private browser for driving the page of the web build from outside.

BrowserSession serves a folder of static files from a small HTTP server of its own on 127.0.0.1
(a free port, every request logged), starts headless Chromium with a fresh profile and speaks the
DevTools protocol to it over a WebSocket: keys go in as the browser's own input events, the page is
read through its DOM and the browser's accessibility tree, every network request is heard, and
the page is captured as a picture. The browser end-to-end tests and the web benchmarks use it;
Python's standard library only.
"""

import base64
import gzip
import http.server
import json
import os
import shutil
import socket
import struct
import threading
import time
import urllib.parse
import zlib

from session import Session, SessionError, stop

# Chromium's name differs between distributions; KNOBELWIX_CHROMIUM names another one.
CHROMIUM_NAMES = ("chromium", "chromium-browser", "google-chrome")
CALL_TIMEOUT = 30.0


def find_chromium():
    given = os.environ.get("KNOBELWIX_CHROMIUM")
    if given:
        return shutil.which(given) or given
    return next((shutil.which(name) for name in CHROMIUM_NAMES if shutil.which(name)), None)


def missing_tools():
    return [] if find_chromium() else ["chromium"]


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


# --- the DevTools protocol --------------------------------------------------------------------


class ProtocolError(SessionError):
    """The browser answered a DevTools call with an error."""


class WebSocket:
    """The client side of one WebSocket (RFC 6455), text messages only, as DevTools needs."""

    def __init__(self, url, timeout=10.0):
        parts = urllib.parse.urlsplit(url)
        self._socket = socket.create_connection((parts.hostname, parts.port), timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self._socket.sendall(
            (f"GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
             "Upgrade: websocket\r\nConnection: Upgrade\r\n"
             f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        self._buffer = b""
        while b"\r\n\r\n" not in self._buffer:
            self._fill()
        head, self._buffer = self._buffer.split(b"\r\n\r\n", 1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise SessionError("the browser refused the DevTools connection: "
                               + head.decode(errors="replace").splitlines()[0])
        self._socket.settimeout(None)
        self._send_lock = threading.Lock()

    def _fill(self):
        chunk = self._socket.recv(1 << 16)
        if not chunk:
            raise EOFError("the browser closed the DevTools connection")
        self._buffer += chunk

    def _take(self, size):
        while len(self._buffer) < size:
            self._fill()
        data, self._buffer = self._buffer[:size], self._buffer[size:]
        return data

    def _send_frame(self, opcode, payload):
        length = len(payload)
        if length < 126:
            head = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
        elif length < 1 << 16:
            head = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            head = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
        # A client masks every frame it sends.
        mask = os.urandom(4)
        masked = bytes(byte ^ mask[i % 4] for i, byte in enumerate(payload))
        with self._send_lock:
            self._socket.sendall(head + mask + masked)

    def send(self, text):
        self._send_frame(0x1, text.encode())

    def receive(self):
        """The next whole text message; EOFError once the browser has gone."""
        message = b""
        while True:
            first, second = self._take(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self._take(2))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._take(8))[0]
            payload = self._take(length)  # a server never masks
            opcode = first & 0x0F
            if opcode == 0x8:
                raise EOFError("the browser closed the DevTools connection")
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode in (0x0, 0x1):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        try:
            self._socket.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._socket.close()


class DevTools:
    """Calls and events of the DevTools protocol on the browser's connection; a thread of its
    own reads the answers and keeps every event, so that a test can look at them later."""

    def __init__(self, url):
        self._socket = WebSocket(url)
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
                message = json.loads(self._socket.receive())
                with self._changed:
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self.events.append((message.get("sessionId"), message["method"],
                                            message.get("params", {})))
                    self._changed.notify_all()
        except (EOFError, OSError) as gone:
            with self._changed:
                self._gone = str(gone) or "the DevTools connection ended"
                self._changed.notify_all()

    def call(self, method, session=None, timeout=CALL_TIMEOUT, **params):
        with self._changed:
            self._next_id += 1
            number = self._next_id
        message = {"id": number, "method": method, "params": params}
        if session is not None:
            message["sessionId"] = session
        self._socket.send(json.dumps(message))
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
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def events_of(self, method, session=None):
        with self._changed:
            return [params for owner, name, params in self.events
                    if name == method and (session is None or owner == session)]

    def close(self):
        self._socket.close()


class JavaScriptError(SessionError):
    """An expression evaluated in the page threw."""


# --- the session ------------------------------------------------------------------------------


class BrowserSession(Session):
    """The site's server and a headless Chromium with one page, for the lifetime of a with
    block. The viewport is width × height CSS pixels at the given device pixel ratio;
    extra_arguments go to Chromium's command line."""

    def __init__(self, site, viewport=(1024, 768), device_pixel_ratio=1, aliases=None,
                 extra_arguments=(), start_timeout=30.0):
        super().__init__(start_timeout, folder_prefix="knobelwix-browser-")
        self.site = site
        self.viewport = viewport
        self.device_pixel_ratio = device_pixel_ratio
        self.aliases = aliases
        self.extra_arguments = list(extra_arguments)
        self.server = None
        self.devtools = None
        self.page = None  # the DevTools session of the page
        self.chromium = None
        self.origin = None

    # --- start-up ---------------------------------------------------------------------------

    def _start(self):
        self.server = SiteServer(self.site, self.aliases)
        self.origin = self.server.origin
        self._start_chromium()
        self._open_page()

    def chromium_arguments(self, profile):
        width, height = self.viewport
        arguments = [
            find_chromium(), "--headless", "--disable-gpu",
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
            f"--user-data-dir={profile}", "--remote-debugging-port=0",
            f"--window-size={width},{height}",
            f"--force-device-scale-factor={self.device_pixel_ratio}",
        ]
        # Chromium's sandbox refuses to start as root; any other user keeps it.
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")
        return arguments + self.extra_arguments + ["about:blank"]

    def _start_chromium(self):
        profile = self._path("profile")
        os.mkdir(profile)
        runtime = self._path("runtime")
        os.mkdir(runtime, 0o700)
        # No display of the caller's and no session bus: a headless browser needs neither.
        self.env = self._private_environment(
            runtime, ("XDG_", "WAYLAND_"),
            ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"))
        self.env["HOME"] = self._path("home")
        os.mkdir(self.env["HOME"])
        self.chromium = self._serve(self.chromium_arguments(profile), "chromium")
        # With port 0 the browser takes a free port and writes it, and the path of its
        # DevTools endpoint, into the profile once it listens.
        active_port = os.path.join(profile, "DevToolsActivePort")

        def listening():
            if self.chromium.poll() is not None:
                raise SessionError(f"chromium ended with code {self.chromium.returncode} at "
                                   "start:" + self._tail("chromium"))
            try:
                with open(active_port) as file:
                    return len(file.read().splitlines()) >= 2
            except OSError:
                return False

        self.wait_until(listening, self.start_timeout, "chromium to open its DevTools port")
        with open(active_port) as file:
            port, path = file.read().splitlines()[:2]
        self.devtools = DevTools(f"ws://127.0.0.1:{port}{path}")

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
        """A DevTools call in the page's session."""
        return self.devtools.call(method, session=self.page, **params)

    # --- the page ---------------------------------------------------------------------------

    def open(self, path, timeout=20.0):
        """Loads the site's file at path (as it stands in the address) and waits for its load
        event."""
        count = len(self.devtools.events_of("Page.loadEventFired", self.page))
        self.call("Page.navigate", url=self.server.url(path))
        self.wait_until(lambda: len(self.devtools.events_of("Page.loadEventFired", self.page))
                        > count, timeout, f"{path or 'the site'} to load")

    def evaluate(self, expression, timeout=CALL_TIMEOUT):
        """The value of a JavaScript expression in the page (promises awaited), as JSON gives
        it; JavaScriptError if it throws."""
        result = self.devtools.call("Runtime.evaluate", session=self.page, timeout=timeout,
                                    expression=expression, returnByValue=True,
                                    awaitPromise=True, userGesture=False)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise JavaScriptError(f"{expression!r} threw: {text}")
        return result["result"].get("value")

    def grant_clipboard(self):
        """Lets the page and the test read and write the clipboard without asking."""
        self.devtools.call("Browser.grantPermissions", origin=self.origin,
                           permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])

    def clipboard(self):
        return self.evaluate("navigator.clipboard.readText()")

    def set_clipboard(self, text):
        self.evaluate(f"navigator.clipboard.writeText({json.dumps(text)})")

    def accessibility_tree(self):
        return self.call("Accessibility.getFullAXTree")["nodes"]

    def accessibility_node(self, selector):
        """The accessibility node of the element the CSS selector finds, or None."""
        root = self.call("DOM.getDocument", depth=0)["root"]["nodeId"]
        node = self.call("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
        if not node:
            return None
        return self.call("Accessibility.getPartialAXTree", nodeId=node,
                         fetchRelatives=False)["nodes"][0]

    def requested_urls(self):
        """Every URL the page asked for, in order, as the browser's network layer saw it."""
        return [event["request"]["url"]
                for event in self.devtools.events_of("Network.requestWillBeSent", self.page)]

    def console_problems(self):
        """Uncaught exceptions and the console's errors of the page so far, as lines of text."""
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

    # --- keys -------------------------------------------------------------------------------

    # key name: (DOM key, DOM code, Windows virtual-key code, text it types)
    KEYS = {"Enter": ("Enter", "Enter", 13, "\r"), "Tab": ("Tab", "Tab", 9, ""),
            "Escape": ("Escape", "Escape", 27, ""), "Backspace": ("Backspace", "Backspace", 8, ""),
            "F4": ("F4", "F4", 115, "")}
    MODIFIERS = {"Alt": (1, "AltLeft", 18), "Ctrl": (2, "ControlLeft", 17),
                 "Shift": (8, "ShiftLeft", 16)}

    @classmethod
    def _key_of(cls, name):
        if name in cls.KEYS:
            return cls.KEYS[name]
        if len(name) == 1 and name.isalnum():
            code = f"Digit{name}" if name.isdigit() else f"Key{name.upper()}"
            # A letter key says its unshifted character; Shift makes it a capital.
            return name.lower(), code, ord(name.upper()), name.lower()
        raise ValueError(f"no key {name!r}")

    def _dispatch(self, kind, key, code, virtual_key, modifiers, text=""):
        params = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=virtual_key,
                      nativeVirtualKeyCode=virtual_key, modifiers=modifiers)
        if text:
            params.update(text=text, unmodifiedText=text)
        self.call("Input.dispatchKeyEvent", **params)

    def key(self, *chords):
        """Presses and releases each chord in turn, as a keyboard does: "Enter", "Alt+I",
        "Shift+Tab", "Ctrl+C", "5". The modifiers go down before the key and up after it."""
        for chord in chords:
            *held, name = chord.split("+")
            mask = 0
            for modifier in held:
                bit, code, virtual_key = self.MODIFIERS[modifier]
                mask |= bit
                self._dispatch("rawKeyDown", modifier.replace("Ctrl", "Control"), code,
                               virtual_key, mask)
            key, code, virtual_key, text = self._key_of(name)
            if held and held != ["Shift"]:
                text = ""  # a chord with Alt or Ctrl types nothing
            elif "Shift" in held and text.isalpha():
                key = text = text.upper()
            # "keyDown", not "rawKeyDown": the browser takes a raw Ctrl chord for a shortcut of
            # its own (Ctrl+C copies the page's address) and never lets the page see it.
            self._dispatch("keyDown", key, code, virtual_key, mask, text)
            self._dispatch("keyUp", key, code, virtual_key, mask)
            for modifier in reversed(held):
                bit, code, virtual_key = self.MODIFIERS[modifier]
                mask &= ~bit
                self._dispatch("keyUp", modifier.replace("Ctrl", "Control"), code,
                               virtual_key, mask)

    def type_text(self, text):
        for character in text:
            self.key(character)

    # --- screens, media and touch -----------------------------------------------------------

    def emulate_media(self, **features):
        """Media features as a user's settings give them, e.g. forced_colors="active",
        prefers_reduced_motion="reduce"; none given: the browser's own again."""
        self.call("Emulation.setEmulatedMedia", features=[
            {"name": name.replace("_", "-"), "value": value} for name, value in features.items()])

    def emulate_touch_screen(self, width, height, device_pixel_ratio):
        """A phone's or tablet's screen: a viewport of width x height CSS pixels that honours the
        page's viewport settings, touch input and a coarse pointer; the orientation follows
        from the sizes. Called again, it turns the screen."""
        landscape = width > height
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=device_pixel_ratio, mobile=True,
                  screenOrientation={"type": "landscapePrimary" if landscape
                                     else "portraitPrimary", "angle": 90 if landscape else 0})
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def tap(self, x, y):
        """A short touch at x, y (CSS pixels of the viewport), as a finger gives it."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    # --- what the page shows ----------------------------------------------------------------

    def screenshot(self, path):
        try:
            shot = self.call("Page.captureScreenshot", format="png")["data"]
        except SessionError as failure:
            print(f"no screenshot: {failure}")
            return
        with open(path, "wb") as file:
            file.write(base64.b64decode(shot))

    def pixels(self, rect):
        """The colours the page shows in rect (CSS pixels of the viewport, as an element's
        bounding box gives them), as rows of (red, green, blue) at the device's pixels."""
        clip = dict(x=rect["left"], y=rect["top"], width=rect["width"], height=rect["height"],
                    scale=1)
        shot = base64.b64decode(self.call("Page.captureScreenshot", format="png",
                                          clip=clip)["data"])
        return decode_png(shot)

    def browser_state(self):
        """Whether Chromium still runs, and if not how it ended, with its last words: a browser
        that crashed under a scenario is told apart from a page that misbehaved."""
        if self.chromium is None:
            return "chromium: not started"
        code = self.chromium.poll()
        if code is None:
            return "chromium: still running"
        return f"chromium: ended with code {code} during the scenario:" + self._tail("chromium")

    # --- the end ----------------------------------------------------------------------------

    def close(self):
        """Closes the browser as a user would, then the server. A browser that does not end
        cleanly is said so on the output, apart from the scenario's own result."""
        if self.devtools is not None:
            try:
                self.devtools.call("Browser.close", timeout=5)
            except SessionError:
                pass
            self.devtools.close()
            self.devtools = None
        if self.chromium is not None:
            try:
                code = self.chromium.wait(timeout=10)
                if code != 0:
                    print(f"note: chromium itself ended with code {code} as the session "
                          "closed, after the scenario's checks:" + self._tail("chromium", 10))
            except Exception:  # noqa: BLE001 - any way it hangs is the browser's, not ours
                print("note: chromium did not end within 10 s of Browser.close; ended it")
                stop(self.chromium)
            self.chromium = None
        super().close()
        if self.server is not None:
            self.server.close()
            self.server = None
