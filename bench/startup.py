#!/usr/bin/env python3
"""Start-up benchmark: Knobelwix side by side with its window written straight in Qt, and
with a bare Qt window program.

usage: startup.py KNOBELWIX PLAIN_QT_WINDOW BARE_WINDOW [--runs N] [--count-runs M]

On a private Xvfb display with openbox and a session bus of its own (as on a desktop, where the
accessibility bus starts when a program asks for it) it starts the three programs N times each,
in turn, and measures
  - the start time: from just before the program is executed to the moment the window manager
    maps its window's frame, read straight off the X server's event stream;
  - the first paint: from the same moment to the toolkit's first drawing of the whole client
    area, which the X server reports through its DAMAGE extension;
  - the peak resident memory of the process (ru_maxrss), after Alt+F4 has closed the window.
Then, M times each in a fresh Knobelwix, the time from pressing Enter with the count 1 and
with the largest count 2147483647 to the result box showing. The clock starts before xdotool
is spawned to press the key, so each figure includes xdotool's own start (the "xdotool alone"
line); the difference between the two counts is what the rolls cost.

A timing benchmark, not a test: it prints a table and never fails on a figure.
"""

import argparse
import os
import select
import socket
import statistics
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "drive"))

from driver import Driver  # noqa: E402
from xsession import SessionError, XSession, missing_tools  # noqa: E402

LARGEST_COUNT = 2147483647
# Knobelwix's first paint against its window written straight in Qt, and against a bare window.
PAINT_TARGET_RATIOS = {"same widgets in Qt": 1.0, "bare window": 1.2}
# The main window's client area at 96 dpi, which the benchmark's display has.
CLIENT_SIZE = (266, 231)
MEMORY_TARGET_MIB = 5.0
BOX_TARGET_MS = 100.0

MAP_NOTIFY = 19
CW_EVENT_MASK = 0x800
SUBSTRUCTURE_NOTIFY_MASK = 0x80000


class MapWatcher:
    """A minimal X client that hears every top-level window being mapped on the display.

    Polling with xdotool would spawn a process every few milliseconds on the cores the
    measured program needs, and xdotool's own --sync search only looks twice a second."""

    def __init__(self, display):
        number = display.lstrip(":").split(".")[0]
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.connect(f"/tmp/.X11-unix/X{number}")
        self._buffer = b""
        # Connection set-up, little-endian, protocol 11.0, no authorisation (Xvfb has no -auth).
        self._socket.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            raise SessionError("the X server refused the benchmark's connection")
        setup = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        vendor_length = struct.unpack_from("<H", setup, 16)[0]
        formats = setup[21]
        first_screen = 32 + (vendor_length + 3) // 4 * 4 + 8 * formats
        root = struct.unpack_from("<I", setup, first_screen)[0]
        # ChangeWindowAttributes(root, event-mask: SubstructureNotify). The window manager maps
        # each window's frame as a child of the root, so that map is the window appearing.
        self._socket.sendall(
            struct.pack("<BxHIII", 2, 4, root, CW_EVENT_MASK, SUBSTRUCTURE_NOTIFY_MASK))
        self._damage_event = self._watch_damage(root, struct.unpack_from("<I", setup, 4)[0])

    def _watch_damage(self, root, resource_base):
        """The event code of the DAMAGE extension's notify, after asking it to report every
        rectangle drawn anywhere on the screen: drawing into a window damages the root too."""
        name = b"DAMAGE"
        padded = name + b"\0" * (-len(name) % 4)
        self._socket.sendall(struct.pack("<BxHHxx", 98, 2 + len(padded) // 4, len(name)) + padded)
        reply = self._reply()
        if not reply[8]:
            raise SessionError("the X server has no DAMAGE extension")
        major, first_event = reply[9], reply[10]
        # DamageQueryVersion 1.1 must come first; then DamageCreate(root, raw rectangles).
        self._socket.sendall(struct.pack("<BBHII", major, 0, 3, 1, 1))
        self._reply()
        self._socket.sendall(struct.pack("<BBHIIBxxx", major, 1, 4, resource_base | 1, root, 0))
        return first_event

    def close(self):
        self._socket.close()

    def _fill(self, timeout):
        ready, _, _ = select.select([self._socket], [], [], timeout)
        if not ready:
            return False
        chunk = self._socket.recv(4096)
        if not chunk:
            raise SessionError("the X server closed the benchmark's connection")
        self._buffer += chunk
        return True

    def _read(self, size):
        while len(self._buffer) < size:
            self._fill(None)
        data, self._buffer = self._buffer[:size], self._buffer[size:]
        return data

    def _reply(self):
        """The next reply, skipping events that come before it."""
        while True:
            head = self._read(32)
            if head[0] == 0:
                raise SessionError(f"X error {head[1]} while the benchmark set up its connection")
            if head[0] == 1:
                return head + self._read(struct.unpack_from("<I", head, 4)[0] * 4)

    def drain(self):
        """Forgets the events that came so far."""
        while self._fill(0):
            pass
        self._buffer = b""

    def _wait_for(self, wanted, owner, timeout, what):
        """perf_counter() at the next event for which wanted(kind, event) holds."""
        deadline = time.monotonic() + timeout
        while True:
            while len(self._buffer) >= 32:
                event, self._buffer = self._buffer[:32], self._buffer[32:]
                kind = event[0] & 0x7F
                if kind == 0:
                    raise SessionError(f"X error {event[1]} on the benchmark's connection")
                if wanted(kind, event):
                    return time.perf_counter()
            if owner.poll() is not None:
                raise SessionError(f"the program ended with code {owner.returncode} before "
                                   f"{what}")
            if time.monotonic() > deadline:
                raise SessionError(f"{what} did not happen within {timeout:g} s")
            self._fill(0.05)

    def wait_for_map(self, owner, timeout=30.0):
        """perf_counter() at the next map of a managed top-level window."""
        return self._wait_for(lambda kind, event: kind == MAP_NOTIFY and not event[12],
                              owner, timeout, "its window showed")  # not a popup's map

    def wait_for_paint(self, owner, size, timeout=30.0):
        """perf_counter() when a rectangle of the window's client size is next drawn: the
        toolkit's first flush of the whole window, which the window manager's frame and the
        server's own background painting never match."""
        def painted(kind, event):
            return kind == self._damage_event and struct.unpack_from("<HH", event, 20) == size
        return self._wait_for(painted, owner, timeout, "its window was painted")


def focus_is_in(session, process):
    try:
        owner = session.run(["xdotool", "getwindowfocus", "getwindowpid"]).split()
    except SessionError:  # the root window or a frame has the focus: no pid
        return False
    return owner == [str(process.pid)]


def reap(process, timeout=10.0):
    """Waits for the process's end; its resource usage, which Popen.wait would drop."""
    deadline = time.monotonic() + timeout
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid == process.pid:
            process.returncode = os.waitstatus_to_exitcode(status)
            return usage
        if time.monotonic() > deadline:
            raise SessionError(f"{process.args[0]} still runs {timeout:g} s after Alt+F4")
        time.sleep(0.01)


def one_start(session, watcher, program, launcher=(), client_size=None):
    """{"shown": milliseconds to the window's frame mapped, "painted": to the first paint of the
    whole client area of client_size (where given), "peak": peak resident MiB} of one run of
    program, started through the launcher's command (wine) if given."""
    watcher.drain()
    started = time.perf_counter()  # MapWatcher's clock
    process = session.start([*launcher, program], name=os.path.basename(program))
    figures = {"shown": (watcher.wait_for_map(process) - started) * 1000}
    if client_size:
        figures["painted"] = (watcher.wait_for_paint(process, client_size) - started) * 1000
    session.wait_until(lambda: focus_is_in(session, process), 10,
                       f"{program} to take the focus")
    session.key("alt+F4")
    usage = reap(process)
    if process.returncode != 0:
        # A launcher says on its output why the program could not start.
        raise SessionError(f"{program} ended with code {process.returncode}"
                           + (session.output_of(process) if launcher else ""))
    figures["peak"] = usage.ru_maxrss / 1024  # ru_maxrss is in KiB on Linux
    return figures


def alternate_starts(session, watcher, programs, runs, launcher=(), client_size=None):
    """{figure: {name: values}} of runs starts of each of the programs ({name: path}), one of
    each in turn, after one start each to warm the caches; the figures are one_start's."""
    for program in programs.values():
        one_start(session, watcher, program, launcher, client_size)
    figures = {}
    for _ in range(runs):
        for name, program in programs.items():
            for figure, value in one_start(session, watcher, program, launcher,
                                           client_size).items():
                figures.setdefault(figure, {}).setdefault(name, []).append(value)
    return figures


def enter_to_box(session, watcher, program, count):
    """Milliseconds from pressing Enter with count in the field to the result box showing."""
    driver = Driver(session, program)
    driver.wait_for_main_window()
    session.type_text(str(count))
    watcher.drain()
    pressed = time.perf_counter()
    # xdotool sleeps its key delay (12 ms by default) after the key before it ends.
    session.run(["xdotool", "key", "--delay", "0", "Return"])
    shown = watcher.wait_for_map(driver.app)
    box = driver.expect_result_box(f"the result box for {count}")
    driver.close_box(box, "Return", "the result box")
    driver.quit_with_alt_f4()
    return (shown - pressed) * 1000


def xdotool_alone(session):
    """Milliseconds that spawning xdotool to press a key takes by itself (Shift: no effect)."""
    pressed = time.perf_counter()
    session.run(["xdotool", "key", "--delay", "0", "shift"])
    return (time.perf_counter() - pressed) * 1000


def summary(values):
    return statistics.median(values), min(values), max(values)


def measure(programs, runs, count_runs):
    with XSession() as session:
        # As on a desktop: a session bus, on which the accessibility bus starts when asked for.
        session.start_session_bus()
        watcher = MapWatcher(session.display)
        try:
            # The first starts warm the page cache and font caches.
            figures = alternate_starts(session, watcher, programs, runs, client_size=CLIENT_SIZE)
            boxes = {1: [], LARGEST_COUNT: []}
            for _ in range(count_runs):
                for count in boxes:
                    boxes[count].append(
                        enter_to_box(session, watcher, programs["Knobelwix"], count))
            boxes["xdotool alone"] = [xdotool_alone(session) for _ in range(count_runs)]
        finally:
            watcher.close()
    return figures, boxes


def verdict(met):
    return "met" if met else "MISSED"


def report(programs, figures, boxes, runs, count_runs):
    names = list(programs)
    print(f"\nStart-up on Xvfb + openbox with a session bus, {runs} runs each, alternately "
          f"(median [min - max]); load average {os.getloadavg()[0]:.2f}\n")
    print(f"{'':28}" + "".join(f"{name:>26}" for name in names))
    rows = (("start to window shown (ms)", "shown"), ("start to first paint (ms)", "painted"),
            ("peak resident memory (MiB)", "peak"))
    medians = {}
    for label, figure in rows:
        cells = []
        for name in names:
            median, low, high = summary(figures[figure][name])
            medians[figure, name] = median
            cells.append(f"{median:>10.1f} [{low:6.1f} - {high:6.1f}]")
        print(f"{label:28}" + "".join(cells))
    print()
    for other in names[1:]:
        paint = medians["painted", "Knobelwix"] / medians["painted", other]
        target = PAINT_TARGET_RATIOS[other]
        print(f"first paint, Knobelwix vs {other}: {paint:.2f} x"
              f"  <= {target:g} x: {verdict(paint <= target)}")
    extra = medians["peak", "Knobelwix"] - medians["peak", names[-1]]
    print(f"peak memory, Knobelwix vs {names[-1]}: {extra:+.1f} MiB"
          f"  <= +{MEMORY_TARGET_MIB:g} MiB: {verdict(extra <= MEMORY_TARGET_MIB)}")
    print(f"\nEnter to result box, a fresh Knobelwix each time, {count_runs} runs per count "
          "(median [min - max], xdotool's start included)\n")
    for count, values in boxes.items():
        median, low, high = summary(values)
        target = (f"  < {BOX_TARGET_MS:g} ms: {verdict(median < BOX_TARGET_MS)}"
                  if count == LARGEST_COUNT else "")
        label = f"count {count}" if isinstance(count, int) else count
        print(f"{label:28}{median:>10.1f} [{low:6.1f} - {high:6.1f}] ms{target}")
    rolls = statistics.median(boxes[LARGEST_COUNT]) - statistics.median(boxes[1])
    print(f"{'difference (the rolls)':28}{rolls:>+10.1f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("knobelwix")
    parser.add_argument("plain_qt_window")
    parser.add_argument("bare_window")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--count-runs", type=int, default=10)
    args = parser.parse_args()
    missing = missing_tools()
    if missing:
        sys.exit("missing tools: " + ", ".join(missing) + " (scripts/install-deps.sh test)")
    programs = {"Knobelwix": args.knobelwix, "same widgets in Qt": args.plain_qt_window,
                "bare window": args.bare_window}
    figures, boxes = measure(programs, args.runs, args.count_runs)
    report(programs, figures, boxes, args.runs, args.count_runs)


if __name__ == "__main__":
    main()
