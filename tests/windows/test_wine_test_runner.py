"""The Wine test runner's verdicts, with a stand-in for Wine: a Python child that writes what a
test program under Wine would write and ends as Wine would end; and under Wine itself, with a
real test program that passes and then crashes in a static destructor.

usage: test_wine_test_runner.py RUNNER CRASHING_PROGRAM WINE [NAME=VALUE...]

NAME=VALUE... is Wine's environment for the build's prefix.
"""

import importlib.util
import io
import os
import signal
import subprocess
import sys
import unittest

PASSED = "[==========] 1 test from 1 test suite ran. (3 ms total)\n[  PASSED  ] 1 test.\n"
FAILED = ("[==========] 1 test from 1 test suite ran. (3 ms total)\n[  PASSED  ] 0 tests.\n"
          "[  FAILED  ] 1 test, listed below:\n[  FAILED  ] Suite.Case\n")
LISTED = "Suite.\n  Case\n"
PAGE_FAULT = "wine: Unhandled page fault on read access to 00000000 at address 7BC4F8E1\n"
DEBUGGER = ("Unhandled exception: page fault on write access to 0x00000000 in 32-bit code "
            "(0x004015b5).\nBacktrace:\n=>0 0x004015b5 in crash_at_exit_test (+0x15b5)\n")


def load_runner(path):
    found = importlib.util.spec_from_file_location("wine_test_runner", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


class Captured:
    """A stand-in for sys.stdout or sys.stderr whose bytes can be read back."""

    def __init__(self):
        self.buffer = io.BytesIO()


def child(output, errors, end):
    """The argument list of a child that writes `output` and `errors`, then ends by `end`: an
    exit status, or a signal that kills it."""
    if isinstance(end, signal.Signals):
        ending = f"os.kill(os.getpid(), {int(end)})"
    else:
        ending = f"sys.exit({end})"
    script = (f"import os, sys\nsys.stdout.write({output!r})\nsys.stdout.flush()\n"
              f"sys.stderr.write({errors!r})\nsys.stderr.flush()\n{ending}\n")
    return [sys.executable, "-c", script]


class VerdictTest(unittest.TestCase):
    def run_child(self, output, errors, end):
        saved = sys.stdout, sys.stderr
        sys.stdout, sys.stderr = Captured(), Captured()
        try:
            status, note = RUNNER.run(child(output, errors, end))
            forwarded = (sys.stdout.buffer.getvalue().decode(),
                         sys.stderr.buffer.getvalue().decode())
        finally:
            sys.stdout, sys.stderr = saved
        return status, note, forwarded

    def test_verdicts(self):
        cases = [
            # output, error output, end, exit status of the runner, start of its note
            (PASSED, "", 0, 0, None),
            # Wine itself killed by a signal after the pass line: passed, and said so.
            (PASSED, "", signal.SIGSEGV, 0, "passed; Wine crashed at exit: Wine was killed by "
                                            "SIGSEGV"),
            (PASSED, "", signal.SIGABRT, 0, "passed; Wine crashed at exit: Wine was killed by "
                                            "SIGABRT"),
            # A crash of the program after its pass line, which Wine reports and ends with a
            # non-zero exit status: failed, with Wine's word for it.
            (PASSED, PAGE_FAULT, 5, 5, "failed: the program crashed after its pass line (exit "
                                       "status 5): wine: Unhandled page fault"),
            (PASSED + DEBUGGER, PAGE_FAULT, 5, 5, "failed: the program crashed after its pass"),
            # The same crash in a static destructor, after exit(0) had set the status, which
            # Wine then gives as 0: failed all the same.
            (PASSED + DEBUGGER, "", 0, 1, "failed: the program crashed after its pass line, "
                                          "though Wine ended with exit status 0"),
            # A failing test stays failed, whatever Wine did after it.
            (FAILED, PAGE_FAULT, 5, 5, None),
            (FAILED, "", 1, 1, None),
            # No pass line: the test list of the discovery, or a test that crashed.
            (LISTED, PAGE_FAULT, 5, 5, None),
            ("[ RUN      ] Suite.Case\n", "", signal.SIGSEGV, 128 + signal.SIGSEGV, None),
            # A non-zero exit after the pass line that is no crash is the program's own.
            (PASSED, "", 3, 3, "failed: the program ended with exit status 3"),
        ]
        for output, errors, end, status, note in cases:
            with self.subTest(output=output, errors=errors, end=end):
                got_status, got_note, forwarded = self.run_child(output, errors, end)
                self.assertEqual(got_status, status)
                if note is None:
                    self.assertIsNone(got_note)
                else:
                    self.assertIsNotNone(got_note)
                    self.assertTrue(got_note.startswith(note), got_note)
                # The program's output reaches the test's output whole, each on its stream.
                self.assertEqual(forwarded, (output, errors))


class UnderWineTest(unittest.TestCase):
    """The runner as the build runs it, on a program whose test passes and which then crashes
    in a static destructor, as Wine reports it."""

    def test_a_crash_in_a_static_destructor_after_the_pass_line_fails(self):
        env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        env.update(item.split("=", 1) for item in WINE_ENVIRONMENT)
        done = subprocess.run([sys.executable, RUNNER.__file__, WINE, CRASHING_PROGRAM],
                              env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=120)
        output = done.stdout.decode(errors="replace")
        self.assertRegex(output, r"(?m)^\[  PASSED  \] 1 test\.", "the test did not pass")
        # The crash is the program's: the first frame of Wine's backtrace lies in it.
        self.assertRegex(output + done.stderr.decode(errors="replace"),
                         r"=>0 0x[0-9a-f]+ in crash_at_exit_test ")
        self.assertNotEqual(done.returncode, 0, output)
        self.assertIn("failed: the program crashed after its pass line", output)
        self.assertNotIn("passed; Wine crashed at exit", output)


if __name__ == "__main__":
    RUNNER = load_runner(sys.argv[1])
    CRASHING_PROGRAM, WINE = sys.argv[2:4]
    WINE_ENVIRONMENT = sys.argv[4:]
    del sys.argv[1:]
    unittest.main()
