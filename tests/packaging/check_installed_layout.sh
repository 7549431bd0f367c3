#!/usr/bin/env bash
# Checks what install_to_stage.sh laid out: every file inside the prefix, each expected file
# of the right kind, and the desktop entry, icons, metainfo and executable naming each other
# consistently (the validators check each file alone, not whether they fit together), and the
# English and the German manual page.
# Usage: check_installed_layout.sh STAGE_DIR PREFIX BINDIR VERSION RELEASE_DATE
set -uo pipefail
stage=$1 prefix=$2 bindir=$3 version=$4 release_date=$5
root=$stage$prefix
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

while IFS='|' read -r path kind _; do
    [[ -z $path || $path == '#'* ]] && continue
    path=${path/#BINDIR\//$bindir/}
    if [[ ! -f $root/$path ]]; then
        fail "$prefix/$path is not installed"
        continue
    fi
    description=$(file -b "$root/$path")
    [[ $description =~ $kind ]] || fail "$prefix/$path is '$description', expected /$kind/"
done <"$(dirname "$0")/expected_files.txt"

[[ -x $root/$bindir/Knobelwix ]] || fail "$prefix/$bindir/Knobelwix is not executable"

# Nothing may land outside DESTDIR/prefix (an absolute DESTINATION would put it there).
while IFS= read -r stray; do
    fail "installed outside the prefix: ${stray#"$stage"}"
done < <(find "$stage" -mindepth 1 \( -type f -o -type l \) -not -path "$root/*")

# Only the program is executable, and nothing installed (links aside, which have no mode of
# their own) is writable by group or others, whatever the umask of the one who installs.
while IFS= read -r path; do
    fail "executable data file: ${path#"$stage"}"
done < <(find "$root" -type f -perm /111 -not -path "$root/$bindir/*")
while IFS= read -r path; do
    fail "writable by group or others: ${path#"$stage"}"
done < <(find "$stage" -mindepth 1 -not -type l -perm /022)

# Value of KEY in the [Desktop Entry] group.
desktop_value() {
    sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$root/share/applications/Knobelwix.desktop"
}
# Text of every element NAME (with the given attribute text, if any) in the metainfo.
metainfo_values() {
    sed -n "s|.*<$1[^>]*>\([^<]*\)</${1%% *}>.*|\1|p" \
        "$root/share/metainfo/org.example.knobelwix.metainfo.xml"
}

if [[ -f $root/share/applications/Knobelwix.desktop ]]; then
    # A taskbar groups the window under the entry by its class, and the window's class is
    # "Knobelwix"; the entry's file name is the Wayland app id and must match it too.
    [[ $(desktop_value StartupWMClass) == Knobelwix ]] ||
        fail "StartupWMClass is '$(desktop_value StartupWMClass)', the window's class is Knobelwix"
    [[ $(desktop_value Name) == Knobelwix ]] || fail "Name is '$(desktop_value Name)'"
    [[ $(desktop_value Terminal) == false ]] || fail "Terminal is '$(desktop_value Terminal)'"
    [[ -n $(desktop_value Comment) ]] || fail "the entry has no Comment"

    # Exec names the installed program by its file name (the prefix may not be on a fixed
    # path, and a build-tree path would break once installed).
    exec_line=$(desktop_value Exec)
    [[ $exec_line == Knobelwix || $exec_line == "$prefix/$bindir/Knobelwix" ]] ||
        fail "Exec is '$exec_line', not the installed Knobelwix"

    icon=$(desktop_value Icon)
    for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
        [[ -f $root/share/icons/hicolor/$size/apps/$icon.png ]] ||
            fail "Icon=$icon has no $size image in the hicolor theme"
    done
fi

if [[ -f $root/share/metainfo/org.example.knobelwix.metainfo.xml ]]; then
    launchable=$(metainfo_values 'launchable type="desktop-id"')
    [[ $launchable == Knobelwix.desktop ]] ||
        fail "the metainfo launches '$launchable', the entry installed is Knobelwix.desktop"
    component_id=$(metainfo_values id | head -n 1)
    [[ $component_id == org.example.knobelwix ]] ||
        fail "the metainfo's id '$component_id' does not match its file name"
    [[ $(metainfo_values binary) == Knobelwix ]] ||
        fail "the metainfo provides binary '$(metainfo_values binary)'"
    # A summary and a description in the default language, which software centres show in any
    # other, and the same in German, marked as such.
    python3 - "$root/share/metainfo/org.example.knobelwix.metainfo.xml" <<'PYTHON' ||
import sys
import xml.etree.ElementTree as ElementTree
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
component = ElementTree.parse(sys.argv[1]).getroot()
for path in ("summary", "description/p", "releases/release/description/p"):
    languages = [element.get(LANG) for element in component.findall(path)]
    if None not in languages or "de" not in languages or set(languages) - {None, "de"}:
        sys.exit(f"the metainfo's {path} is in the languages {languages}")
PYTHON
        fail "the metainfo lacks a default-language or a German text"
    grep -qF "<release version=\"$version\" date=\"$release_date\"" \
        "$root/share/metainfo/org.example.knobelwix.metainfo.xml" ||
        fail "the metainfo lacks the release $version of $release_date"
fi

# The desktop entry and the metainfo speak the same default language, English, with German as
# their translation: the entry's comment is the metainfo's summary and its keywords are the
# metainfo's, in either language.
entry=$root/share/applications/Knobelwix.desktop
metainfo=$root/share/metainfo/org.example.knobelwix.metainfo.xml
if [[ -f $entry && -f $metainfo ]]; then
    python3 - "$entry" "$metainfo" <<'PYTHON' || fail "the desktop entry and the metainfo differ"
import configparser
import sys
import xml.etree.ElementTree as ElementTree
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
parser = configparser.RawConfigParser(delimiters=("=",))
parser.optionxform = str
parser.read(sys.argv[1], encoding="utf-8")
entry = parser["Desktop Entry"]
component = ElementTree.parse(sys.argv[2]).getroot()
problems = []
translated = sorted({key[key.index("[") + 1:-1] for key in entry if "[" in key})
if translated != ["de"]:
    problems.append(f"the entry is translated into {translated}, not German alone")
for key in ("GenericName", "Comment", "Keywords"):
    if key not in entry or f"{key}[de]" not in entry:
        problems.append(f"the entry lacks {key} or its German {key}[de]")
for language, suffix in ((None, ""), ("de", "[de]")):
    summaries = [e.text for e in component.findall("summary") if e.get(LANG) == language]
    if [entry.get(f"Comment{suffix}")] != summaries:
        problems.append(f"Comment{suffix} is {entry.get(f'Comment{suffix}')!r}, the metainfo's "
                        f"summary {summaries}")
    keywords = [e.text for e in component.findall("keywords/keyword") if e.get(LANG) == language]
    listed = [k for k in entry.get(f"Keywords{suffix}", "").split(";") if k]
    if listed != keywords:
        problems.append(f"Keywords{suffix} are {listed}, the metainfo's {keywords}")
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
PYTHON
fi

# The English page in section 6 and the German one where man finds its translations, for this
# version, both naming the same environment variables.
man_variables() {
    sed -n "/^\.SH $2\$/,/^\.SH /s/^\.B \([A-Z_][A-Z_]*\)\$/\1/p" "$1" | sort
}
for page in "man6|Games|ENVIRONMENT" "de/man6|Spiele|UMGEBUNG"; do
    IFS='|' read -r folder heading environment <<<"$page"
    file=$root/share/man/$folder/Knobelwix.6
    [[ -f $file ]] || continue
    grep -qxF ".TH KNOBELWIX 6 \"$release_date\" \"Knobelwix $version\" \"$heading\"" "$file" ||
        fail "$folder/Knobelwix.6 is not the section 6 page of Knobelwix $version of $release_date"
    [[ -n $(man_variables "$file" "$environment") ]] ||
        fail "$folder/Knobelwix.6 names no environment variable under $environment"
done
english=$root/share/man/man6/Knobelwix.6 german=$root/share/man/de/man6/Knobelwix.6
if [[ -f $english && -f $german ]] &&
    [[ $(man_variables "$english" ENVIRONMENT) != "$(man_variables "$german" UMGEBUNG)" ]]; then
    fail "the English and the German manual page name different environment variables:" \
        $(man_variables "$english" ENVIRONMENT) / $(man_variables "$german" UMGEBUNG)
fi

if ((failures > 0)); then
    echo "$failures problem(s) in the installed layout under $root"
    exit 1
fi
echo "layout under $root is complete"
