#!/usr/bin/env python3
"""Makes the Windows build's ZIP with CPack and checks what a user unpacks from it.

usage: check_zip.py CPACK CPACK_CONFIG WORK_DIR LICENSE FILE...

FILE... are the names expected in the ZIP's one folder, nothing more and nothing less. The
checks: everything lies in one folder named like the ZIP; the licence is LICENSE with CR LF line
ends; the read-me is Windows-1252 text with CR LF line ends that names the folder a user opens,
carries the SHA-256 of the program beside it and tells how to start an unsigned program that
Windows holds back.
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import zipfile


def fail(message):
    sys.exit("ZIP: " + message)


def check_text_file(name, data):
    """Text that Windows' editor shows as it is: CR LF line ends only, Windows-1252."""
    if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
        fail(f"{name} has a line end other than CR LF")
    if not data.endswith(b"\r\n"):
        fail(f"{name} does not end with a line end")
    try:
        return data.decode("cp1252")
    except UnicodeDecodeError as error:
        fail(f"{name} is not Windows-1252 text: {error}")


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__.strip().splitlines()[2])
    cpack, config, work, license_path, expected = (sys.argv[1], sys.argv[2], sys.argv[3],
                                                    sys.argv[4], set(sys.argv[5:]))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    made = subprocess.run([cpack, "-G", "ZIP", "--config", config, "-B", work],
                          capture_output=True, text=True)
    if made.returncode != 0:
        fail("cpack failed:\n" + made.stdout + made.stderr)
    archives = [name for name in os.listdir(work) if name.endswith(".zip")]
    if len(archives) != 1:
        fail(f"expected one .zip in {work}, found {archives}")
    folder = archives[0][:-len(".zip")]

    with zipfile.ZipFile(os.path.join(work, archives[0])) as archive:
        files = {info.filename: archive.read(info) for info in archive.infolist()
                 if not info.is_dir()}
    outside = [name for name in files if not name.startswith(folder + "/")]
    if outside:
        fail(f"not in the folder {folder}/: {outside}")
    names = {name[len(folder) + 1:] for name in files}
    if names != expected:
        fail(f"holds {sorted(names)}, expected {sorted(expected)}")

    with open(license_path, "rb") as source:
        licence = source.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    if files[f"{folder}/LICENSE.txt"] != licence:
        fail("LICENSE.txt is not LICENSE with CR LF line ends")

    readme = check_text_file("LIESMICH.txt", files[f"{folder}/LIESMICH.txt"])
    if folder not in readme:
        fail(f"LIESMICH.txt does not name the folder {folder} that the user opens")

    if "Trotzdem ausf\u00fchren" not in readme:
        fail("LIESMICH.txt does not tell how to start the program that Windows holds back")
    # The checksum inside the archive shows only that the file came out whole; the archive itself
    # is checked against the published checksums, by its own name.
    if f'"Get-FileHash {archives[0]}"' not in readme:
        fail(f"LIESMICH.txt does not tell how to check {archives[0]} itself")
    program = files.get(f"{folder}/Knobelwix.exe")
    if program is not None:
        if not program.startswith(b"MZ"):
            fail("Knobelwix.exe is not a Windows program")
        sums = re.findall(r"\b[0-9A-F]{64}\b", readme)
        if sums != [hashlib.sha256(program).hexdigest().upper()]:
            fail(f"LIESMICH.txt gives {sums} as the SHA-256 of Knobelwix.exe, which is "
                 f"{hashlib.sha256(program).hexdigest().upper()}")
    print(f"{archives[0]}: {', '.join(sorted(names))}")


if __name__ == "__main__":
    main()
