"""Knobelwix.exe under Wine on a private X display, seen from the Windows side as well.

WineSession is an XSession (Xvfb plus openbox) whose programs run under Wine in the test run's
own prefix. What a window is made of on the Windows side (its class, caption, styles, owner,
rectangles, children, the focused control) comes from window_probe.exe, a small Windows program
that reads it from outside as any Windows tool does; the clipboard too, so a copy is read with
its exact line ends. Python's standard library only.
"""

import contextlib
import fcntl
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
sys.path.insert(0, os.path.join(_SOURCE, "drive"))
sys.path.insert(0, os.path.join(_SOURCE, "cmake"))

from wine_test_runner import signal_that_killed_wine  # noqa: E402  (the paths above come first)
from xsession import HarnessError, SessionError, XSession  # noqa: E402

# Windows' window styles that the tests look at.
WS_MAXIMIZEBOX = 0x00010000
WS_MINIMIZEBOX = 0x00020000
WS_THICKFRAME = 0x00040000
WS_SYSMENU = 0x00080000
WS_CAPTION = 0x00C00000
WS_DISABLED = 0x08000000
SS_ICON = 0x3
BS_TYPEMASK = 0xF
BS_OWNERDRAW = 0xB

PREFIX_STAMP = "knobelwix-e2e-prefix-made"
# What the build writes into its own prefix once wineboot made it (cmake/WinePrefix.cmake).
BUILD_PREFIX_STAMP = "knobelwix-prefix-made"
WINE_FONTS = "/usr/share/wine/fonts"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
FONTS_KEY = r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"
EXPLORER_KEY = r"HKCU\Software\Wine\Explorer"
DESKTOP_NAME = "Knobelwix"


def wine_environment(prefix):
    return {"WINEPREFIX": prefix, "WINEARCH": "win32", "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml="}


PROBE_END = "end"


def _run_wine(env, argv, timeout=120, whole=None):
    """The output of a Windows program run to its end under Wine; SessionError if it fails.

    `whole` tells from the output that the program did all its work: a run that did and then
    ended with Wine itself killed by a signal, as Wine now and then is on a busy machine, has
    not failed, and the test's output says so. A crash of the program fails."""
    # Output goes through files, not pipes: the first Wine program of a session starts Wine's
    # own services, which inherit its handles and would hold a pipe open long after it ended.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(["wine", *argv], env=env, stdin=subprocess.DEVNULL, stdout=out,
                              stderr=err, timeout=timeout).returncode
        out.seek(0)
        err.seek(0)
        output = out.read().decode(errors="replace")
        if code != 0:
            errors = err.read()
            killer = signal_that_killed_wine(code)
            if killer and whole is not None and whole(output):
                print(f"wine {' '.join(argv)}: done; Wine crashed at exit: Wine was killed by "
                      f"{killer}", flush=True)
                return output
            raise SessionError(f"wine {' '.join(argv)} failed ({code}): "
                               + errors.decode(errors="replace")[-400:])
        return output


def _probe_output_whole(output):
    return output.splitlines()[-1:] == [PROBE_END]


def make_prefix(prefix, source=None):
    """Makes the test run's Wine prefix once; later runs find its stamp and reuse it. It is a
    copy of `source` where that was made (the build's own prefix, or another test run's), which
    spares the half a minute of processor time that wineboot takes; else wineboot makes it."""
    stamp = os.path.join(prefix, PREFIX_STAMP)
    if os.path.exists(stamp):
        return
    if source is not None and any(os.path.exists(os.path.join(source, made))
                                  for made in (BUILD_PREFIX_STAMP, PREFIX_STAMP)):
        # Other tests may run programs in the source meanwhile: the Wine server writes a
        # registry file whole and renames it into place, so the copy has each as it was before
        # a write or after it. The copy is made beside its place and renamed when whole: a copy
        # that broke off is never a prefix.
        shutil.rmtree(prefix, ignore_errors=True)
        partial = prefix + ".partial"
        shutil.rmtree(partial, ignore_errors=True)
        copy_prefix(source, partial)
        os.rename(partial, prefix)
    else:
        env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        env.update(wine_environment(prefix))
        subprocess.run(["wineboot", "--init"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300,
                       check=True)
        subprocess.run(["wineserver", "--wait"], env=env, timeout=120, check=True)
    # Debian's Wine finds the fonts of its own (package fonts-wine: "MS Sans Serif" and the rest)
    # only in the prefix's font folder; without them every face falls back to fontconfig's.
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for name in os.listdir(WINE_FONTS):
        target = os.path.join(fonts, name)
        if not os.path.lexists(target):
            os.symlink(os.path.join(WINE_FONTS, name), target)
    with open(stamp, "w"):
        pass


# Wine's modules and tables: wineboot writes them into a prefix and Wine only reads them after,
# so a copy of a prefix shares them with its source by hard links. A copy then takes a few
# megabytes and a moment instead of 600 MB; the registry, the .ini files and all else that Wine
# writes are copied. (The Wine server writes a registry file that has other links into the file
# itself, which would change every prefix linked to it.)
_SHARED_SUFFIXES = (".dll", ".exe", ".sys", ".drv", ".ocx", ".acm", ".cpl", ".vxd", ".tlb",
                    ".nls", ".ds", ".msstyles", ".mod", ".icm")


def copy_prefix(source, target):
    """Copies the prefix `source` to `target`, which must not exist; links stay links (drive Z:
    is a link to the root folder)."""
    def copy(source_file, target_file):
        if source_file.lower().endswith(_SHARED_SUFFIXES):
            try:
                os.link(source_file, target_file)
                return target_file
            except OSError:  # another file system, or one without hard links
                pass
        return shutil.copy2(source_file, target_file)
    shutil.copytree(source, target, symlinks=True, copy_function=copy)


def pool_prefixes(first, size):
    """The prefixes of a pool of `size`: `first`, then `first`-2 and on beside it."""
    return [first] + [f"{first}-{number}" for number in range(2, size + 1)]


def make_prefix_pool(first, size, source=None):
    """Makes the pool's prefixes once, the first as make_prefix does and the others as its
    copies; later runs find their stamps and reuse them."""
    make_prefix(first, source)
    for prefix in pool_prefixes(first, size)[1:]:
        make_prefix(prefix, first)


@contextlib.contextmanager
def prefix_of_pool(first, size, timeout=150.0):
    """A prefix of the pool that no other test uses, held by a lock on a file beside it until
    the `with` ends: one Wine server serves one display at a time, and a scenario changes its
    prefix's settings for its own run. Waits while every prefix is taken."""
    prefixes = pool_prefixes(first, size)
    deadline = time.monotonic() + timeout
    while True:
        for prefix in prefixes:
            lock = open(prefix + ".lock", "w")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                lock.close()
                continue
            try:
                yield prefix
            finally:
                lock.close()
            return
        if time.monotonic() > deadline:
            raise HarnessError(f"every one of the {size} Wine prefixes stayed taken for "
                               f"{timeout:g} s")
        time.sleep(0.2)


class WineSession(XSession):
    """An X session whose programs run under Wine in `prefix`, at `pixels_per_inch`; with
    `desktop` ("WIDTHxHEIGHT") in Wine's virtual desktop of that size, one X window in which Wine
    draws every window itself, frames and all, with no window manager of X's between."""

    def __init__(self, prefix, probe, pixels_per_inch=96, desktop=None, **kwargs):
        super().__init__(**kwargs)
        self.prefix = prefix
        self.probe_program = probe
        self.pixels_per_inch = pixels_per_inch
        self.desktop = desktop

    def __enter__(self):
        super().__enter__()
        try:
            self.env.update(wine_environment(self.prefix))
            # A Wine server left from an earlier test serves another display; this session
            # starts its own.
            self._stop_wine()
            # Also when no virtual desktop is asked for: an earlier run that broke off may have
            # left Wine's setting for one in the prefix.
            self._set_desktop(self.desktop)
            self._set_density(self.pixels_per_inch)
        except SessionError as failure:
            self.close()
            raise HarnessError(f"Wine did not set up its prefix: {failure}") from failure
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        if self.env is not None and self._programs:
            for process in self._programs:
                if process.poll() is None:
                    process.terminate()
        if self.env is not None:
            self._stop_wine()
            if self.desktop is not None:
                self._set_desktop(None)
                self._stop_wine()
        super().close()

    def _stop_wine(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=30)
        subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True, timeout=30)

    def _set_density(self, pixels_per_inch):
        """Wine's display density, as its display settings write it."""
        for key in (DESKTOP_KEY, FONTS_KEY):
            _run_wine(self.env, ["reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD",
                                 "/d", str(pixels_per_inch), "/f"])
        # The registry reaches the disk, and the next process, when the server ends.
        self._stop_wine()

    def _set_desktop(self, size):
        """Wine's virtual desktop for every program of the prefix, or none: the setting of
        Wine's own configuration, which takes effect with the next Wine server."""
        if size is not None:
            _run_wine(self.env, ["reg", "add", EXPLORER_KEY, "/v", "Desktop", "/d",
                                 DESKTOP_NAME, "/f"])
            _run_wine(self.env, ["reg", "add", EXPLORER_KEY + r"\Desktops", "/v", DESKTOP_NAME,
                                 "/d", size, "/f"])
        else:
            # The key itself may be missing, and with it the setting.
            _run_wine(self.env, ["reg", "add", EXPLORER_KEY, "/f"])
            if re.search(r"^\s+Desktop\s+REG_", _run_wine(self.env, ["reg", "query", EXPLORER_KEY]),
                         re.MULTILINE):
                _run_wine(self.env, ["reg", "delete", EXPLORER_KEY, "/v", "Desktop", "/f"])

    # --- the Windows side ---------------------------------------------------------------------

    def start_exe(self, exe, name="program"):
        return self.start(["wine", exe], name=name)

    def _probe(self, *arguments):
        """The lines of one reading (or command) of window_probe.exe, without the line that
        ends them."""
        out = _run_wine(self.env, [self.probe_program, *arguments], timeout=30,
                        whole=_probe_output_whole)
        if not _probe_output_whole(out):
            raise SessionError(f"window_probe {' '.join(arguments)} ended without its last "
                               f"line: {out[-400:]!r}")
        return out.splitlines()[:-1]

    def windows(self):
        """Every top-level window of the session, as window_probe.exe describes it."""
        return [json.loads(line) for line in self._probe("windows") if line.startswith("{")]

    def window(self, window_class, process=None, timeout=30.0, visible=True):
        """The first top-level window of that class (and caption, if given), once it shows."""
        found = None

        def shown():
            nonlocal found
            if process is not None and process.poll() is not None:
                raise SessionError(f"the program ended with code {process.returncode} before "
                                   f"a window of class {window_class} showed"
                                   + self.output_of(process))
            for window in self.windows():
                if window["class"] == window_class and window["visible"] == visible:
                    found = window
                    return True
            return False

        self.wait_until(shown, timeout, f"a window of class {window_class}")
        return found

    def no_window(self, window_class, timeout=10.0):
        self.wait_until(lambda: not any(w["class"] == window_class and w["visible"]
                                        for w in self.windows()),
                        timeout, f"the window of class {window_class} to go")

    def refreshed(self, window):
        for candidate in self.windows():
            if candidate["handle"] == window["handle"]:
                return candidate
        raise SessionError(f"the window {window['text']!r} is gone")

    def x_windows(self, title_pattern, visible=True):
        """The (visible) X windows whose title matches, of any process (Wine's run under its
        preloader, not under the process that this session started)."""
        only = ["--onlyvisible"] if visible else []
        done = subprocess.run(["xdotool", "search", *only, "--name", title_pattern],
                              env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=10)
        return [int(word) for word in done.stdout.split()]  # exit code 1 means none

    def system_command(self, window, command):
        """Sends the window (as windows() gives it) a command of its system menu (an SC_
        number), as the boxes of its caption bar do."""
        self._probe("syscommand", str(window["handle"]), str(command))

    def point_of(self, window, hit_code):
        """"x y": the screen point in the middle of the part of the window's caption bar that
        has the hit-test code (an HT number), such as its minimise box."""
        return self._probe("point", str(window["handle"]), str(hit_code))[-1]

    def clipboard(self):
        return json.loads(self._probe("clipboard")[-1])

    def set_clipboard(self, text):
        """Puts `text` on the clipboard, as a copy in another program does."""
        units = text.encode("utf-16-le")
        self._probe("setclipboard", "".join(f"{units[i + 1]:02x}{units[i]:02x}"
                                            for i in range(0, len(units), 2)))

    def text_ink(self, text):
        """The pixel columns (a string of 0 and 1) that `text` inks drawn whole on one line in
        the system's message font, and the advance of a space in it."""
        reading = json.loads(self._probe("textink", text)[-1])
        return reading["columns"], reading["space"]

    def screen_info(self):
        return json.loads(self._probe("screen")[-1])

    def wait_for_exit(self, process, timeout=10.0):
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise SessionError(f"the program did not end within {timeout:g} s") from None


def copy_as(exe, directory, name):
    """A copy of the program under another file name, for the title's rule."""
    os.makedirs(directory, exist_ok=True)
    target = os.path.join(directory, name)
    shutil.copyfile(exe, target)
    return target


def child(window, window_class, text=None):
    """The first child of that class (and text), or None."""
    for candidate in window["children"]:
        if candidate["class"].lower() == window_class.lower() and (
                text is None or candidate["text"] == text):
            return candidate
    return None


def settle(seconds=0.3):
    # After a key, the program's answer comes through the X server, Wine and its window
    # procedure; the waits that follow look for a state, this only spaces key events.
    time.sleep(seconds)
