#!/usr/bin/env python3
"""Transfer size of the web build: every file of the site as it lies and gzip-compressed.

usage: web_size.py SITE

A web server that compresses its answers sends each file gzip-compressed on its own; the table
gives each file's size, its size compressed at gzip's default level 6 (what most servers use) and
at the best level 9, what is sent (level 6, or the file as it is where gzip makes it larger, as
with the already compressed fonts and images, which servers send as they are), and the sums over
the whole site. A figure, not a test.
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
            level6 = compressed(data, 6)
            rows.append((os.path.relpath(path, site), len(data), level6, compressed(data, 9),
                         min(level6, len(data))))
    rows.sort(key=lambda row: -row[1])
    print(f"{'file':44}{'bytes':>12}{'gzip -6':>12}{'gzip -9':>12}{'sent':>12}")
    for name, *sizes in rows:
        print(f"{name:44}" + "".join(f"{size:>12,}" for size in sizes))
    totals = [sum(row[column] for row in rows) for column in (1, 2, 3, 4)]
    print(f"{f'all {len(rows)} files':44}" + "".join(f"{total:>12,}" for total in totals))
    print(f"{'':44}" + "".join(f"{total / 1024:>10.1f} K" for total in totals))


if __name__ == "__main__":
    main(sys.argv)
