#!/usr/bin/env python3
"""Checks the files that write Knobelwix's version out by hand against the one version.

usage: check_version.py VERSION RELEASE_DATE FILE... -- EXPECTING...

Each FILE must carry the version where the program shows it: the layout's caption and heading,
the first line of the information text, the metainfo's newest release (with its date), the
README's file names of the package and the ZIPs (knobelwix_<version>_..., Knobelwix-<version>-...).
In every file, FILE and EXPECTING alike, each caption "Knobelwix (V<version>)" must name this version.
Exits 1 with one line per mismatch.
"""

import re
import sys

CAPTION = re.compile(r"Knobelwix \(V(\d+(?:\.\d+)*)\)")
RELEASE = re.compile(r'<release version="([^"]*)" date="([^"]*)"')
# A file name that carries the version: the Debian package's and the ZIPs'.
FILE_NAME = re.compile(r"[Kk]nobelwix[-_](\d+(?:\.\d+)+)[-_]")


def required(path, version, date):
    """What FILE must hold: a list of (what, found, expected)."""
    text = open(path, encoding="utf-8").read()
    captions = CAPTION.findall(text)
    if path.endswith(".ui"):
        return [("the caption and the heading", captions, [version, version])]
    if path.endswith("InformationText.cpp"):
        return [("the information text's caption", captions, [version])]
    if path.endswith(".metainfo.xml"):
        newest = RELEASE.search(text)
        return [("the newest release", newest.groups() if newest else None, (version, date))]
    if path.endswith("README.md"):
        names = FILE_NAME.findall(text)
        return [("the file names of the package and the ZIPs", names,
                 [version] * max(len(names), 1))]
    raise SystemExit(f"{path}: no rule for what it must hold")


def main(arguments):
    if len(arguments) < 3 or "--" not in arguments:
        raise SystemExit(__doc__.strip().splitlines()[2])
    version, date = arguments[0], arguments[1]
    split = arguments.index("--")
    checked, expecting = arguments[2:split], arguments[split + 1:]
    problems = []
    for path in checked:
        for what, found, expected in required(path, version, date):
            if found != expected:
                problems.append(f"{path}: {what}: found {found}, expected {expected}")
    for path in checked + expecting:
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                for other in CAPTION.findall(line):
                    if other != version:
                        problems.append(f"{path}:{number}: Knobelwix (V{other}), "
                                        f"the version is {version}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"The version is {version} of {date} (debian/changelog); "
              "these files name another one.")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
