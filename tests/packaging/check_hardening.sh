#!/usr/bin/env bash
# Runs hardening-check on an executable and fails on any protection it reports missing, with
# two reports that hardening-check cannot settle on the finished binary; for these the build's
# compile commands must all carry the flag instead:
#  - "Fortify Source functions: no, only unprotected functions found" when the code calls no
#    function whose buffer size the compiler knows (hardening-check's manual calls this a false
#    alarm): every file must be compiled with _FORTIFY_SOURCE.
#  - "Control flow integrity: no" when the system's C start-up files carry no IBT and SHSTK
#    marks (Debian 12's do not), so that the linker can mark no program at all: every file must
#    be compiled with -fcf-protection.
# Usage: check_hardening.sh EXECUTABLE COMPILE_COMMANDS_JSON
set -uo pipefail
executable=$1 compile_commands=$2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

report=$(hardening-check "$executable" 2>&1)
echo "$report"
# A report that lacks these lines is not a report (an unreadable file, a changed tool).
for name in "Position Independent Executable" "Stack protected" "Read-only relocations" \
    "Immediate binding"; do
    grep -q "^ $name: " <<<"$report" || fail "hardening-check does not report $name"
done

start_files_marked() {
    local object
    for object in Scrt1.o crti.o crtn.o; do
        readelf --notes "$(g++ -print-file-name="$object")" 2>/dev/null |
            grep -q 'x86 feature: IBT, SHSTK' || return 1
    done
}

# Fails unless every compile command of the build has the flag (a regular expression).
every_file_compiled_with() {
    local without
    without=$(python3 -c '
import json, re, sys
print(" ".join(entry["file"] for entry in json.load(open(sys.argv[1]))
               if not re.search(r"(^|\s)" + sys.argv[2] + r"(\s|$)",
                                entry.get("command") or " ".join(entry["arguments"]))))
' "$compile_commands" "$1")
    [[ -z $without ]] && return 0
    fail "compiled without $1: $without"
    return 1
}

while IFS= read -r line; do
    case $line in
    *"Fortify Source functions: no, only unprotected functions found"*)
        every_file_compiled_with "-D_FORTIFY_SOURCE=[23]" &&
            echo "note: no call had a buffer size to check; every file defines _FORTIFY_SOURCE"
        ;;
    *"Control flow integrity: no"*)
        if start_files_marked; then
            fail "the start-up files carry IBT and SHSTK marks, but the program does not"
        else
            every_file_compiled_with "-fcf-protection(=full)?" &&
                echo "note: the system's C start-up files carry no IBT and SHSTK marks;" \
                     "every file is compiled with -fcf-protection"
        fi
        ;;
    *": no"*) fail "${line# }" ;;
    esac
done <<<"$report"

((failures == 0)) && echo "$executable is hardened"
((failures == 0))
