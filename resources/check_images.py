#!/usr/bin/env python3
"""Checks the images derived from the art: each keeps the promises the program and the desktop
rely on, and a build's images are what the art gives today.

    check_images.py [BUILT_IMAGES_DIR]
"""

import io
import pathlib
import struct
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
# Running from the source tree must leave no compiled files behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))

from PIL import Image  # noqa: E402

import art  # noqa: E402
import draw_images  # noqa: E402

BUILT = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None
# Design size of each image at 1x; the @2x twin has twice as many pixels each way.
SIZES = {"icons/MAINICON": 32, "glyphs/BBOK": 18, "glyphs/BBHELP": 18, "glyphs/BBCLOSE": 18}
FILES = {form: draw_images.files(form) for form in ("png", "launcher", "windows")}


def opened(form, name):
    return Image.open(io.BytesIO(FILES[form][name]))


def premultiplied(image):
    """Each pixel as what it adds over any background: r, g, b times alpha, and alpha."""
    return [(r * a / 255, g * a / 255, b * a / 255, a)
            for r, g, b, a in image.convert("RGBA").getdata()]


def mean_difference(one, other):
    pairs = zip(premultiplied(one), premultiplied(other))
    differences = [max(abs(a - b) for a, b in zip(p, q)) for p, q in pairs]
    return sum(differences) / len(differences)


def variants():
    for base in SIZES:
        for kind in [""] + (["DISABLED"] if base.startswith("glyphs/") else []):
            yield base, kind


def shown_colours(image):
    """The colours of the pixels that show."""
    return {c for _, c in image.convert("RGBA").getcolors() if c[3] > 0}


class ProgramImages(unittest.TestCase):
    def test_build_holds_what_the_art_gives(self):
        if BUILT is None:
            self.skipTest("no build folder given")
        for form, files in FILES.items():
            built = [name for name in files if (BUILT / name).exists()]
            if form != "windows":  # drawn only by a Windows build
                self.assertEqual(built, list(files), form)
            for name in built:
                with self.subTest(name):
                    self.assertEqual((BUILT / name).read_bytes(), files[name],
                                     "the build's image differs from a fresh drawing")

    def test_sixteen_colours_with_a_transparent_background_close_to_the_art(self):
        for base, kind in variants():
            for suffix, scale in (("", 1), ("@2x", 2)):
                name = f"{base}{kind}{suffix}.png"
                with self.subTest(name):
                    image = opened("png", name)
                    size = SIZES[base] * scale
                    self.assertEqual((image.mode, image.size), ("P", (size, size)))
                    self.assertLessEqual(len(image.getcolors()), 16)
                    self.assertFalse({"tIME", "tEXt", "zTXt", "iTXt"} & set(image.info),
                                     "time stamps or text would make every build differ")
                    corners = [(0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)]
                    rgba = image.convert("RGBA")
                    self.assertEqual({rgba.getpixel(p)[3] for p in corners}, {0})
                    if not kind:
                        design = art.ICON if base == "icons/MAINICON" else art.GLYPHS[base[7:]]
                        painted = art.paint(design, size)
                        self.assertLess(mean_difference(image, painted), 4)

    def test_double_size_twin_shows_the_same_picture_with_finer_edges(self):
        for base, kind in variants():
            with self.subTest(base + kind):
                small = opened("png", f"{base}{kind}.png").convert("RGBA")
                large = opened("png", f"{base}{kind}@2x.png").convert("RGBA")
                # Edges land on different pixels at the two sizes, so single pixels may differ
                # a lot; on average the pictures must agree closely.
                shrunk = large.resize(small.size, Image.Resampling.BOX)
                self.assertLess(mean_difference(small, shrunk), 12)
                blocky = large.resize(small.size, Image.Resampling.NEAREST).resize(large.size)
                self.assertNotEqual(blocky.tobytes(), large.tobytes(),
                                    "the twin is a blocky enlargement")

    def test_disabled_twins_are_grey_with_a_white_emboss(self):
        for base, kind in variants():
            if kind != "DISABLED":
                continue
            for suffix in ("", "@2x"):
                name = f"{base}DISABLED{suffix}.png"
                with self.subTest(name):
                    used = shown_colours(opened("png", name))
                    self.assertTrue(all(r == g == b for r, g, b, _ in used), used)
                    self.assertIn((255, 255, 255, 255), used)
                    darkest = min(r for r, _, _, a in used if a == 255)
                    # A button face is near 0xF0: the darker greys must keep the shape readable.
                    self.assertLessEqual(darkest, 0xA0)
                    normal = opened("png", f"{base}{suffix}.png").convert("RGBA")
                    greyed = opened("png", name).convert("RGBA")
                    shown = [a > 128 for a in normal.getchannel("A").getdata()]
                    still = [a > 64 for a in greyed.getchannel("A").getdata()]
                    self.assertTrue(all(s for n, s in zip(shown, still) if n),
                                    "the greyed twin lost part of the shape")


class LauncherIcons(unittest.TestCase):
    def test_every_size_is_the_programs_icon(self):
        icon = opened("png", "icons/MAINICON.png").convert("RGBA")
        icon_16 = icon.resize((16, 16), Image.Resampling.BOX)
        largest = opened("launcher", "hicolor/256x256/apps/Knobelwix.png").convert("RGBA")
        for size in draw_images.LAUNCHER_SIZES:
            with self.subTest(size):
                image = opened("launcher", f"hicolor/{size}x{size}/apps/Knobelwix.png")
                self.assertEqual((image.format, image.mode, image.size),
                                 ("PNG", "RGBA", (size, size)))
                # Each size looks like the largest one shrunk to it.
                self.assertLess(mean_difference(largest.resize((size, size), Image.Resampling.BOX),
                                                image.convert("RGBA")), 4)
                if size % 16 == 0:
                    # Shrunk by a whole factor to 16 pixels, it is the window's icon.
                    shrunk = image.resize((16, 16), Image.Resampling.BOX)
                    self.assertLess(mean_difference(icon_16, shrunk), 8)


class WindowsResources(unittest.TestCase):
    def test_icon_holds_16_colours_at_32_then_the_small_and_the_shells_sizes(self):
        data = FILES["windows"]["windows/MAINICON.ico"]
        reserved, kind, count = struct.unpack_from("<HHH", data)
        self.assertEqual((reserved, kind), (0, 1))
        entries = [struct.unpack_from("<BBBBHHII", data, 6 + 16 * i) for i in range(count)]
        sizes = [(e[0] or 256, e[5]) for e in entries]
        self.assertEqual(sizes, [(32, 4), (16, 32), (24, 32), (48, 32), (256, 32)])
        first = data[entries[0][7]:]
        self.assertEqual(struct.unpack_from("<IiiHH", first), (40, 32, 64, 1, 4))
        # Bitmaps up to 32 pixels, which Windows draws without a decoder; PNG from 48.
        self.assertEqual([data[e[7]:].startswith(b"\x89PNG") for e in entries],
                         [False, False, False, True, True])

        icon = opened("windows", "windows/MAINICON.ico")
        program = opened("png", "icons/MAINICON.png").convert("RGBA")
        program_16 = program.resize((16, 16), Image.Resampling.BOX)
        for size in (16, 24, 32, 48, 256):
            with self.subTest(size):
                image = icon.ico.getimage((size, size)).convert("RGBA")
                if size == 24:  # no whole factor from 16: drawn from the art at its size
                    self.assertLess(mean_difference(art.paint(art.ICON, 24), image), 1)
                    continue
                self.assertEqual(image.size, (size, size))
                self.assertEqual(image.getpixel((0, 0))[3], 0, "the corner shows")
                # The 16-colour image stipples what is partly transparent, which a shrinking
                # by a whole factor evens out.
                shrunk = image.resize((16, 16), Image.Resampling.BOX)
                self.assertLess(mean_difference(program_16, shrunk), 8)

    def test_glyph_bitmaps_are_16_colours_on_the_button_face(self):
        for name in art.GLYPHS:
            for twin in ("", "DISABLED"):
                with self.subTest(name + twin):
                    data = FILES["windows"][f"windows/{name}{twin}.bmp"]
                    self.assertEqual(struct.unpack_from("<IiiHH", data, 14), (40, 18, 18, 1, 4))
                    image = Image.open(io.BytesIO(data)).convert("RGB")
                    # The bottom-left pixel gives the colour that shows the button through.
                    self.assertEqual(image.getpixel((0, 17)), draw_images.BUTTON_FACE)
                    face = Image.new("RGBA", (18, 18), draw_images.BUTTON_FACE + (255,))
                    glyph = opened("png", f"glyphs/{name}{twin}.png")
                    expected = Image.alpha_composite(face, glyph.convert("RGBA"))
                    self.assertLess(mean_difference(image, expected), 1)
                    if twin:
                        self.assertTrue(all(r == g == b for r, g, b, _ in shown_colours(image)))


class Painter(unittest.TestCase):
    """The drawing on small made-up pictures, where a fault shows plainly."""

    RED, BLUE = art.rgb("#d02020"), art.rgb("#2040c0")

    def alphas(self, image):
        return [image.getpixel((x, y))[3] for y in range(image.height) for x in range(image.width)]

    def test_edges_on_pixel_borders_are_crisp_and_others_shaded(self):
        square = art.paint(art.Design(4, (art.Layer(art.RoundedRect(1, 1, 3, 3), self.RED),)), 4)
        self.assertEqual(self.alphas(square), [0] * 4 + [0, 255, 255, 0] * 2 + [0] * 4)
        disc = art.paint(art.Design(8, (art.Layer(art.Circle(4, 4, 2.5), self.RED),)), 8)
        self.assertTrue(any(25 < a < 230 for a in self.alphas(disc)))

    def test_same_geometry_at_twice_the_size_covers_the_same_area(self):
        triangle = art.Design(9, (art.Layer(art.Polygon(((1, 1), (8, 2), (3, 8))), self.BLUE),))
        small = sum(self.alphas(art.paint(triangle, 9))) / 255
        large = sum(self.alphas(art.paint(triangle, 18))) / 255 / 4
        self.assertAlmostEqual(small, large, delta=0.2)
        self.assertAlmostEqual(small, 23.5, delta=0.3)  # the triangle's area in design units

    def test_outline_lies_inside_the_edge(self):
        for shape in (art.RoundedRect(0, 0, 6, 6), art.Polygon(((0, 0), (6, 0), (6, 6), (0, 6)))):
            with self.subTest(shape):
                image = art.paint(art.Design(6, (art.Layer(shape, self.RED, self.BLUE, 1.0),)), 6)
                self.assertEqual(image.getpixel((3, 0)), self.BLUE)
                self.assertEqual(image.getpixel((3, 3)), self.RED)
                self.assertEqual(image.getpixel((1, 1)), self.RED)

    def test_disabled_look_is_grey_over_a_shifted_white_copy(self):
        image = art.paint(art.Design(6, (art.Layer(art.RoundedRect(1, 1, 3, 3), self.RED),)), 6)
        greyed = draw_images.greyed(image, units=6)
        grey = greyed.getpixel((1, 1))
        self.assertEqual(grey[0], grey[1])
        self.assertEqual(grey[1], grey[2])
        self.assertEqual(greyed.getpixel((2, 2)), grey)  # the shape stays on top of its emboss
        self.assertEqual(greyed.getpixel((3, 3)), (255, 255, 255, 255))
        self.assertEqual(greyed.getpixel((3, 1))[3], 0)  # nothing above or right of the shape
        self.assertEqual(greyed.getpixel((0, 0))[3], 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
