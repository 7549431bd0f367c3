#!/usr/bin/env python3
"""The build's check that the program's module sees no toolkit, run on small fixtures with the
build's own compiler: a source that reaches a header outside the platform interface and the
standard library fails with that header's name, whether the header is found through an include
folder of its own or beside the source in a backend's folder; one that stays inside passes.

usage: test_toolkit_free_check.py CHECK [--launcher WORD ...] --compiler CXX [--flag F ...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv[1]
COMPILER_ARGUMENTS = sys.argv[2:]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii") as out:
        out.write(text)


class ToolkitFreeCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="toolkit-free-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.interface = os.path.join(self.folder, "platform")
        write(os.path.join(self.interface, "TControl.h"), "#pragma once\n#include <string>\n")
        write(os.path.join(self.interface, "gui", "Widget.h"), "#pragma once\n")
        write(os.path.join(self.folder, "toolkit", "toolkit.h"), "#pragma once\n")

    def check(self, source_text):
        source = os.path.join(self.folder, "ui", "Module.cpp")
        write(source, source_text)
        return subprocess.run(
            [sys.executable, "-B", CHECK, *COMPILER_ARGUMENTS, "--flag=-std=c++20",
             f"--flag=-I{self.interface}", f"--flag=-I{os.path.join(self.folder, 'toolkit')}",
             f"--folder={self.interface}", f"--folder={os.path.dirname(source)}", source],
            capture_output=True, text=True)

    def test_the_interface_and_the_standard_library_pass(self):
        done = self.check('#include "TControl.h"\n#include <vector>\n#include <cstdio>\n')
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_header_beyond_them_fails_by_name(self):
        for text, header in (('#include "toolkit.h"\n', "toolkit.h"),
                             ('#include "gui/Widget.h"\n', "Widget.h")):
            with self.subTest(header=header):
                done = self.check(text)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(header, done.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
