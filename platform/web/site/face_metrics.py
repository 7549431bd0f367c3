#!/usr/bin/env python3
"""Writes the metrics of the faces that the page's style sheet serves, as JSON, for the build's
run of the page's side without a browser (prerender_window.js): for each @font-face rule its
family and weight, the face's units per em, ascent and descent, and the advance of each
character it holds.

    face_metrics.py STYLE.css SITE_DIR OUT.json

The ascent and descent are the horizontal header's, which the browsers take for a face that
does not ask for its typographic ones (as none of the served faces does), and which a canvas
gives as fontBoundingBoxAscent and fontBoundingBoxDescent.
"""

import json
import pathlib
import re
import sys

from fontTools.ttLib import TTFont

FACE_RULE = re.compile(r"@font-face\s*\{([^}]*)\}")
FAMILY = re.compile(r'font-family:\s*"([^"]+)"')
SOURCE = re.compile(r'src:\s*url\("([^"]+)"\)')
WEIGHT = re.compile(r"font-weight:\s*(normal|bold)")
USE_TYPO_METRICS = 1 << 7


def metrics(path):
    font = TTFont(path)
    if font["OS/2"].fsSelection & USE_TYPO_METRICS:
        sys.exit(f"{path} asks for its typographic metrics, which this script does not read")
    advances = font["hmtx"].metrics
    return {"unitsPerEm": font["head"].unitsPerEm, "ascent": font["hhea"].ascent,
            "descent": -font["hhea"].descent,
            "advances": {str(code): advances[glyph][0]
                         for code, glyph in sorted(font.getBestCmap().items())}}


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__.strip())
    style, site, target = pathlib.Path(argv[1]), pathlib.Path(argv[2]), pathlib.Path(argv[3])
    faces = []
    for rule in FACE_RULE.findall(style.read_text(encoding="utf-8")):
        family, source, weight = FAMILY.search(rule), SOURCE.search(rule), WEIGHT.search(rule)
        if not (family and source and weight):
            sys.exit(f"{style}: a @font-face rule without family, url or weight: {rule.strip()}")
        faces.append({"family": family[1], "bold": weight[1] == "bold",
                      **metrics(site / source[1])})
    target.write_text(json.dumps({"faces": faces}, sort_keys=True) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
