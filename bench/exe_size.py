#!/usr/bin/env python3
"""Where the bytes of a Windows program go, from the map that GNU ld writes for it.

usage: exe_size.py PROGRAM.map [TOP]

Sums the sizes of the sections that end up in the program (code, data, read-only data, unwind
tables, resources; not the debug sections, which go into the .debug file) by the input they come
from: an object of the build or a member of an archive, such as libstdc++.a(eh_personality.o).
Prints the TOP largest (30 unless given), the total, and the sums by archive. Built with the program: Knobelwix.exe.map
lies beside Knobelwix.exe in the Windows build. A measurement, not a test.
"""

import collections
import re
import sys

# An input section line: " .text  0x00401000  0x1a4 path/to/libfoo.a(member.o)", the name on a
# line of its own when it is long.
SECTION = re.compile(r"^ (\.\S+)(?:\s+(0x[0-9a-f]+)\s+(0x[0-9a-f]+)\s+(\S.*))?$")
CONTINUED = re.compile(r"^\s+(0x[0-9a-f]+)\s+(0x[0-9a-f]+)\s+(\S.*)$")


def sizes_by_input(map_text):
    lines = map_text.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith("Linker script and memory map")), 0)
    sizes = collections.Counter()
    for i in range(start, len(lines)):
        match = SECTION.match(lines[i])
        if not match:
            continue
        name, _, size, source = match.groups()
        if size is None:
            following = CONTINUED.match(lines[i + 1]) if i + 1 < len(lines) else None
            if not following:
                continue
            _, size, source = following.groups()
        if name.startswith((".debug", ".stab", ".gnu_debuglink")):
            continue
        sizes[re.sub(r"^.*/", "", source.strip())] += int(size, 16)
    return sizes


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2])
    top = int(sys.argv[2]) if len(sys.argv) == 3 else 30
    with open(sys.argv[1]) as source:
        sizes = sizes_by_input(source.read())
    total = sum(sizes.values())
    print(f"{'bytes':>8}  {'share':>6}  input")
    for name, size in sizes.most_common(top):
        print(f"{size:8d}  {100 * size / total:5.1f}%  {name}")
    rest = total - sum(size for _, size in sizes.most_common(top))
    print(f"{rest:8d}  {100 * rest / total:5.1f}%  {len(sizes) - min(top, len(sizes))} other inputs")
    print(f"{total:8d}  100.0%  in all (before section alignment and headers)")
    archives = collections.Counter()
    for name, size in sizes.items():
        archives[name.split("(", 1)[0]] += size
    print(f"\n{'bytes':>8}  {'share':>6}  by archive")
    for name, size in archives.most_common():
        print(f"{size:8d}  {100 * size / total:5.1f}%  {name}")


if __name__ == "__main__":
    main()
