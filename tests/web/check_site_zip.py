#!/usr/bin/env python3
"""Checks the web build's ZIP for users as a user unpacks and serves it.

usage: check_site_zip.py BUILD_DIR CPACK

Packs the ZIP with cpack into a folder of its own and checks its layout: one folder
Knobelwix-<version>-web holding the read-me LIESMICH.txt and LICENSE.txt beside the folder site/
that a web server serves, which holds the page and its files. A server sends a .txt file without
a character set, so the served folder holds no text file that is not plain ASCII, and the
read-me (UTF-8, for its umlauts) lies outside it.
"""

import os
import subprocess
import sys
import tempfile
import zipfile


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip())
    build, cpack = argv[1:]
    problems = []
    with tempfile.TemporaryDirectory(prefix="knobelwix-web-zip-") as packed:
        subprocess.run([cpack, "-G", "ZIP", "-B", packed], cwd=build, check=True,
                       stdout=subprocess.DEVNULL)
        archives = [name for name in os.listdir(packed) if name.endswith("-web.zip")]
        if len(archives) != 1:
            sys.exit(f"FAILED: cpack made {archives}, not one web ZIP")
        with zipfile.ZipFile(os.path.join(packed, archives[0])) as archive:
            names = [name for name in archive.namelist() if not name.endswith("/")]
            top = archives[0][:-len(".zip")] + "/"
            for needed in ("LIESMICH.txt", "LICENSE.txt", "site/Knobelwix.html",
                           "site/index.html", "site/Knobelwix.wasm"):
                if top + needed not in names:
                    problems.append(f"no {top + needed}")
            for name in names:
                if not name.startswith(top):
                    problems.append(f"{name} lies outside {top}")
                served = name.startswith(top + "site/")
                if served and name.endswith(".txt") and not archive.read(name).isascii():
                    problems.append(f"{name} is served as text without a character set, "
                                    "but is not plain ASCII")
            readme = archive.read(top + "LIESMICH.txt") if top + "LIESMICH.txt" in names else b""
            if "Schaltflächen".encode() not in readme:
                problems.append("LIESMICH.txt is not the German read-me in UTF-8")
    for problem in problems:
        print("FAILED:", problem)
    if not problems:
        print(f"the web ZIP: {len(names)} files, the read-me beside the served folder site/")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
