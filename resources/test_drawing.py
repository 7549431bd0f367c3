#!/usr/bin/env python3
"""Tests of the drawing kit on small made-up pictures, where a fault shows plainly."""

import pathlib
import sys
import unittest
import zlib

# Running from the source tree must leave no compiled files behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from drawing import palette, png  # noqa: E402
from drawing.render import Layer, disabled, render, rgb  # noqa: E402
from drawing.shapes import circle, polygon, rect  # noqa: E402

RED, BLUE = rgb("#d02020"), rgb("#2040c0")


def premultiplied(colour, coverage=1.0):
    a = colour[3] / 255 * coverage
    return tuple(c / 255 * a for c in colour[:3]) + (a,)


class Palette(unittest.TestCase):
    def test_solid_colours_stay_exact_and_edge_shades_stay_near(self):
        # A blue-rimmed red disc over a white tile, half off its edge: far more shades than
        # 16 entries hold, some of them translucent.
        white = rgb("#ffffff")
        layers = [Layer(rect(0, 0, 14, 14), white), Layer(circle(12, 11, 7), RED, BLUE, 1.5)]
        image = render(layers, units=20, size=20)
        self.assertGreater(len({palette.to_bytes(p) for line in image for p in line}), 16)
        entries, indices = palette.quantise(image, keep=[white, RED, BLUE])
        self.assertLessEqual(len(entries), 16)
        self.assertEqual(entries[indices[2][2]], white)
        self.assertEqual(entries[indices[11][12]], RED)
        self.assertEqual(entries[indices[19][0]], palette.TRANSPARENT)
        self.assertIn(BLUE, entries)

        def shown(colour):  # what the pixel adds over any background
            return [c * colour[3] / 255 for c in colour[:3]] + [colour[3]]

        errors = [
            max(abs(a - b) for a, b in zip(shown(palette.to_bytes(p)), shown(entries[i])))
            for line, row in zip(image, indices) for p, i in zip(line, row)
        ]
        self.assertLess(max(errors), 40)
        self.assertLess(sum(errors) / len(errors), 4)

    def test_translucent_entries_come_first(self):
        rows = [[premultiplied(RED), premultiplied(BLUE, 0.5), (0.0, 0.0, 0.0, 0.0)]]
        entries, _ = palette.quantise(rows)
        alphas = [c[3] for c in entries]
        self.assertEqual(alphas, sorted(alphas, key=lambda a: a == 255))


class Png(unittest.TestCase):
    def test_round_trip_keeps_every_index_at_each_bit_depth(self):
        # Widths that leave a partly filled last byte in every row.
        for colours, width in ((2, 11), (4, 5), (16, 7), (17, 3)):
            with self.subTest(colours=colours, width=width):
                entries = [(0, 0, 0, 0), (10, 20, 30, 128)]
                entries += [(i * 9, 255 - i * 9, i, 255) for i in range(colours - 2)]
                indices = [[(x * 3 + y) % colours for x in range(width)] for y in range(4)]
                decoded, rows, chunks = png.decode(png.encode(entries, indices))
                self.assertEqual((decoded, rows), (entries, indices))
                self.assertEqual(chunks, ["IHDR", "PLTE", "tRNS", "IDAT", "IEND"])

    def test_header_declares_the_smallest_bit_depth(self):
        data = png.encode([(0, 0, 0, 0)] + [(i, i, i, 255) for i in range(15)], [[0, 15]])
        self.assertEqual(data[24], 4)  # bit depth byte of IHDR
        self.assertEqual(data[25], 3)  # indexed colour

    def test_transparency_table_reaches_the_last_translucent_entry(self):
        entries = [(1, 2, 3, 255), (0, 0, 0, 0), (4, 5, 6, 255)]
        decoded, _, _ = png.decode(png.encode(entries, [[0, 1, 2]]))
        self.assertEqual(decoded, entries)

    def test_damaged_file_is_refused(self):
        data = bytearray(png.encode([(0, 0, 0, 0), RED], [[0, 1], [1, 0]]))
        data[-20] ^= 0xFF
        with self.assertRaises((ValueError, zlib.error)):
            png.decode(bytes(data))


class Render(unittest.TestCase):
    def test_edges_on_pixel_borders_are_crisp_and_others_shaded(self):
        # A square from 1 to 3 covers whole pixels; a circle's edge cuts through some.
        image = render([Layer(rect(1, 1, 3, 3), RED)], units=4, size=4)
        alphas = [[round(p[3], 3) for p in line] for line in image]
        self.assertEqual(alphas, [[0, 0, 0, 0], [0, 1, 1, 0], [0, 1, 1, 0], [0, 0, 0, 0]])
        disc = render([Layer(circle(4, 4, 2.5), RED)], units=8, size=8)
        self.assertTrue(any(0.1 < p[3] < 0.9 for line in disc for p in line))

    def test_same_geometry_at_twice_the_size_covers_the_same_area(self):
        triangle = [Layer(polygon([(1, 1), (8, 2), (3, 8)]), BLUE)]
        small = sum(p[3] for line in render(triangle, 9, 9) for p in line)
        large = sum(p[3] for line in render(triangle, 9, 18) for p in line) / 4
        self.assertAlmostEqual(small, large, delta=0.2)
        self.assertAlmostEqual(small, 23.5, delta=0.3)  # the triangle's area in design units

    def test_outline_lies_inside_the_edge(self):
        image = render([Layer(rect(0, 0, 6, 6), RED, BLUE, 1.0)], units=6, size=6)
        self.assertEqual(palette.to_bytes(image[0][3]), BLUE)
        self.assertEqual(palette.to_bytes(image[3][3]), RED)
        self.assertEqual(palette.to_bytes(image[1][1]), RED)

    def test_disabled_look_is_grey_over_a_shifted_white_copy(self):
        image = render([Layer(rect(1, 1, 3, 3), RED)], units=6, size=6)
        greyed = [[palette.to_bytes(p) for p in line] for line in disabled(image, units=6)]
        grey = greyed[1][1]
        self.assertEqual(grey[0], grey[1])
        self.assertEqual(grey[1], grey[2])
        self.assertEqual(greyed[2][2], grey)  # the shape stays on top of its emboss
        self.assertEqual(greyed[3][3], (255, 255, 255, 255))
        self.assertEqual(greyed[1][3][3], 0)  # nothing above or to the right of the shape
        self.assertEqual(greyed[0][0][3], 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
