"""Every icon, from the lists in tools/art/icons/.

A list maps a resource folder to its `style` and its icons. An icon's line is its name in the icon
set and a tint: a colour of the palette in lower case, or six hexadecimal digits.

    UI/Skills:
      style: skill
      Whirlwind: spinning-sword blue
"""

import re
from pathlib import Path

import yaml

from kit import palette
from kit.palette import INK, WHITE, mix, shade
from kit.vector import Drawing, code, disc, downward, icon, outward, plate, save_all

INPUTS = ["tools/art/icons/*.yaml"]
LISTS = Path(__file__).resolve().parents[2] / "icons"
SIDE = 128
RIM = downward("#f2d890", "#8a6028")


def lit(tint):
    return downward(code(mix(tint, WHITE, 0.5)), code(tint), code(shade(tint, 0.72)))


def glyph(name, tint):
    """Flat, and white unless tinted: for widgets that colour it themselves."""
    return icon(name, SIDE, 4, code(tint))


def item(name, tint):
    """Shaded and outlined, with nothing behind it: for items, menus and emoji."""
    return icon(name, SIDE, 10, lit(tint), outline=3.5)


def skill(name, tint):
    """A pale sign on a square of the tint, in a brass frame."""
    frame = plate(SIDE, SIDE, 0, 14, code(INK)) + plate(SIDE, SIDE, 2, 14, RIM)
    face = plate(SIDE, SIDE, 6, 14, outward(code(tint), code(shade(tint, 0.25))), stroke=code(INK), stroke_width=2)
    return frame + face + icon(name, SIDE, 16, lit(mix(tint, WHITE, 0.8)), outline=2)


def medal(name, tint):
    """A pale sign on a disc of the tint, in a brass ring: for buttons and marks on the map."""
    ring = disc(SIDE, 1, code(INK)) + disc(SIDE, 4, RIM)
    face = disc(SIDE, 10, outward(code(tint), code(shade(tint, 0.35))), stroke=code(INK), stroke_width=2)
    return ring + face + icon(name, SIDE, 26, lit(mix(tint, WHITE, 0.85)), outline=2)


def heading(name, tint):
    """Bold, in a white rim and a broad ink outline, so that which way it points reads on grass, roofs and water
    alike, at the size of a mark on the minimap: for the player's own arrow. Its middle shows through, so that the
    sign of a place that it stands on still reads under it, inside a band of its whole colour, so that it reads as
    the player's own on grass as on the open map."""
    return icon(name, SIDE, 16, lit(tint), outline=3, rim=3, opacity=0.3, band=5)


STYLES = {style.__name__: style for style in (glyph, item, skill, medal, heading)}


def read_tint(word):
    if re.fullmatch("[0-9a-fA-F]{6}", word):
        return palette.rgb(f"#{word}")
    if not hasattr(palette, word.upper()):
        raise ValueError(f'the palette has no "{word}"')
    return getattr(palette, word.upper())


def read_list(file):
    """Yields the resource path and the drawing of each icon of one list."""
    for folder, lines in yaml.load(file.read_text(), yaml.BaseLoader).items():
        style = STYLES.get(lines.pop("style", None))
        if not style:
            raise ValueError(f"{file.name}: {folder}: `style` must be one of {', '.join(STYLES)}")
        for picture, text in lines.items():
            name, _, tint = text.partition(" ")
            try:
                yield f"{folder}/{picture}", Drawing(SIDE, SIDE, style(name, read_tint(tint.strip() or "white")))
            except ValueError as error:
                raise ValueError(f"{file.name}: {folder}/{picture}: {error}") from None


def make(out):
    drawings = {}
    for file in sorted(LISTS.glob("*.yaml")):
        for path, drawing in read_list(file):
            if drawings.setdefault(path, drawing) != drawing:
                raise ValueError(f"{file.name}: {path} is drawn differently by another list")
    save_all(out, drawings)
