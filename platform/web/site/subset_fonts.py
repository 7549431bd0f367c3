#!/usr/bin/env python3
"""Writes the page's web fonts: the faces that the Linux build lays the windows out in, cut down
to the characters of Windows-1252 (the only ones the program's texts and its count field can
hold) and packed as WOFF2.

    subset_fonts.py OUT_DIR [--layout FORM.ui ...] SOURCE.ttf=NAME.woff2=FAMILY[=ONLY] ...

A face given ONLY, a family of the layouts, is cut further, to the characters of the texts that
the layouts set in that family (their captions, titles and texts, which the program never
changes): the heading's face shows one line, and a first visit loads it before the window can
paint.

Each subset is renamed to FAMILY: the licence of Liberation reserves its name (and Arimo's) for
the fonts as released, and a subset is a modified font. The copyright and licence entries of the
name table stay.
"""

import pathlib
import sys
import xml.etree.ElementTree as ElementTree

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


TEXT_PROPERTIES = ("text", "title", "windowTitle")

# The letters from which FreeType's auto-hinter, which draws a face without hinting instructions,
# takes the heights and stem widths of Latin text: a cut face without them is drawn differently.
AUTOHINT_LATIN = "THEZOCQS" "HEZLOCUS" "fijkdbh" "xzroesc" "pqgjy"


def texts_in_family(layouts, family):
    """The characters of every text that a widget of the layouts shows in family, its own or
    the one it inherits from the widget around it."""
    found = set()

    def walk(widget, inherited):
        own = widget.find("./property[@name='font']/font/family")
        shown_in = own.text if own is not None else inherited
        for name in TEXT_PROPERTIES:
            text = widget.find(f"./property[@name='{name}']/string")
            if shown_in == family and text is not None and text.text:
                found.update(ord(c) for c in text.text)
        for child in widget.findall("./widget"):
            walk(child, shown_in)

    for layout in layouts:
        for widget in ElementTree.parse(layout).getroot().findall("./widget"):
            walk(widget, None)
    return sorted(found)


def write(source, target, family, unicodes=CP1252):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.name_languages = [0x409, 0]
    options.notdef_outline = True
    options.hinting = False
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    rename(font, family)
    font.flavor = "woff2"
    font.save(target)


def main(argv):
    out_dir = pathlib.Path(argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    layouts, faces = [], []
    arguments = iter(argv[2:])
    for argument in arguments:
        if argument == "--layout":
            layouts.append(next(arguments))
        else:
            faces.append(argument)
    for face in faces:
        source, name, family, *only = face.split("=")
        if only:
            unicodes = texts_in_family(layouts, only[0])
            if not unicodes:
                sys.exit(f"{name}: no text of the layouts is set in {only[0]}")
            unicodes = set(unicodes) | {ord(c) for c in AUTOHINT_LATIN}
            write(source, out_dir / name, family, sorted(c for c in unicodes if c in CP1252))
        else:
            write(source, out_dir / name, family)


if __name__ == "__main__":
    main(sys.argv)
