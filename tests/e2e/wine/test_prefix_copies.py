"""The test runs' Wine prefixes as copies of the build's: what Wine writes is each copy's own,
and only what it never writes after wineboot (its modules) is shared by hard links. A small
stand-in of a prefix takes the place of one that wineboot made.

usage: test_prefix_copies.py
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wine_session as ws  # noqa: E402  (the path above comes first)

# Wine's modules, shared; what it writes (registry, .ini, the user's folders), copied.
SHARED = ["drive_c/windows/system32/kernel32.dll", "drive_c/windows/system32/winemenubuilder.exe",
          "drive_c/windows/system32/C_1252.NLS"]
OWN = ["system.reg", "user.reg", "drive_c/windows/win.ini", "drive_c/users/root/Temp/note.txt",
       ".update-timestamp"]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii") as file:
        file.write(text)


def read(path):
    with open(path, encoding="ascii") as file:
        return file.read()


class PrefixCopies(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="prefix-copies-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.build = os.path.join(self.folder, "wine-prefix")
        for name in SHARED + OWN:
            write(os.path.join(self.build, name), name)
        write(os.path.join(self.build, ws.BUILD_PREFIX_STAMP), "")
        os.makedirs(os.path.join(self.build, "dosdevices"))
        os.symlink("/", os.path.join(self.build, "dosdevices", "z:"))
        fonts = os.path.join(self.folder, "wine-fonts")
        write(os.path.join(fonts, "sserife.fon"), "font")
        self.wine_fonts, ws.WINE_FONTS = ws.WINE_FONTS, fonts
        self.addCleanup(setattr, ws, "WINE_FONTS", self.wine_fonts)

    def check_copy(self, source, copy):
        for name in SHARED:
            self.assertTrue(os.path.samefile(os.path.join(source, name),
                                             os.path.join(copy, name)), name)
        for name in OWN:
            self.assertFalse(os.path.samefile(os.path.join(source, name),
                                              os.path.join(copy, name)), name)
            self.assertEqual(read(os.path.join(copy, name)), name)
        self.assertEqual(os.readlink(os.path.join(copy, "dosdevices", "z:")), "/")
        self.assertTrue(os.path.exists(os.path.join(copy, ws.PREFIX_STAMP)))
        self.assertFalse(os.path.exists(copy + ".partial"))

    def test_a_pool_is_copied_from_the_build_prefix_and_writes_stay_in_each_copy(self):
        first = os.path.join(self.folder, "wine-prefix-e2e")
        ws.make_prefix_pool(first, 3, self.build)
        pool = ws.pool_prefixes(first, 3)
        for prefix in pool:
            self.check_copy(self.build, prefix)
            font = os.path.join(prefix, "drive_c", "windows", "Fonts", "sserife.fon")
            self.assertEqual(os.readlink(font), os.path.join(ws.WINE_FONTS, "sserife.fon"))
        write(os.path.join(pool[1], "user.reg"), "a setting of one test")
        write(os.path.join(pool[1], "drive_c/windows/win.ini"), "changed")
        for prefix in (self.build, pool[0], pool[2]):
            self.assertEqual(read(os.path.join(prefix, "user.reg")), "user.reg")
            self.assertEqual(read(os.path.join(prefix, "drive_c/windows/win.ini")),
                             "drive_c/windows/win.ini")

    def test_a_made_prefix_is_kept_and_one_broken_off_is_made_again(self):
        prefix = os.path.join(self.folder, "wine-prefix-conformance")
        ws.make_prefix(prefix, self.build)
        write(os.path.join(prefix, "user.reg"), "kept")
        ws.make_prefix(prefix, self.build)
        self.assertEqual(read(os.path.join(prefix, "user.reg")), "kept")

        broken = os.path.join(self.folder, "wine-prefix-e2e")
        write(os.path.join(broken + ".partial", "user.reg"), "half a copy")
        write(os.path.join(broken, "user.reg"), "no stamp")
        ws.make_prefix(broken, self.build)
        self.check_copy(self.build, broken)


if __name__ == "__main__":
    unittest.main()
