#!/usr/bin/env python3
"""Checks that a Windows program is hardened: its PE header, its imports, its symbols and the
flags every one of its files was compiled with.

usage: check_pe.py PROGRAM.exe DEBUG_FILE COMPILE_COMMANDS_JSON OBJDUMP NM
       check_pe.py --resources PROGRAM.exe

Fails on any of these missing:
  - ASLR: DYNAMIC_BASE, with the base relocations kept (a program without them cannot move);
  - DEP: NX_COMPAT; and TERMINAL_SERVER_AWARE;
  - the stack protector, linked in statically: its guard and failure handler among the
    program's own symbols (from the debug file), and no DLL of libssp among the imports;
  - -fstack-protector-strong and -D_FORTIFY_SOURCE=2 on every file the program is built from;
  - the manifest's list of the Windows versions the program is tested for (supportedOS).

With --resources it checks instead that every resource of the program is in German (Germany),
the language the program speaks.
"""

import json
import os
import re
import struct
import subprocess
import sys

IMAGE_FILE_RELOCS_STRIPPED = 0x0001
IMAGE_DLLCHARACTERISTICS = {
    "DYNAMIC_BASE": 0x0040,
    "NX_COMPAT": 0x0100,
    "TERMINAL_SERVER_AWARE": 0x8000,
}
RESOURCE_DIRECTORY = 2
BASE_RELOCATION_DIRECTORY = 5
# MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)
GERMAN_GERMANY = 0x0407
RESOURCE_TYPES = {1: "CURSOR", 2: "BITMAP", 3: "ICON", 14: "GROUP_ICON", 16: "VERSION",
                  24: "MANIFEST"}
SUPPORTED_OS = {
    "Windows 7": "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
    "Windows 8": "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
    "Windows 8.1": "1f676c76-80e1-4239-95bb-83d0f6d0da78",
    "Windows 10 and 11": "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a",
}

problems = []


def headers(data):
    """The COFF header's characteristics, the optional header's DLL characteristics and its
    data directories as (address, size)."""
    if data[:2] != b"MZ":
        sys.exit("not a Windows program: no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a Windows program: no PE signature")
    characteristics = struct.unpack_from("<H", data, pe + 4 + 18)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    if magic != 0x10B:
        sys.exit(f"not a 32-bit program: optional header magic {magic:#x}")
    dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
    count = struct.unpack_from("<I", data, optional + 92)[0]
    directories = [struct.unpack_from("<II", data, optional + 96 + 8 * i) for i in range(count)]
    return characteristics, dll_characteristics, directories


def file_offset(data, address):
    """Where the byte at that relative virtual address lies in the file."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<HxxxxxxxxxxxxH", data, pe + 6)
    table = pe + 24 + optional_size
    for index in range(sections):
        size, start, _, raw = struct.unpack_from("<IIII", data, table + 40 * index + 8)
        if start <= address < start + size:
            return address - start + raw
    sys.exit(f"no section holds the address {address:#x}")


def resource_languages(data, directory):
    """(type, name, language) of every resource in the tree of the resource directory."""
    root = file_offset(data, directory[0])

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, root + offset + 12)
        for index in range(named + numbered):
            key, value = struct.unpack_from("<II", data, root + offset + 16 + 8 * index)
            if key & 0x80000000:
                length = struct.unpack_from("<H", data, root + (key & 0x7FFFFFFF))[0]
                start = root + (key & 0x7FFFFFFF) + 2
                key = data[start:start + 2 * length].decode("utf-16-le")
            yield key, value

    found = []
    for kind, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            for language, _ in entries(languages & 0x7FFFFFFF):
                found.append((RESOURCE_TYPES.get(kind, kind), name, language))
    return found


def every_file_has(compile_commands, flag_pattern):
    with open(compile_commands) as source:
        entries = json.load(source)
    program_files = [e for e in entries if "/tests/" not in e["file"] and "/bench/" not in e["file"]
                     and "googletest" not in e["file"]]
    without = [os.path.basename(e["file"]) for e in program_files
               if not re.search(r"(^|\s)" + flag_pattern + r"(\s|$)",
                                e.get("command") or " ".join(e["arguments"]))]
    if not program_files:
        problems.append("no compile commands of the program")
    if without:
        problems.append(f"compiled without {flag_pattern}: {', '.join(without)}")


def check_languages(program):
    with open(program, "rb") as source:
        data = source.read()
    resources = resource_languages(data, headers(data)[2][RESOURCE_DIRECTORY])
    if not resources:
        sys.exit(f"FAIL: {program} holds no resources")
    foreign = [f"{kind} {name}: {language:#06x}" for kind, name, language in resources
               if language != GERMAN_GERMANY]
    if foreign:
        sys.exit(f"FAIL: resources not in German (Germany, {GERMAN_GERMANY:#06x}): "
                 + ", ".join(foreign))
    print(f"{program}: every resource in German (Germany): "
          + ", ".join(f"{kind} {name}" for kind, name, _ in resources))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--resources":
        check_languages(sys.argv[2])
        return
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[2])
    program, debug_file, compile_commands, objdump, nm = sys.argv[1:]
    with open(program, "rb") as source:
        data = source.read()
    characteristics, dll_characteristics, directories = headers(data)
    for name, bit in IMAGE_DLLCHARACTERISTICS.items():
        if not dll_characteristics & bit:
            problems.append(f"the PE header lacks {name}")
    if characteristics & IMAGE_FILE_RELOCS_STRIPPED:
        problems.append("the base relocations are stripped: ASLR cannot move the program")
    if len(directories) <= BASE_RELOCATION_DIRECTORY or not directories[BASE_RELOCATION_DIRECTORY][1]:
        problems.append("the program has no base relocation directory")

    dump = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True)
    dlls = [line.split(":", 1)[1].strip().lower() for line in dump.stdout.splitlines()
            if line.strip().startswith("DLL Name:")]
    if not dlls:
        problems.append("no import table read")
    if any("ssp" in dll for dll in dlls):
        problems.append(f"the stack protector comes from a DLL: {dlls}")

    symbols = subprocess.run([nm, debug_file], capture_output=True, text=True, check=True).stdout
    defined = {line.split()[-1] for line in symbols.splitlines() if len(line.split()) == 3}
    for symbol in ("___stack_chk_guard", "___stack_chk_fail"):
        if symbol not in defined:
            problems.append(f"the program does not hold {symbol[1:]}: no stack protector")

    every_file_has(compile_commands, "-fstack-protector-strong")
    every_file_has(compile_commands, "-D_FORTIFY_SOURCE=2")

    # The manifest is stored in the resources as the UTF-8 text it is written in.
    for version, guid in SUPPORTED_OS.items():
        if f'<supportedOS Id="{{{guid}}}"/>'.encode() not in data:
            problems.append(f"the manifest does not list {version} (supportedOS)")

    for problem in problems:
        print(f"FAIL: {problem}")
    if problems:
        sys.exit(1)
    print(f"{program}: DLL characteristics {dll_characteristics:#06x}, base relocations "
          f"{directories[BASE_RELOCATION_DIRECTORY][1]} bytes, imports {', '.join(dlls)}, stack "
          "protector linked in, every file fortified, supportedOS listed")


if __name__ == "__main__":
    main()
