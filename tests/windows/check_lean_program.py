#!/usr/bin/env python3
"""Checks that Knobelwix.exe stays within its size budget and keeps out what it has no use for.

usage: check_lean_program.py PROGRAM.exe PROGRAM.map

Fails when the stripped program is larger than 150 KiB, or when the linker took in one of the
members of the static run-time that the program replaces (platform/win32/LeanRuntime.cpp): the
verbose terminate handler with the name demangler and the C library's printf behind it, and the
library's throw helpers with the standard exception classes and the old copy-on-write string
they carry, and libssp's set-up of the stack guard, which loads the CryptoAPI; nor winpthreads,
which the other thread model of GCC brings. The map's list of archive members included names
each with the reason it came in.
"""

import os
import re
import sys

BUDGET = 150 * 1024
UNWANTED = {
    "vterminate.o": "the verbose terminate handler",
    "cp-demangle.o": "the name demangler",
    "functexcept.o": "the library's throw helpers",
    "cow-stdexcept.o": "the standard exception classes' copy-on-write messages",
    "cow-string-inst.o": "the copy-on-write string",
    "lib32_libmingwex_a-mingw_pformat.o": "MinGW's printf",
    "ssp.o": "libssp's guard set-up through the CryptoAPI",
    "libwinpthread_la-thread.o": "winpthreads, which a program of one thread has no use for",
}


def included_members(map_text):
    """Archive member -> the reason the linker gives for taking it in: each member is named on a
    line of its own, the reason indented below it or, for a short name, beside it."""
    members = {}
    member = None
    for line in map_text.split("Archive member included", 1)[-1].splitlines()[1:]:
        if line.startswith(("Discarded input sections", "Memory Configuration")):
            break
        named = re.match(r"^\S.*\(([^()\s]+)\)(\s+\S.*)?$", line)
        if named:
            member = named.group(1)
            members[member] = (named.group(2) or "").strip()
        elif member and line.strip() and not members[member]:
            members[member] = line.strip()
    return members


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    program, map_path = sys.argv[1:]
    with open(map_path) as source:
        members = included_members(source.read())
    failed = False
    if len(members) < 10:
        print(f"FAIL: {map_path} names only {len(members)} archive members; is it a linker map?")
        failed = True
    for member, what in UNWANTED.items():
        if member in members:
            print(f"FAIL: {what} ({member}) is linked in, for {members[member]}")
            failed = True
    size = os.path.getsize(program)
    if size > BUDGET:
        print(f"FAIL: {program} is {size} bytes, more than its budget of {BUDGET}")
        failed = True
    if failed:
        sys.exit(1)
    print(f"{program}: {size} bytes ({size / 1024:.1f} KiB) of {BUDGET // 1024} KiB, "
          f"none of {', '.join(UNWANTED)}")


if __name__ == "__main__":
    main()
