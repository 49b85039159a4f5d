"""Draws interface pictures from small pieces of SVG."""

import io
import json
import subprocess
import zlib
from dataclasses import dataclass
from functools import cache

from PIL import Image

from kit.packages import package

SHEET_WIDTH = 4096


@dataclass(frozen=True)
class Drawing:
    width: int
    height: int
    body: str


def code(color):
    """A colour of the palette as "#rrggbb"."""
    return "#%02x%02x%02x" % tuple(round(c * 255) for c in color)


def shape(tag, **attributes):
    """One element. An attribute whose value is a gradient brings its definition along."""
    definitions, text = "", ""
    for key, value in attributes.items():
        if str(value).startswith("<"):
            name = f"g{zlib.crc32(value.encode()):x}"
            definitions += value.replace(" ", f' id="{name}" ', 1)
            value = f"url(#{name})"
        text += f' {key.replace("_", "-")}="{value}"'
    return f"{definitions}<{tag}{text}/>"


def downward(*colors):
    return f'<linearGradient x2="0" y2="1">{_stops(colors)}</linearGradient>'


def across(*colors):
    return f'<linearGradient x2="1" y2="0">{_stops(colors)}</linearGradient>'


def outward(*colors):
    return f'<radialGradient r="0.7">{_stops(colors)}</radialGradient>'


def plate(width, height, inset, radius, fill="none", **style):
    """A rounded rectangle `inset` from the edges of a picture."""
    size = {"width": width - 2 * inset, "height": height - 2 * inset}
    return shape("rect", x=inset, y=inset, rx=max(radius - inset, 0), fill=fill, **size, **style)


def disc(side, inset, fill="none", **style):
    return shape("circle", cx=side / 2, cy=side / 2, r=side / 2 - inset, fill=fill, **style)


def line(path, color, width):
    ends = {"stroke_linecap": "round", "stroke_linejoin": "round"}
    return shape("path", d=path, fill="none", stroke=color, stroke_width=width, **ends)


def in_corners(width, height, ornament):
    """An ornament of the top left corner, mirrored into all four."""
    return "".join(
        f'<g transform="translate({x} {y}) scale({-1 if x else 1} {-1 if y else 1})">{ornament}</g>'
        for x in (0, width)
        for y in (0, height)
    )


def icon(name, side, inset, fill, outline=0, rim=0, opacity=1, band=0):
    """An icon of the set, `inset` from the edges of a square picture. Round it, `outline` pixels of ink, and inside
    that `rim` pixels of white. Below an `opacity` of 1 its inside shows what lies under it, and the rim and the
    outline lie wholly outside it; a `band` that many pixels wide along its edge inside is filled whole, so that its
    colour still reads over what shows through the middle."""
    if name not in icon_paths():
        raise ValueError(f'the icon set has no "{name}"')
    scale = (side - 2 * inset) / 512
    path = icon_paths()[name]
    edge = line(path, "#1b1210", 2 * (outline + rim) / scale) if outline + rim else ""
    edge += line(path, "#ffffff", 2 * rim / scale) if rim else ""
    if opacity >= 1:
        return f'<g transform="translate({inset} {inset}) scale({scale})">{edge}{shape("path", d=path, fill=fill)}</g>'
    outside = f"o{zlib.crc32(path.encode()):x}"
    mask = (
        f'<mask id="{outside}" maskUnits="userSpaceOnUse" x="-512" y="-512" width="1536" height="1536">'
        f'<rect x="-512" y="-512" width="1536" height="1536" fill="#ffffff"/>{shape("path", d=path, fill="#000000")}'
        "</mask>"
    )
    body = shape("path", d=path, fill=fill, fill_opacity=opacity)
    if band:
        inside = f"i{zlib.crc32(path.encode()):x}"
        mask += (
            f'<mask id="{inside}" maskUnits="userSpaceOnUse" x="-512" y="-512" width="1536" height="1536">'
            f'{shape("path", d=path, fill="#ffffff")}</mask>'
        )
        body += f'<g mask="url(#{inside})">{line(path, fill, 2 * band / scale)}</g>'
    return f'<g transform="translate({inset} {inset}) scale({scale})">{mask}<g mask="url(#{outside})">{edge}</g>{body}</g>'


@cache
def icon_paths():
    """The outline of every icon, 512 units square, with a few plain signs of our own."""
    icons = json.loads((package("@iconify-json/game-icons") / "icons.json").read_text())["icons"]
    paths = {name: entry["body"].split(' d="')[1].split('"')[0] for name, entry in icons.items()}
    return paths | {
        "plus": "M212 64h88v148h148v88H300v148h-88V300H64v-88h148z",
        "minus": "M64 212h384v88H64z",
        "close": "M136 76l120 120L376 76l60 60-120 120 120 120-60 60-120-120-120 120-60-60 120-120L76 136z",
        "tick": "M40 280l60-60 96 96L412 88l60 60-276 290z",
        "left": "M320 48l62 62-146 146 146 146-62 62-208-208z",
        "right": "M192 48l-62 62 146 146-146 146 62 62 208-208z",
        "up": "M48 320l62 62 146-146 146 146 62-62-208-208z",
        "down": "M48 192l62-62 146 146 146-146 62 62-208 208z",
        "bars": "M64 96h384v64H64zM64 224h384v64H64zM64 352h384v64H64z",
        "sort": "M64 96h384v64H64zM64 224h270v64H64zM64 352h150v64H64z",
        "pointer": "M256 32l176 448-176-104L80 480z",
        "exclamation": "M196 32h120l-24 304h-72zM256 372a54 54 0 1 0 .1 0z",
    }


def save_all(out, drawings):
    """Writes each drawing (resource path to Drawing) as a PNG. One sheet serves all, for speed."""
    places, x, y, bottom = {}, 0, 0, 0
    for path, drawing in drawings.items():
        if x + drawing.width > SHEET_WIDTH:
            x, y = 0, bottom
        places[path] = (x, y, x + drawing.width, y + drawing.height)
        x, bottom = x + drawing.width, max(bottom, y + drawing.height)
    cells = "".join(
        f'<svg x="{places[path][0]}" y="{places[path][1]}" width="{d.width}" height="{d.height}">{d.body}</svg>'
        for path, d in drawings.items()
    )
    document = f'<svg xmlns="http://www.w3.org/2000/svg" width="{SHEET_WIDTH}" height="{bottom}">{cells}</svg>'
    png = subprocess.run(["rsvg-convert"], input=document.encode(), stdout=subprocess.PIPE, check=True).stdout
    sheet = Image.open(io.BytesIO(png)).convert("RGBA")
    for path, place in places.items():
        save_picture(out, path, sheet.crop(place))


def save_picture(out, path, picture):
    file = out / f"{path}.png"
    file.parent.mkdir(parents=True, exist_ok=True)
    picture.save(file, compress_level=2)


def _stops(colors):
    return "".join(f'<stop offset="{i / (len(colors) - 1)}" stop-color="{c}"/>' for i, c in enumerate(colors))
