"""Reads the table of the bitmap button kinds, platform/BitBtnKinds.def, for the build's Python
tools: the layout compiler takes the kinds' names from it and the image build the names of the
glyphs and their greyed twins. Python's standard library only."""

import pathlib
import re
from collections import namedtuple

TABLE = pathlib.Path(__file__).resolve().parent.parent / "BitBtnKinds.def"

Kind = namedtuple("Kind", "name caption glyph disabled_glyph is_default")

_STRING = r'"((?:[^"\\]|\\[0-7]{1,3}|\\.)*)"'
_ENTRY = re.compile(rf"KNOBELWIX_BITBTN_KIND\((\w+), {_STRING}, {_STRING}, {_STRING}, "
                    r"(true|false)\)\s*\Z")


def _bytes_of(literal):
    """The Windows-1252 text of a C string literal's body (octal escapes and \\\\ or \\")."""
    return re.sub(r"\\([0-7]{1,3}|.)",
                  lambda m: chr(int(m[1], 8)) if m[1][0] in "01234567" else m[1],
                  literal).encode("latin-1").decode("cp1252")


def read(path=TABLE):
    """The kinds in the table's order; a line of another shape stops the build."""
    kinds = []
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="ascii").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("//"):
            continue
        entry = _ENTRY.match(line.strip())
        if not entry:
            raise SystemExit(f"{path}:{number}: error: not an entry of the button kinds: {line}")
        name, caption, glyph, disabled, is_default = entry.groups()
        kinds.append(Kind(name, _bytes_of(caption), glyph, disabled, is_default == "true"))
    return kinds


def glyphs(path=TABLE):
    """The glyph names, each with its greyed twin's: [(glyph, twin)]."""
    return [(k.glyph, k.disabled_glyph) for k in read(path) if k.glyph]
