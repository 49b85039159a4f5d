"""The fonts that the interface loads."""

import shutil
import struct
import zlib

from kit.packages import system_font, title_font

SYSTEM_FONTS = {
    "Body": ("NotoSans-Regular", "noto"),
    "BodyBold": ("NotoSans-Bold", "noto"),
    "Thai": ("NotoSansThai-Regular", "noto"),
    # Every letter as wide as the next, for text that lines up in columns.
    "Mono": ("DejaVuSansMono", "dejavu"),
}


def unpack_web_font(woff):
    """The plain TrueType file inside a WOFF, which is the same tables, each compressed."""
    flavour, count = struct.unpack_from(">4x4s4xH", woff)
    power = count.bit_length() - 1
    directory = struct.pack(">4s4H", flavour, count, 16 << power, power, 16 * count - (16 << power))
    tables = b""
    for i in range(count):
        tag, offset, packed, length, checksum = struct.unpack_from(">4s4I", woff, 44 + 20 * i)
        table = woff[offset : offset + packed]
        directory += struct.pack(">4s3I", tag, checksum, 12 + 16 * count + len(tables), length)
        tables += (zlib.decompress(table) if packed < length else table) + bytes(-length % 4)
    return directory + tables


def make(out):
    folder = out / "Fonts"
    folder.mkdir()
    (folder / "Title.ttf").write_bytes(unpack_web_font(title_font().read_bytes()))
    for name, (source, family) in SYSTEM_FONTS.items():
        shutil.copyfile(system_font(source, family), folder / f"{name}.ttf")
