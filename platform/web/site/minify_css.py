#!/usr/bin/env python3
"""Writes the page's style sheet minified: without its comments and the white space that carries
no meaning, quoted strings kept as they are.

    minify_css.py IN.css OUT.css

Space is dropped only beside { } ; , > and after a colon, where CSS never needs it; everywhere
else (descendant selectors, "and" in a media query, calc() around + and -) a run of white space
becomes one space.
"""

import re
import sys

TOKENS = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|/\*.*?\*/|\s+|[^"\'/\s]+|/',
                    re.S)
TIGHT_AFTER = "{};,>:"
TIGHT_BEFORE = "{};,>"


def minify(css):
    out = []
    pending_space = False
    for token in TOKENS.findall(css):
        if token.startswith("/*"):
            pending_space = pending_space or bool(out)
            continue
        if token.isspace():
            pending_space = True
            continue
        if pending_space and out and out[-1][-1] not in TIGHT_AFTER \
                and token[0] not in TIGHT_BEFORE:
            out.append(" ")
        pending_space = False
        out.append(token)
    text = "".join(out).replace(";}", "}")
    return text + "\n"


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip())
    with open(argv[1], encoding="utf-8") as file:
        css = file.read()
    with open(argv[2], "w", encoding="utf-8", newline="\n") as file:
        file.write(minify(css))


if __name__ == "__main__":
    main(sys.argv)
