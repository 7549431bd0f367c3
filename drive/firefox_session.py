"""Headless Firefox for BrowserSession (browser.py), spoken to in WebDriver BiDi over the WebSocket
of its --remote-debugging-port, through Debian's python3-websocket, with a fresh profile that
reaches nowhere by itself.
"""

import json
import os
import socket
import threading

import websocket

from browser import (CALL_TIMEOUT, DESCRIBE_ELEMENT, DEVTOOLS_MOUSE_EVENTS, MODIFIERS,
                     BrowserSession, Connection, JavaScriptError, NotInThisBrowser, find_browser,
                     key_of)
from session import SessionError


class BiDiSocket:
    """Firefox's WebDriver BiDi WebSocket, through Debian's python3-websocket."""

    def __init__(self, url, timeout=10.0):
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
        except websocket.WebSocketConnectionClosedException:
            raise EOFError("the browser closed the WebDriver BiDi connection") from None
        if not message:
            raise EOFError("the browser closed the WebDriver BiDi connection")
        return message

    def close(self):
        self._socket.close()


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
    "toolkit.coverage.endpoint.base": "",
    "services.settings.server": "data:,#remote-settings-dummy/v1",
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


# The settings that make Firefox's pages see a media feature as a user's system sets it.
MEDIA_PREFS = {("prefers-reduced-motion", "reduce"): {"ui.prefersReducedMotion": 1},
               ("prefers-reduced-motion", "no-preference"): {"ui.prefersReducedMotion": 0},
               # "Override the colours of the page: always", Firefox's forced colours.
               ("forced-colors", "active"): {"browser.display.document_color_use": 2},
               ("forced-colors", "none"): {"browser.display.document_color_use": 1},
               ("prefers-color-scheme", "dark"):
                   {"layout.css.prefers-color-scheme.content-override": 0},
               ("prefers-color-scheme", "light"):
                   {"layout.css.prefers-color-scheme.content-override": 1}}
# A touch screen as the only pointer: touch events, one touch point, a coarse pointer that
# cannot hover (Firefox's pointer capabilities: 1 coarse, 2 fine, 4 hover).
TOUCH_PREFS = {"dom.w3c_touch_events.enabled": 1,
               "dom.w3c_touch_events.legacy_apis.enabled": True,
               "dom.maxtouchpoints.testing.value": 1, "ui.primaryPointerCapabilities": 1,
               "ui.allPointerCapabilities": 1}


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
        self._places = {}  # where each pointer is, in whole CSS pixels of the viewport
        self._held_press = None  # (x, y, move first, the press) of a press not sent yet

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
        for feature in self.media.items():
            if feature not in MEDIA_PREFS:
                raise NotInThisBrowser(f"firefox has no setting for the media feature {feature}")
            prefs.update(MEDIA_PREFS[feature])
        if self.touch:
            prefs.update(TOUCH_PREFS)
        prefs.update(self.firefox_prefs)
        return prefs

    def _start_browser(self, profile):
        if self.mobile:
            raise NotInThisBrowser(
                "firefox's desktop build has no mobile viewport, one that lays the page out by "
                "its viewport meta tag (with dom.meta-viewport.enabled its viewport can no "
                "longer be set)")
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
        first = self._call("browsingContext.getTree")["contexts"][0]["context"]
        self.context = self._call("browsingContext.create", type="tab")["context"]
        self._call("browsingContext.close", context=first)
        self._call("browsingContext.activate", context=self.context)
        self._call("session.subscribe", events=["log.entryAdded", "network.beforeRequestSent",
                                                "network.fetchError",
                                                "network.responseCompleted"])
        self.set_viewport(*self.viewport)

    def _call(self, method, **params):
        """A WebDriver BiDi call, after the mouse press held back, if any."""
        self._send_held_press()
        return self.bidi.call(method, **params)

    def _send_held_press(self):
        if self._held_press is not None:
            (x, y, move, down), self._held_press = self._held_press, None
            self._pointer("mouse", x, y, down, move=move)

    def _events(self, method):
        return [event for event in self.bidi.events_of(method)
                if event.get("context", event.get("source", {}).get("context")) == self.context]

    # --- the page ---------------------------------------------------------------------------

    def open(self, path, timeout=20.0, loaded=True):
        self._call("browsingContext.navigate", timeout=timeout, context=self.context,
                   url=self.server.url(path), wait="complete" if loaded else "interactive")

    def evaluate(self, expression, timeout=CALL_TIMEOUT, user_activation=False):
        result = self._call("script.evaluate", timeout=timeout, expression=expression,
                            target={"context": self.context}, awaitPromise=True,
                            resultOwnership="none", userActivation=user_activation)
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise JavaScriptError(f"{expression!r} threw: {details.get('text')}")
        return plain_value(result["result"])

    def set_viewport(self, width, height, device_pixel_ratio=None):
        # No ratio (null) is the screen's own, as DevTools' 0 in Chromium.
        self._call("browsingContext.setViewport", context=self.context,
                   viewport={"width": width, "height": height},
                   devicePixelRatio=device_pixel_ratio)

    def add_start_script(self, source):
        self._call("script.addPreloadScript", functionDeclaration=f"() => {{ {source}\n}}",
                   contexts=[self.context])

    def accessible(self, role, name=None, describe=DESCRIBE_ELEMENT):
        wanted = {"role": role} if name is None else {"role": role, "name": name}
        nodes = self._call("browsingContext.locateNodes", context=self.context,
                           locator={"type": "accessibility", "value": wanted})["nodes"]
        found = []
        for node in nodes:
            result = self._call("script.callFunction", functionDeclaration=describe,
                                arguments=[{"sharedId": node["sharedId"]}],
                                target={"context": self.context}, awaitPromise=True,
                                resultOwnership="none")
            if result["type"] == "exception":
                raise JavaScriptError(f"{describe!r} threw: {result['exceptionDetails']['text']}")
            found.append(plain_value(result["result"]))
        return found

    def requested_urls(self):
        return [event["request"]["url"] for event in self._events("network.beforeRequestSent")]

    def requests_by_initiator(self):
        self._not_here("to tell what asked for a request (its initiator is \"other\" for each, "
                       "a font preloaded by the page's HTML has no initiator type)")

    def console_problems(self):
        lines = []
        for entry in self._events("log.entryAdded"):
            if entry["type"] == "javascript":  # uncaught exceptions, and what the policy blocked
                lines.append(f"error: {entry.get('text', '')}")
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
        return self._call("storage.getCookies",
                          partition={"type": "context", "context": self.context})["cookies"]

    def browser_version(self):
        return self.version

    # --- input ------------------------------------------------------------------------------

    def _perform(self, source):
        self._call("input.performActions", context=self.context, actions=[source])

    def _press(self, held, name):
        _, _, _, _, value = key_of(name)
        if "Shift" in held and len(value) == 1 and value.isalpha():
            value = value.upper()
        modifiers = [MODIFIERS[modifier][3] for modifier in held]
        actions = ([{"type": "keyDown", "value": modifier} for modifier in modifiers]
                   + [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
                   + [{"type": "keyUp", "value": modifier} for modifier in reversed(modifiers)])
        self._perform({"type": "key", "id": "keyboard", "actions": actions})

    def _pointer(self, pointer, x, y, *then, move=True):
        """Moves the pointer to x, y, then does the actions then. Without move, a pointer already
        there does not move."""
        place = (round(x), round(y))
        actions = list(then)
        if move or self._places.get(pointer) != place:
            actions.insert(0, {"type": "pointerMove", "x": place[0], "y": place[1],
                               "origin": "viewport"})
        self._places[pointer] = place
        self._perform({"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer},
                       "actions": actions})

    def mouse(self, kind, x, y, button="left", count=1):
        # Firefox counts the clicks of a double click itself: clicks in quick succession, each
        # pressed and released in one go, without a move between them (a move, even to the same
        # place, begins a new count). So a press waits for what comes next: its release at the
        # same place goes with it, anything else sends it first.
        down = {"type": "pointerDown", "button": self.BUTTONS[button]}
        up = {"type": "pointerUp", "button": self.BUTTONS[button]}
        held = self._held_press
        if kind == "release" and held is not None and held[:2] == (x, y) and held[3] == down:
            self._held_press = None
            self._pointer("mouse", x, y, down, up, move=held[2])
            return
        self._send_held_press()
        if kind == "press":
            self._held_press = (x, y, count == 1, down)
        else:
            self._pointer("mouse", x, y, *([up] if kind == "release" else []),
                          move=kind == "move")

    def tap(self, x, y):
        self._pointer("touch", x, y, {"type": "pointerDown", "button": 0},
                      {"type": "pointerUp", "button": 0})

    # --- the DevTools calls the tests make, done Firefox's way --------------------------------

    def call(self, method, **params):
        done = {"Input.dispatchMouseEvent": self._devtools_mouse,
                "Input.dispatchTouchEvent": self._devtools_touch,
                "Emulation.setDeviceMetricsOverride": self._devtools_viewport,
                "Page.addScriptToEvaluateOnNewDocument":
                    lambda source, **_: self.add_start_script(source),
                "Network.getCookies": lambda **_: {"cookies": self.cookies()},
                "Emulation.setEmulatedMedia": lambda features=(), **_: self._as_started(
                    method, {feature["name"]: feature["value"] for feature in features}
                    == self.media),
                "Emulation.setTouchEmulationEnabled": lambda enabled, **_: self._as_started(
                    method, enabled == self.touch)}.get(method)
        if done is None or done(**params) is False:
            self._not_here(f"to do the DevTools call {method} {params}")
        return {}

    def _devtools_mouse(self, type, x, y, button="left", clickCount=1, **_):
        kinds = {name: kind for kind, name in DEVTOOLS_MOUSE_EVENTS.items()}
        if type not in kinds:
            return False
        self.mouse(kinds[type], x, y, button if button in self.BUTTONS else "left", clickCount)

    def _devtools_touch(self, type, touchPoints=(), **_):
        if type == "touchStart" and len(touchPoints) == 1:
            (self._finger,) = touchPoints
            self._pointer("touch", self._finger["x"], self._finger["y"],
                          {"type": "pointerDown", "button": 0})
        elif type == "touchEnd" and self._finger is not None:
            finger, self._finger = self._finger, None
            self._pointer("touch", finger["x"], finger["y"], {"type": "pointerUp", "button": 0})
        else:
            return False

    def _devtools_viewport(self, width, height, deviceScaleFactor=0, mobile=False, **_):
        if mobile:
            raise NotInThisBrowser("firefox has no mobile viewport to emulate (one that heeds "
                                   "the page's viewport meta tag)")
        self.set_viewport(width, height, deviceScaleFactor or None)

    def _as_started(self, method, started_so):
        """Firefox takes media features and touch from its profile as it starts: a call that asks
        for what the session started with holds already, any other cannot be done."""
        if not started_so:
            raise NotInThisBrowser(f"firefox does {method} only as it starts: "
                                   "BrowserSession(media=..., touch=...)")

    def _screenshot(self, rect=None):
        clip = {}
        if rect is not None:
            clip["clip"] = {"type": "box", "x": rect["left"], "y": rect["top"],
                            "width": rect["width"], "height": rect["height"]}
        return self._call("browsingContext.captureScreenshot", context=self.context,
                          **clip)["data"]

    def _ask_to_close(self):
        if self.bidi is not None:
            try:
                self._call("browser.close", timeout=5)
            except SessionError:
                pass
            self.bidi.close()
            self.bidi = None
        if self.proxy is not None:
            attempts = self.proxy.tried()
            for attempt in sorted(set(attempts)):
                print(f"note: firefox reached out by itself {attempts.count(attempt)} times, and "
                      f"its proxy let it go nowhere: {attempt}")
            self.proxy.close()
            self.proxy = None
