#!/usr/bin/env python3
"""Start-up benchmark under Wine: a Windows program side by side with a yardstick program.

usage: startup_wine.py PROGRAM YARDSTICK [--runs N] [--wine WINE] [--wineserver WINESERVER]
                       [--env NAME=VALUE]...

On a private Xvfb display with openbox (the end-to-end test's setup) it starts the two .exe
files under Wine N times each, alternately, and measures
  - the start time: from just before `wine PROGRAM` is executed to the moment the window
    manager maps the program's window's frame, read straight off the X server's event stream;
  - the peak resident memory of the process (ru_maxrss), after Alt+F4 has closed the window.
The build passes Knobelwix.exe and the bare Win32 window (bench/BareWindowWin32.cpp); any two
programs that show one window and end on Alt+F4 will do, the same one twice included.

--env sets Wine's environment (WINEPREFIX is needed; the build passes its own prefix). The Wine
server of that prefix is kept running for the whole benchmark, as Windows is already running
when a user starts a program there: otherwise every start would pay for the server and the
prefix's registry to come up, which has nothing to do with the program.

A timing benchmark, not a test: it prints a table and never fails on a figure.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "drive"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from startup import MapWatcher, alternate_starts, summary  # noqa: E402
from xsession import XSession, missing_tools  # noqa: E402

START_TARGET_RATIO = 1.2
# How long the kept Wine server outlives its last program, should the benchmark be killed
# before it stops the server itself.
SERVER_LINGER_SECONDS = 60


def measure(programs, runs, wine, wineserver, wine_env):
    with XSession() as session:
        session.env.update(wine_env)
        subprocess.run([wineserver, f"-p{SERVER_LINGER_SECONDS}"], env=session.env, check=True)
        watcher = MapWatcher(session.display)
        try:
            # The first starts warm the page cache, the server and its desktop.
            figures = alternate_starts(session, watcher, programs, runs, launcher=[wine])
        finally:
            watcher.close()
            subprocess.run([wineserver, "-k"], env=session.env)
    return figures["shown"], figures["peak"]


def wine_version(wine):
    done = subprocess.run([wine, "--version"], capture_output=True, text=True)
    return done.stdout.strip() or "wine of unknown version"


def report(programs, starts, peaks, runs, version):
    measured, yardstick = programs
    start_m, start_y = summary(starts[measured]), summary(starts[yardstick])
    peak_m, peak_y = summary(peaks[measured]), summary(peaks[yardstick])
    ratio = start_m[0] / start_y[0]
    verdict = "met" if ratio <= START_TARGET_RATIO else "MISSED"

    print(f"\nStart-up under {version} on Xvfb + openbox, {runs} runs each, alternately "
          f"(median [min - max]); load average {os.getloadavg()[0]:.2f}")
    print(f"  program:   {programs[measured]}\n  yardstick: {programs[yardstick]}\n")
    print(f"{'':28}{'program':>26}{'yardstick':>26}{'program vs yardstick':>22}  target")
    print(f"{'start to window shown (ms)':28}"
          f"{start_m[0]:>10.1f} [{start_m[1]:6.1f} - {start_m[2]:6.1f}]"
          f"{start_y[0]:>10.1f} [{start_y[1]:6.1f} - {start_y[2]:6.1f}]"
          f"{ratio:>20.2f} x  <= {START_TARGET_RATIO} x: {verdict}")
    print(f"{'peak resident memory (MiB)':28}"
          f"{peak_m[0]:>10.1f} [{peak_m[1]:6.1f} - {peak_m[2]:6.1f}]"
          f"{peak_y[0]:>10.1f} [{peak_y[1]:6.1f} - {peak_y[2]:6.1f}]"
          f"{peak_m[0] - peak_y[0]:>+18.1f} MiB")


def environment(assignments):
    env = {}
    for assignment in assignments:
        name, equals, value = assignment.partition("=")
        if not name or not equals:
            sys.exit(f"--env takes NAME=VALUE, not {assignment!r}")
        env[name] = value
    if "WINEPREFIX" not in env:
        sys.exit("give the Wine prefix with --env WINEPREFIX=... (the build's is "
                 "build/windows/wine-prefix)")
    return env


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("yardstick")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--wine", default="wine")
    parser.add_argument("--wineserver", default="wineserver")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE")
    args = parser.parse_args()
    missing = missing_tools()
    if missing:
        sys.exit("missing tools: " + ", ".join(missing) + " (scripts/install-deps.sh test)")
    wine_env = environment(args.env)
    programs = {"program": args.program, "yardstick": args.yardstick}
    starts, peaks = measure(programs, args.runs, args.wine, args.wineserver, wine_env)
    report(programs, starts, peaks, args.runs, wine_version(args.wine))


if __name__ == "__main__":
    main()
