#!/usr/bin/env python3
"""Checks that sources see nothing beyond the project's own interface and the standard library.

usage: check_toolkit_free.py [--launcher WORD ...] --compiler CXX [--flag F ...] [--folder DIR ...] [--generated DIR]
                             SOURCE...

The program's module and its entry are written against the platform interface alone, whatever
backend the build has. The compiler lists each source's headers (-M, with the flags of its
target); every header must be one of
  - the project's interface: a header straight inside one of the --folder folders (a backend's
    subfolder of platform/ is not among them), or anywhere below --generated (the compiled
    layouts);
  - the standard library's: one that a translation unit including every standard header of the
    language pulls in with the same compiler and flags.
Whatever else a source reaches, a toolkit's header or a backend's, fails the build with the
header's name and the chain's source. Nothing here names a toolkit: the standard library is the
only yardstick, so the check holds on every backend's compiler alike.
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile

# The standard headers of C++20 that a one-thread build of every supported compiler has; the
# thread support headers are left out, as libc++ without threads refuses them.
STANDARD_HEADERS = """
algorithm any array atomic bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath codecvt compare complex concepts csetjmp csignal cstdarg cstddef cstdint
cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception filesystem format forward_list
fstream functional initializer_list iomanip ios iosfwd iostream istream iterator limits list
locale map memory memory_resource new numbers numeric optional ostream queue random ranges ratio
regex scoped_allocator set source_location span sstream stack stdexcept streambuf string
string_view system_error tuple type_traits typeindex typeinfo unordered_map unordered_set utility
valarray variant vector version
""".split()


def headers_of(compiler, flags, source):
    """The real paths of every file the compiler reads for source, source itself left out."""
    done = subprocess.run([*compiler, *flags, "-M", source], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"the compiler could not list the headers of {source}:\n{done.stderr}")
    rule = done.stdout.replace("\\\n", " ")
    names = shlex.split(rule.split(":", 1)[1], posix=True)
    return {os.path.realpath(name) for name in names} - {os.path.realpath(source)}


def standard_library(compiler, flags):
    with tempfile.TemporaryDirectory() as folder:
        reference = os.path.join(folder, "standard_library.cpp")
        with open(reference, "w", encoding="ascii") as out:
            for header in STANDARD_HEADERS:
                out.write(f"#if __has_include(<{header}>)\n#include <{header}>\n#endif\n")
        return headers_of(compiler, flags, reference)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", action="append", default=[],
                        help="a word of the command the compiler runs under")
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--flag", action="append", default=[])
    parser.add_argument("--folder", action="append", default=[])
    parser.add_argument("--generated")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    compiler = [*args.launcher, args.compiler]
    # Flags arrive as CMake lists may give them: empty entries and options without their -I/-D.
    flags = [flag for flag in args.flag if flag]

    folders = {os.path.realpath(folder) for folder in args.folder}
    generated = os.path.realpath(args.generated) + os.sep if args.generated else None
    allowed_system = standard_library(compiler, flags)

    def allowed(header):
        if os.path.dirname(header) in folders:
            return True
        if generated and header.startswith(generated):
            return True
        return header in allowed_system

    failures = []
    for source in args.sources:
        for header in sorted(headers_of(compiler, flags, source)):
            if not allowed(header):
                failures.append(f"{source}: reaches {header}, which is neither the platform "
                                "interface's nor the standard library's")
    if failures:
        sys.exit("code that must see no toolkit sees one:\n  " + "\n  ".join(failures))


if __name__ == "__main__":
    main()
