"""Writes and reads indexed-colour PNG files with a transparency table (tRNS)."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
INDEXED = 3


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def _bit_depth(colours):
    for depth in (1, 2, 4, 8):
        if colours <= 1 << depth:
            return depth
    raise ValueError(f"{colours} colours do not fit an indexed PNG")


def encode(palette, indices):
    """PNG bytes for rows of palette indices; palette entries are (r, g, b, a). The transparency
    table runs up to the last entry with a < 255, so putting those first keeps it short. Holds no
    time stamp, so the same picture gives the same bytes."""
    height, width = len(indices), len(indices[0])
    depth = _bit_depth(len(palette))
    per_byte = 8 // depth
    raw = bytearray()
    for line in indices:
        raw.append(0)  # filter type None: the rows are tiny and compress well anyway
        for start in range(0, width, per_byte):
            byte = 0
            group = line[start : start + per_byte]
            for k in range(per_byte):
                value = group[k] if k < len(group) else 0
                byte |= value << (8 - depth * (k + 1))
            raw.append(byte)
    alphas = [c[3] for c in palette]
    translucent = len(alphas)
    while translucent > 0 and alphas[translucent - 1] == 255:
        translucent -= 1
    out = SIGNATURE
    out += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, INDEXED, 0, 0, 0))
    out += _chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
    if translucent:
        out += _chunk(b"tRNS", bytes(alphas[:translucent]))
    out += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += _chunk(b"IEND", b"")
    return out


def decode(data):
    """(palette, indices, chunk names) of an indexed PNG; anything else raises ValueError."""
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    position, chunks = len(SIGNATURE), []
    while position < len(data):
        (length,) = struct.unpack(">I", data[position : position + 4])
        kind = data[position + 4 : position + 8]
        body = data[position + 8 : position + 8 + length]
        (crc,) = struct.unpack(">I", data[position + 8 + length : position + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad checksum in {kind!r}")
        chunks.append((kind, body))
        position += 12 + length
    named = {}
    for kind, body in chunks:
        named[kind] = named.get(kind, b"") + body if kind == b"IDAT" else body
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", named[b"IHDR"])
    if colour_type != INDEXED or interlace:
        raise ValueError("not a plain indexed-colour PNG")
    rgb = named[b"PLTE"]
    alphas = named.get(b"tRNS", b"")
    palette = [
        tuple(rgb[3 * i : 3 * i + 3]) + (alphas[i] if i < len(alphas) else 255,)
        for i in range(len(rgb) // 3)
    ]
    raw = zlib.decompress(named[b"IDAT"])
    stride = (width * depth + 7) // 8
    previous, rows = bytes(stride), []
    for row in range(height):
        start = row * (stride + 1)
        line = _unfilter(raw[start], raw[start + 1 : start + 1 + stride], previous)
        previous = line
        per_byte = 8 // depth
        mask = (1 << depth) - 1
        rows.append([
            line[i // per_byte] >> (8 - depth * (i % per_byte + 1)) & mask for i in range(width)
        ])
    return palette, rows, [kind.decode("ascii") for kind, _ in chunks]


def _unfilter(kind, line, previous):
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - 1] if i else 0  # whole bytes: at 8 bits or less the step is one byte
        up = previous[i]
        up_left = previous[i - 1] if i else 0
        if kind == 1:
            out[i] = (out[i] + left) & 0xFF
        elif kind == 2:
            out[i] = (out[i] + up) & 0xFF
        elif kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - up_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
            predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
            out[i] = (out[i] + predictor) & 0xFF
        elif kind != 0:
            raise ValueError(f"unknown row filter {kind}")
    return bytes(out)
