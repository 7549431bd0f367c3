#!/usr/bin/env python3
"""Transfer size of the web build: every file of the site as it lies and gzip-compressed.

usage: web_size.py SITE

A web server that compresses its answers sends each file gzip-compressed on its own; the table
gives each file's size, its size compressed at gzip's default level 6 (what most servers use) and
at the best level 9, and the sums over the whole site. A figure, not a test.
"""

import gzip
import os
import sys


def compressed(data, level):
    # mtime 0: the same bytes give the same size whenever they are measured.
    return len(gzip.compress(data, compresslevel=level, mtime=0))


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        sys.exit(__doc__.strip())
    site = argv[1]
    rows = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as file:
                data = file.read()
            rows.append((os.path.relpath(path, site), len(data), compressed(data, 6),
                         compressed(data, 9)))
    rows.sort(key=lambda row: -row[1])
    print(f"{'file':44}{'bytes':>12}{'gzip -6':>12}{'gzip -9':>12}")
    for name, size, level6, level9 in rows:
        print(f"{name:44}{size:>12,}{level6:>12,}{level9:>12,}")
    totals = [sum(row[column] for row in rows) for column in (1, 2, 3)]
    print(f"{f'all {len(rows)} files':44}{totals[0]:>12,}{totals[1]:>12,}{totals[2]:>12,}")
    print(f"{'':44}{totals[0] / 1024:>10.1f} K{totals[1] / 1024:>10.1f} K"
          f"{totals[2] / 1024:>10.1f} K")


if __name__ == "__main__":
    main(sys.argv)
