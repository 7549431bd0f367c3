#!/usr/bin/env python3
"""Enter to result box under Wine: how long Knobelwix.exe takes from the Enter key to the box
that shows the outcome, at the largest count and at a count of 1 beside it.

usage: result_box_wine.py PROGRAM PREFIX --probe window_probe.exe [--runs N]

On a private Xvfb display with openbox, in the Wine prefix PREFIX (the end-to-end tests' one,
build/windows/wine-prefix-e2e, which has Wine's fonts; made when missing), it starts PROGRAM once, types each count
into the field and measures from just before the Enter key is sent to the moment the window
manager maps the box's frame, read straight off the X server's event stream; Escape closes the
box before the next run. The count of 1 shows what the key, the box and the display cost alone,
so the difference is the 2147483647 rolls of the die.

A timing benchmark, not a test: it prints a table and never fails on a figure.
"""

import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e", "wine"))
sys.path.insert(0, os.path.join(HERE, "..", "drive"))
sys.path.insert(0, HERE)

from startup import MapWatcher, summary  # noqa: E402
from wine_session import WineSession, make_prefix  # noqa: E402
from xsession import missing_tools  # noqa: E402

LARGEST_COUNT = "2147483647"


def enter_to_box(session, watcher, process, count):
    """Milliseconds from Enter to the result box shown, for the count in the field."""
    session.key(*["BackSpace"] * len(LARGEST_COUNT))
    session.type_text(count)
    time.sleep(0.2)  # the typed keys reach the field before the clock starts
    watcher.drain()
    started = time.perf_counter()  # MapWatcher's clock
    # xdotool sleeps its key delay after the key before it ends; the map comes meanwhile.
    session.run(["xdotool", "key", "--delay", "0", "Return"])
    shown = watcher.wait_for_map(process, timeout=300)
    time.sleep(0.2)
    session.key("Escape")
    session.no_window("TMessageForm")
    return (shown - started) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("prefix")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--probe", required=True, help="window_probe.exe of the build")
    args = parser.parse_args()
    missing = missing_tools()
    if missing:
        sys.exit("missing tools: " + ", ".join(missing) + " (scripts/install-deps.sh test)")
    times = {LARGEST_COUNT: [], "1": []}
    make_prefix(args.prefix)
    with WineSession(args.prefix, args.probe) as session:
        watcher = MapWatcher(session.display)
        try:
            process = session.start_exe(args.program)
            watcher.wait_for_map(process)
            session.window("TForm1", process)
            time.sleep(0.5)
            enter_to_box(session, watcher, process, "1")  # warm the box's first showing
            for _ in range(args.runs):
                for count in times:
                    times[count].append(enter_to_box(session, watcher, process, count))
            session.key("alt+F4")
            process.wait(timeout=10)
        finally:
            watcher.close()
    version = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout
    print(f"\nEnter to result box under {version.strip()} on Xvfb + openbox, {args.runs} runs "
          f"(median [min - max] ms); load average {os.getloadavg()[0]:.2f}")
    for count, values in times.items():
        median, low, high = summary(values)
        print(f"  count {count:>10}: {median:9.1f} [{low:9.1f} - {high:9.1f}]")


if __name__ == "__main__":
    main()
