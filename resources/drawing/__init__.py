"""Small vector drawing kit for the program's images: shapes, rendering, palette, PNG."""
