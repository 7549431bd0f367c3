#!/usr/bin/env python3
"""Writes the page's web fonts: the faces that the Linux build lays the windows out in, cut down
to the characters of Windows-1252 (the only ones the program's texts and its count field can
hold) and packed as WOFF2.

    subset_fonts.py OUT_DIR SOURCE.ttf=NAME.woff2=FAMILY ...

Each subset is renamed to FAMILY: the licence of Liberation reserves its name (and Arimo's) for
the fonts as released, and a subset is a modified font. The copyright and licence entries of the
name table stay.
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Every character of Windows-1252: ASCII, the 27 characters of 0x80 to 0x9F, and Latin-1's upper
# half; the no-break space and soft hyphen among them.
CP1252 = sorted({ord(bytes([b]).decode("cp1252")) for b in range(0x20, 0x100)
                 if b not in (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D)})

# Name table entries that name the font; the rest (copyright, trademark, licence) stays.
FAMILY, SUBFAMILY, UNIQUE, FULL, POSTSCRIPT, TYPO_FAMILY, TYPO_SUBFAMILY = 1, 2, 3, 4, 6, 16, 17


def rename(font, family):
    style = "Bold" if font["OS/2"].usWeightClass >= 600 else "Regular"
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (TYPO_FAMILY, TYPO_SUBFAMILY):
            names.removeNames(nameID=record.nameID)
    postscript = family.replace(" ", "") + "-" + style
    for name_id, value in ((FAMILY, family), (SUBFAMILY, style), (UNIQUE, postscript),
                           (FULL, f"{family} {style}"), (POSTSCRIPT, postscript)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)


def write(source, target, family):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.name_languages = [0x409, 0]
    options.notdef_outline = True
    options.hinting = False
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CP1252)
    subsetter.subset(font)
    rename(font, family)
    font.flavor = "woff2"
    font.save(target)


def main(argv):
    out_dir = pathlib.Path(argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    for face in argv[2:]:
        source, name, family = face.split("=")
        write(source, out_dir / name, family)


if __name__ == "__main__":
    main(sys.argv)
