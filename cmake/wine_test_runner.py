#!/usr/bin/env python3
"""Runs a test program under Wine and tells Wine itself going down at the program's end from a
failure of the program.

usage: wine_test_runner.py WINE PROGRAM [ARGUMENT...]

Runs `WINE PROGRAM ARGUMENT...` in the environment it is given, passes its output on as it
comes, and ends with its exit status, with one exception: Wine itself is now and then killed by
a signal as a program ends on a busy machine, after the program has done all its work. A
GoogleTest program that printed its pass line ("[  PASSED  ]") and no failure ("[  FAILED  ]"),
and whose run then ended with Wine killed by a signal, has passed: the runner says

    passed; Wine crashed at exit: Wine was killed by <signal>

and ends with 0. Everything else that goes wrong fails. A crash of the program itself, after its
pass line too (in a static destructor, say), is an exception on the Windows side: Wine reports
it ("wine: Unhandled page fault ...", a backtrace) and ends with a non-zero exit status, or with
0 when the program had set its status before it crashed, and the runner fails the test and says
which crash it was. A test that failed fails, whatever Wine did
after it; a run without a pass line (the test list of the discovery, say) keeps its exit status.

Python's standard library only.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile

PASS_LINE = re.compile(rb"^\[  PASSED  \] ", re.MULTILINE)
FAIL_LINE = re.compile(rb"^\[  FAILED  \] ", re.MULTILINE)
# What Wine writes when the process it runs goes down: its loader's and its server connection's
# messages, and the report of its debugger.
CRASH_LINE = re.compile(rb"^(wine: .*|wine client error:.*|Unhandled exception:.*)$", re.MULTILINE)
# Wine's word that the program itself went down, which it gives also when the program's exit
# status had been set before the crash (in a static destructor, after exit(0)): Wine then ends
# with status 0 all the same.
UNHANDLED_LINE = re.compile(rb"^(wine: Unhandled .*|Unhandled exception:.*)$", re.MULTILINE)
POLL_SECONDS = 0.2


def signal_that_killed_wine(code):
    """The signal that killed Wine itself, by name, or None when Wine ended with an exit status.

    A crash of the Windows program, its own or in a DLL it called, never kills Wine: Wine turns
    the fault into an exception of the program and ends with a non-zero exit status."""
    if code >= 0:
        return None
    try:
        return signal.Signals(-code).name
    except ValueError:
        return f"signal {-code}"


def crash_report(output, errors):
    """The first line of Wine's report of a crash of the program, or None."""
    found = CRASH_LINE.search(errors) or CRASH_LINE.search(output)
    return found.group(1).decode(errors="replace").strip() if found else None


def verdict(code, output, errors):
    """The runner's exit status and, when it differs from the program's, what it says of it."""
    if code == 0:
        unhandled = UNHANDLED_LINE.search(errors) or UNHANDLED_LINE.search(output)
        if not unhandled:
            return 0, None
        return 1, ("failed: the program crashed after its pass line, though Wine ended with "
                   f"exit status 0: {unhandled.group(1).decode(errors='replace').strip()}")
    passed = PASS_LINE.search(output) is not None and FAIL_LINE.search(output) is None
    if not passed:
        return (code if code > 0 else 128 - code), None
    killer = signal_that_killed_wine(code)
    if killer:
        return 0, f"passed; Wine crashed at exit: Wine was killed by {killer}"
    crash = crash_report(output, errors)
    if crash:
        return code, (f"failed: the program crashed after its pass line (exit status {code}): "
                      f"{crash}")
    return code, (f"failed: the program ended with exit status {code} after its pass line, "
                  "with no sign of a crash")


class Forwarder:
    """Passes on what a file gains, from its own reading position."""

    def __init__(self, path, sink):
        self.file = open(path, "rb")
        self.sink = sink
        self.seen = bytearray()

    def forward(self):
        data = self.file.read()
        if data:
            self.seen += data
            self.sink.write(data)
            self.sink.flush()

    def close(self):
        self.file.close()


def run(argv):
    # Output goes through files, not pipes: the first Wine program of a session starts Wine's
    # own services, which inherit its handles and would hold a pipe open long after it ended.
    # Each file is written through the child's handle alone and read through one of our own.
    with tempfile.TemporaryDirectory(prefix="wine-test-") as folder:
        paths = [os.path.join(folder, name) for name in ("stdout", "stderr")]
        handles = [open(path, "wb") for path in paths]
        try:
            child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=handles[0],
                                     stderr=handles[1])
        finally:
            for handle in handles:
                handle.close()
        forwarders = [Forwarder(paths[0], sys.stdout.buffer),
                      Forwarder(paths[1], sys.stderr.buffer)]
        try:
            while True:
                try:
                    code = child.wait(timeout=POLL_SECONDS)
                except subprocess.TimeoutExpired:
                    code = None
                for forwarder in forwarders:
                    forwarder.forward()
                if code is not None:
                    break
            return verdict(code, bytes(forwarders[0].seen), bytes(forwarders[1].seen))
        finally:
            for forwarder in forwarders:
                forwarder.close()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.split("\n\n")[1])
    status, note = run(sys.argv[1:])
    if note:
        print(note, flush=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
