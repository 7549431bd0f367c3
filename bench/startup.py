#!/usr/bin/env python3
"""Start-up benchmark: Knobelwix side by side with a bare Qt window program.

usage: startup.py KNOBELWIX BARE_WINDOW [--runs N] [--count-runs M]

On a private Xvfb display with openbox (the end-to-end test's setup) it starts the two programs
N times each, alternately, and measures
  - the start time: from just before the program is executed to the moment the window manager
    maps its window's frame, read straight off the X server's event stream;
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
START_TARGET_RATIO = 1.2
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

    def drain(self):
        """Forgets the events that came so far."""
        while self._fill(0):
            pass
        self._buffer = b""

    def wait_for_map(self, owner, timeout=30.0):
        """perf_counter() at the next map of a managed top-level window."""
        deadline = time.monotonic() + timeout
        while True:
            while len(self._buffer) >= 32:
                event, self._buffer = self._buffer[:32], self._buffer[32:]
                kind = event[0] & 0x7F
                if kind == 0:
                    raise SessionError(f"X error {event[1]} on the benchmark's connection")
                if kind == MAP_NOTIFY and not event[12]:  # not an override-redirect popup
                    return time.perf_counter()
            if owner.poll() is not None:
                raise SessionError(f"the program ended with code {owner.returncode} before "
                                   "its window showed")
            if time.monotonic() > deadline:
                raise SessionError(f"no window was mapped within {timeout:g} s")
            self._fill(0.05)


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


def one_start(session, watcher, program, launcher=()):
    """(milliseconds to the window shown, peak resident MiB) of one run of program, started
    through the launcher's command (wine) if given."""
    watcher.drain()
    started = time.perf_counter()  # MapWatcher's clock
    process = session.start([*launcher, program], name=os.path.basename(program))
    shown = watcher.wait_for_map(process)
    session.wait_until(lambda: focus_is_in(session, process), 10,
                       f"{program} to take the focus")
    session.key("alt+F4")
    usage = reap(process)
    if process.returncode != 0:
        # A launcher says on its output why the program could not start.
        raise SessionError(f"{program} ended with code {process.returncode}"
                           + (session.output_of(process) if launcher else ""))
    return (shown - started) * 1000, usage.ru_maxrss / 1024  # ru_maxrss is in KiB on Linux


def alternate_starts(session, watcher, programs, runs, launcher=()):
    """({name: start milliseconds}, {name: peak resident MiB}) of runs starts of each of the
    programs ({name: path}), one of each in turn, after one start each to warm the caches."""
    for program in programs.values():
        one_start(session, watcher, program, launcher)
    starts = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    for _ in range(runs):
        for name, program in programs.items():
            milliseconds, mebibytes = one_start(session, watcher, program, launcher)
            starts[name].append(milliseconds)
            peaks[name].append(mebibytes)
    return starts, peaks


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


def measure(knobelwix, bare, runs, count_runs):
    with XSession() as session:
        watcher = MapWatcher(session.display)
        try:
            # The first starts warm the page cache and font caches.
            starts, peaks = alternate_starts(
                session, watcher, {"Knobelwix": knobelwix, "bare window": bare}, runs)
            boxes = {1: [], LARGEST_COUNT: []}
            for _ in range(count_runs):
                for count in boxes:
                    boxes[count].append(enter_to_box(session, watcher, knobelwix, count))
            boxes["xdotool alone"] = [xdotool_alone(session) for _ in range(count_runs)]
        finally:
            watcher.close()
    return starts, peaks, boxes


def report(starts, peaks, boxes, runs, count_runs):
    start_k, start_b = (summary(starts[n]) for n in ("Knobelwix", "bare window"))
    peak_k, peak_b = (summary(peaks[n]) for n in ("Knobelwix", "bare window"))
    ratio = start_k[0] / start_b[0]
    extra = peak_k[0] - peak_b[0]

    def verdict(met):
        return "met" if met else "MISSED"

    print(f"\nStart-up on Xvfb + openbox, {runs} runs each, alternately "
          f"(median [min - max]); load average {os.getloadavg()[0]:.2f}\n")
    print(f"{'':28}{'Knobelwix':>26}{'bare window':>26}{'Knobelwix vs bare':>20}  target")
    print(f"{'start to window shown (ms)':28}"
          f"{start_k[0]:>10.1f} [{start_k[1]:6.1f} - {start_k[2]:6.1f}]"
          f"{start_b[0]:>10.1f} [{start_b[1]:6.1f} - {start_b[2]:6.1f}]"
          f"{ratio:>18.2f} x  <= {START_TARGET_RATIO} x: {verdict(ratio <= START_TARGET_RATIO)}")
    print(f"{'peak resident memory (MiB)':28}"
          f"{peak_k[0]:>10.1f} [{peak_k[1]:6.1f} - {peak_k[2]:6.1f}]"
          f"{peak_b[0]:>10.1f} [{peak_b[1]:6.1f} - {peak_b[2]:6.1f}]"
          f"{extra:>+16.1f} MiB  <= +{MEMORY_TARGET_MIB:g} MiB: "
          f"{verdict(extra <= MEMORY_TARGET_MIB)}")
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
    parser.add_argument("bare_window")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--count-runs", type=int, default=10)
    args = parser.parse_args()
    missing = missing_tools()
    if missing:
        sys.exit("missing tools: " + ", ".join(missing) + " (scripts/install-deps.sh test)")
    starts, peaks, boxes = measure(args.knobelwix, args.bare_window, args.runs, args.count_runs)
    report(starts, peaks, boxes, args.runs, args.count_runs)


if __name__ == "__main__":
    main()
