#!/usr/bin/env python3
"""Checks that Windows programs load no DLL beyond Windows' own.

usage: check_imports.py OBJDUMP PROGRAM.exe...

Reads each program's import table with MinGW-w64's objdump. A DLL of the compiler's run-time
(libgcc_s_dw2-1.dll, libstdc++-6.dll, libwinpthread-1.dll) would have to travel with the program;
the build links them in statically, and this check fails as soon as one of them, or any other
DLL that Windows does not bring, is needed.
"""

import subprocess
import sys

# DLLs that every Windows since XP has in its system folder. A program that starts to use
# another one of Windows' own adds it here.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "msvcrt.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "uxtheme.dll", "version.dll", "winmm.dll",
}


def imported_dlls(objdump, program):
    dump = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True)
    return [line.split(":", 1)[1].strip() for line in dump.stdout.splitlines()
            if line.strip().startswith("DLL Name:")]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[2])
    objdump, programs = sys.argv[1], sys.argv[2:]
    failed = False
    for program in programs:
        dlls = imported_dlls(objdump, program)
        foreign = [dll for dll in dlls if dll.lower() not in SYSTEM_DLLS]
        if not dlls:
            print(f"{program}: no import table read; is it a Windows program?")
            failed = True
        elif foreign:
            print(f"{program} needs DLLs that Windows does not bring: {', '.join(foreign)}")
            failed = True
        else:
            print(f"{program}: {', '.join(dlls)}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
