#!/usr/bin/env python3
"""Checks the committed images: that they are what draw_images.py draws today (a design changed
without redrawing shows here), and that each keeps the promises the program relies on."""

import pathlib
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
# Running from the source tree must leave no compiled files behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))

import draw_images  # noqa: E402
from drawing import png  # noqa: E402

# Design size of each image at 1x; the @2x twin has twice as many pixels each way.
SIZES = {"icons/MAINICON": 32, "glyphs/BBOK": 18, "glyphs/BBHELP": 18, "glyphs/BBCLOSE": 18}


def load(relative):
    palette, rows, chunks = png.decode((HERE / relative).read_bytes())
    return palette, rows, chunks


def colours(relative):
    palette, rows, _ = load(relative)
    return [[palette[i] for i in line] for line in rows]


def variants():
    for base in SIZES:
        kinds = [""] + (["-disabled"] if base.startswith("glyphs/") else [])
        for kind in kinds:
            yield base, kind


class CommittedImages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.drawn = dict(draw_images.images())

    def test_every_committed_image_is_what_the_script_draws(self):
        committed = {str(p.relative_to(HERE)) for p in HERE.glob("*/*.png")}
        self.assertEqual(committed, set(self.drawn), "run draw_images.py and commit its images")
        for relative, data in self.drawn.items():
            with self.subTest(relative):
                self.assertEqual((HERE / relative).read_bytes(), data,
                                 "out of date: run draw_images.py and commit its images")

    def test_images_are_small_indexed_pngs_with_a_transparent_background(self):
        for base, kind in variants():
            for suffix, scale in (("", 1), ("@2x", 2)):
                relative = f"{base}{kind}{suffix}.png"
                with self.subTest(relative):
                    palette, rows, chunks = load(relative)
                    size = SIZES[base] * scale
                    self.assertEqual((len(rows), len(rows[0])), (size, size))
                    self.assertLessEqual(len(palette), 16)
                    self.assertIn("tRNS", chunks)
                    self.assertFalse({"tIME", "tEXt", "zTXt", "iTXt"} & set(chunks),
                                     "time stamps or text would make every run differ")
                    corners = [rows[0][0], rows[0][-1], rows[-1][0], rows[-1][-1]]
                    self.assertEqual({palette[i][3] for i in corners}, {0})

    def test_double_size_twin_shows_the_same_picture_with_finer_edges(self):
        for base, kind in variants():
            with self.subTest(base + kind):
                small = colours(f"{base}{kind}.png")
                large = colours(f"{base}{kind}@2x.png")
                blocks = [[[large[2 * y + dy][2 * x + dx] for dy in (0, 1) for dx in (0, 1)]
                           for x in range(len(small))] for y in range(len(small))]
                differences = []
                for y, line in enumerate(blocks):
                    for x, block in enumerate(line):
                        mean = [sum(p[k] * p[3] for p in block) / 4 / 255 for k in range(3)]
                        mean.append(sum(p[3] for p in block) / 4)
                        pixel = small[y][x]
                        seen = [pixel[k] * pixel[3] / 255 for k in range(3)] + [pixel[3]]
                        differences.append(max(abs(a - b) for a, b in zip(mean, seen)))
                # Edges land on different pixels at the two sizes, so single pixels may differ
                # a lot; on average the pictures must agree closely.
                self.assertLess(sum(differences) / len(differences), 12)
                uniform = sum(len({tuple(p) for p in b}) == 1 for line in blocks for b in line)
                self.assertLess(uniform, len(small) ** 2, "the twin is a blocky enlargement")

    def test_disabled_twins_are_grey_with_a_white_emboss(self):
        for base, kind in variants():
            if kind != "-disabled":
                continue
            for suffix in ("", "@2x"):
                relative = f"{base}-disabled{suffix}.png"
                with self.subTest(relative):
                    palette, rows, _ = load(relative)
                    used = {palette[i] for line in rows for i in line if palette[i][3] > 0}
                    self.assertTrue(all(r == g == b for r, g, b, _ in used), used)
                    self.assertIn((255, 255, 255, 255), used)
                    darkest = min(r for r, _, _, a in used if a == 255)
                    # A button face is near 0xF0: the darker greys must keep the shape readable.
                    self.assertLessEqual(darkest, 0xA0)

if __name__ == "__main__":
    unittest.main(verbosity=2)
