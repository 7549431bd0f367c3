#!/usr/bin/env python3
"""The site's style sheet minifier keeps every rule's meaning: each case is a piece of CSS, what
the minifier must make of it, and what that shows."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "platform", "web", "site"))

from minify_css import minify  # noqa: E402

CASES = [
    ("/* a comment */\na {\n  color: #000;\n}\n", "a{color:#000}",
     "comments, and space beside braces, colons and semicolons, go"),
    (".kw-inactive .kw-caption-bar { color: red }", ".kw-inactive .kw-caption-bar{color:red}",
     "a descendant selector keeps its space"),
    ("a/**/b { x: y }", "a b{x:y}", "a comment between two words still parts them"),
    ('body { font: 11px "MS Sans Serif" , sans-serif; }',
     'body{font:11px "MS Sans Serif",sans-serif}', "a quoted family keeps its spaces"),
    ('a::before { content: "  /* not a comment */ ; " }',
     'a::before{content:"  /* not a comment */ ; "}', "a string is kept byte for byte"),
    ("@media (forced-colors: active) and (prefers-reduced-motion: reduce) { a { b: c } }",
     "@media (forced-colors:active) and (prefers-reduced-motion:reduce){a{b:c}}",
     "a media query keeps the spaces around and"),
    ("a { width: calc(100% - 2px + 1em); }", "a{width:calc(100% - 2px + 1em)}",
     "calc() keeps the spaces it needs around + and -"),
    ("ul > li ,\n ol { margin : 0 !important ; }", "ul>li,ol{margin :0 !important}",
     "child and list selectors close up; a space before a colon stays"),
    (".a :focus { x: y }", ".a :focus{x:y}", "a space before a pseudo-class is a descendant"),
]


class MinifyCss(unittest.TestCase):
    def test_cases(self):
        for css, expected, why in CASES:
            with self.subTest(why):
                self.assertEqual(minify(css), expected + "\n")


if __name__ == "__main__":
    unittest.main()
