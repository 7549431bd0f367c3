#!/usr/bin/env python3
"""Derives every image file of the program from the art in art.py. The build runs it; nothing it
writes is committed.

    draw_images.py OUT_DIR FORM...   writes the files of each form under OUT_DIR
    draw_images.py --list FORM...    names them, one a line, relative to OUT_DIR

The glyphs and their twins' names are those of the button kinds' table (platform/BitBtnKinds.def);
a glyph that the table names and the art lacks, or the other way round, stops the build.

The forms:
  png       icons/MAINICON.png (32 x 32) and glyphs/BBOK.png, BBHELP.png, BBCLOSE.png (18 x 18),
            each in at most 16 colours with a double-size @2x twin, the glyphs also with a
            greyed twin for a disabled button (BBOKDISABLED.png, ...); and icons/MAINICON-16.png,
            -48 and -64 in full colour, the window's icon in the sizes taskbars draw
  launcher  hicolor/<size>/apps/Knobelwix.png in full colour for menus and docks
  windows   windows/MAINICON.ico (32 x 32 in 16 colours, then 16, 24, 48 and 256 pixels in full
            colour for the shell, the last two as PNG) and windows/<glyph>.bmp and
            <glyph>DISABLED.bmp, 18 x 18 in 16 colours, for the resource compiler
"""

import io
import pathlib
import struct
import sys
import zlib

# Running from the source tree must leave no compiled files behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "platform" / "layout"))

from PIL import Image, features  # noqa: E402

import art  # noqa: E402
import bitbtn_kinds  # noqa: E402


def glyph_twins():
    """Each glyph's name with its greyed twin's, as the button kinds' table gives them."""
    twins = dict(bitbtn_kinds.glyphs())
    if set(twins) != set(art.GLYPHS):
        raise SystemExit(f"the button kinds' glyphs {sorted(twins)} are not the art's "
                         f"{sorted(art.GLYPHS)}")
    return twins

MAX_COLOURS = 16
LAUNCHER_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
WINDOW_ICON_SIZES = (16, 48, 64)  # beside the 16-colour 32 x 32 MAINICON
ICO_SIZES = (16, 24, 48, 256)  # beside the 16-colour 32 x 32 image that comes first
# The Windows bitmaps have no alpha: their edges are blended over the button face, which is
# also the colour of their background.
BUTTON_FACE = (0xF0, 0xF0, 0xF0)

# The greys of a disabled glyph: the darkest parts take the button shadow grey, the lightest a
# grey just below the button face, and a white copy one design unit down and to the right makes
# the shape look pressed into the button.
SHADOW_GREY, LIGHT_GREY = 0x78, 0xD8


def png_bytes(image, **options):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True, **options)
    return out.getvalue()


def unfiltered_png_bytes(image, transparency=None):
    """The image (RGBA, or indexed with the alphas of its palette's entries) as a PNG whose rows
    are stored unfiltered. Art of flat colours packs smaller so than with the filters that Pillow
    picks row by row, which suit photographs."""
    indexed = image.mode == "P"
    rows = b"".join(b"\0" + image.tobytes()[y * image.width * (1 if indexed else 4):
                                           (y + 1) * image.width * (1 if indexed else 4)]
                    for y in range(image.height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 3 if indexed else 6, 0, 0, 0)
    chunks = [chunk(b"IHDR", header)]
    if indexed:
        chunks.append(chunk(b"PLTE", bytes(image.getpalette()[:3 * (max(image.getdata()) + 1)])))
        if transparency:
            chunks.append(chunk(b"tRNS", transparency))
    chunks += [chunk(b"IDAT", zlib.compress(rows, 9)), chunk(b"IEND", b"")]
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


def smallest_png_bytes(image):
    """The image as the smallest of its PNGs without loss: indexed, with each colour's alpha,
    where it has at most 256 colours, or in full colour; with Pillow's filters or unfiltered."""
    image = image.convert("RGBA")
    candidates = [png_bytes(image), unfiltered_png_bytes(image)]
    colours = image.getcolors(256)
    if colours is not None:
        rgba = [colour for _, colour in colours]
        index = {colour: i for i, colour in enumerate(rgba)}
        indexed = Image.new("P", image.size)
        indexed.putdata([index[pixel] for pixel in image.getdata()])
        indexed.putpalette([channel for colour in rgba for channel in colour[:3]])
        alphas = bytes(colour[3] for colour in rgba)
        candidates += [png_bytes(indexed, transparency=alphas),
                       unfiltered_png_bytes(indexed, alphas)]
    return min(candidates, key=len)


def palette_of(image):
    """The (r, g, b, a) entries of an indexed image."""
    data = image.getpalette("RGBA")
    return [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]


def sixteen_colours(image, exact=(), grey=False):
    """The RGBA image in at most 16 colours, as an indexed image with alpha in its palette.
    Entries that come out within a few steps (alpha too) of a colour in exact become that colour,
    so the design's solid colours stay as drawn; with grey, every entry is made a pure grey."""
    # Nearly clear and nearly opaque pixels are made exactly so first, or the quantiser spends
    # entries on alphas of 1 or 254.
    alpha = image.getchannel("A").point(lambda a: 0 if a < 8 else 255 if a > 247 else a)
    image = Image.merge("RGBA", image.convert("RGB").split() + (alpha,))
    method = (Image.Quantize.LIBIMAGEQUANT if features.check("libimagequant")
              else Image.Quantize.FASTOCTREE)
    indexed = image.quantize(MAX_COLOURS, method=method, dither=Image.Dither.NONE)
    entries = []
    for entry in palette_of(indexed)[:MAX_COLOURS]:
        if entry[3] < 8:
            entry = (0, 0, 0, 0)
        elif entry[3] > 247:
            entry = entry[:3] + (255,)
        if grey:
            level = round(sum(entry[:3]) / 3)
            entry = (level, level, level, entry[3])
        for colour in exact:
            if max(abs(a - b) for a, b in zip(entry, colour)) <= 10:
                entry = colour
        entries.append(entry)
    indexed.putpalette([c for entry in entries for c in entry], "RGBA")
    return indexed


def greyed(image, units):
    """The disabled look of a painted glyph: every colour becomes a grey by its brightness, laid
    over a white copy of the shape shifted by one design unit."""
    alpha = image.getchannel("A")
    level = image.convert("RGB").convert("L").point(
        lambda v: round(SHADOW_GREY + (LIGHT_GREY - SHADOW_GREY) * v / 255))
    grey = Image.merge("RGBA", (level, level, level, alpha))
    shift = max(1, round(image.width / units))
    emboss = Image.new("RGBA", image.size, (255, 255, 255, 0))
    emboss_alpha = Image.new("L", image.size, 0)
    emboss_alpha.paste(alpha, (shift, shift))
    emboss.putalpha(emboss_alpha)
    return Image.alpha_composite(emboss, grey)


def png_images():
    """The program's own images: name -> indexed image."""
    out = {}
    twins = glyph_twins()
    designs = [("icons/MAINICON", art.ICON, None)] + [
        (f"glyphs/{n}", d, f"glyphs/{twins[n]}") for n, d in art.GLYPHS.items()]
    for name, design, twin in designs:
        greys = [(v, v, v, 255) for v in (SHADOW_GREY, LIGHT_GREY, 255)]
        for suffix, scale in (("", 1), ("@2x", 2)):
            painted = art.paint(design, design.units * scale)
            out[f"{name}{suffix}.png"] = sixteen_colours(painted, design.solid_colours())
            if twin:
                out[f"{twin}{suffix}.png"] = sixteen_colours(
                    greyed(painted, design.units), greys, grey=True)
    return out


# Windows' own formats. Pillow writes an indexed BMP with 8 bits a pixel and an icon's small
# images without a transparency mask, so the few headers of a 16-colour DIB are packed here.


def _dib_header(width, height, bits, colours):
    row_bytes = (width * bits + 31) // 32 * 4
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, row_bytes * abs(height),
                       2835, 2835, colours, 0)


def _rows_bottom_up(values, width, height, bits):
    """Packs pixel values (row by row, top first) into the rows of a DIB, the bottom row first,
    each padded to four bytes."""
    row_bytes = (width * bits + 31) // 32 * 4
    out = bytearray()
    for y in reversed(range(height)):
        row = 0
        for x in range(width):
            row = row << bits | values[y * width + x]
        pad = row_bytes * 8 - width * bits
        out += (row << pad).to_bytes(row_bytes, "big")
    return bytes(out)


def _dib_4bit(indices, palette_rgb, width, height, header_height):
    """A BITMAPINFOHEADER, a 16-entry colour table and the pixels at 4 bits each."""
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette_rgb)
    table += bytes(4 * (16 - len(palette_rgb)))
    return (_dib_header(width, header_height, 4, 16) + table
            + _rows_bottom_up(indices, width, height, 4))


def bmp_file(indexed):
    """A 16-colour Windows bitmap of an indexed image, its alpha blended over the button face."""
    def over_face(entry):
        *colour, alpha = entry
        return tuple(round((c * alpha + f * (255 - alpha)) / 255)
                     for c, f in zip(colour, BUTTON_FACE))

    palette_rgb = [over_face(entry) for entry in palette_of(indexed)[:MAX_COLOURS]]
    dib = _dib_4bit(list(indexed.getdata()), palette_rgb, *indexed.size, indexed.height)
    return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 14 + 40 + 64) + dib


# An image with a one-bit mask shows a pixel or not: partly transparent pixels (the die's
# shadow, the edges) show in a 2 x 2 pattern as often as their alpha says.
_STIPPLE = ((32, 159), (223, 96))


def _ico_16_colours(indexed):
    """An icon image of an indexed image: the colours, then the mask of what is not shown. The
    hidden pixels take entry 0, which is black, as Windows needs under a set mask bit."""
    entries = palette_of(indexed)[:MAX_COLOURS]
    hidden = [i for i, e in enumerate(entries) if e[3] == 0]
    order = hidden[:1] + [i for i in range(len(entries)) if i not in hidden[:1]]
    if not hidden:
        order = [len(entries)] + order  # a black entry of its own
        entries = entries + [(0, 0, 0, 0)]
    if len(order) > MAX_COLOURS:
        raise ValueError("no entry left for the hidden pixels")
    position = {old: new for new, old in enumerate(order)}
    width, height = indexed.size
    pixels = list(indexed.getdata())
    shown = [entries[p][3] > _STIPPLE[i // width % 2][i % width % 2] for i, p in
             enumerate(pixels)]
    colours = [position[p] if s else 0 for p, s in zip(pixels, shown)]
    palette_rgb = [(0, 0, 0)] + [entries[i][:3] for i in order[1:]]
    return (_dib_4bit(colours, palette_rgb, width, height, 2 * height)
            + _rows_bottom_up([0 if s else 1 for s in shown], width, height, 1))


def _ico_full_colour(image):
    """An icon image in 32-bit colour with alpha, and the mask Windows wants beside it."""
    width, height = image.size
    bgra = image.tobytes("raw", "BGRA")
    row = width * 4
    pixels = b"".join(bgra[y * row:(y + 1) * row] for y in reversed(range(height)))
    mask = [0 if a >= 128 else 1 for a in image.getchannel("A").getdata()]
    return (_dib_header(width, 2 * height, 32, 0) + pixels
            + _rows_bottom_up(mask, width, height, 1))


def ico_file(small, larger):
    """An icon file: the 16-colour image first, then each larger one, from 48 pixels as a PNG,
    which Windows reads since Vista and which is a fraction of the bitmap's size; the sizes of
    caption bars and task bars up to 150 % (16 to 32 pixels) stay bitmaps, which Windows and
    Wine draw without a decoder."""
    images = [(small.width, 4, 16, _ico_16_colours(small))]
    for image in larger:
        data = smallest_png_bytes(image) if image.width >= 48 else _ico_full_colour(image)
        images.append((image.width, 32, 0, data))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = len(out) + 16 * len(images)
    for size, bits, colours, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data),
                           offset)
        offset += len(data)
    return out + b"".join(data for _, _, _, data in images)


def files(form):
    """The files of a form: name relative to the output folder -> bytes."""
    if form == "png":
        out = {name: png_bytes(image, bits=4) for name, image in png_images().items()}
        for size in WINDOW_ICON_SIZES:
            out[f"icons/MAINICON-{size}.png"] = png_bytes(art.paint(art.ICON, size))
        return out
    if form == "launcher":
        return {f"hicolor/{s}x{s}/apps/Knobelwix.png": png_bytes(art.paint(art.ICON, s))
                for s in LAUNCHER_SIZES}
    if form == "windows":
        images = png_images()
        out = {"windows/MAINICON.ico": ico_file(
            images["icons/MAINICON.png"], [art.paint(art.ICON, s) for s in ICO_SIZES])}
        lines = []
        for name, twin in glyph_twins().items():
            for bitmap in (name, twin):
                out[f"windows/{bitmap}.bmp"] = bmp_file(images[f"glyphs/{bitmap}.png"])
                lines.append(f'{bitmap} BITMAP "{bitmap}.bmp"')
        # The resource script takes the bitmaps by the table's names.
        out["windows/Glyphs.rc"] = ("\r\n".join(lines) + "\r\n").encode("ascii")
        return out
    raise SystemExit(f"unknown form '{form}': png, launcher or windows")


def main(arguments):
    if len(arguments) < 2:
        raise SystemExit(__doc__)
    if arguments[0] == "--list":
        for form in arguments[1:]:
            print("\n".join(files(form)))
        return
    out_dir = pathlib.Path(arguments[0])
    for form in arguments[1:]:
        for relative, data in files(form).items():
            target = out_dir / relative
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1:])
