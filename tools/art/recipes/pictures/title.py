"""The game's logo, and the shades that keep text readable over scenery."""

from kit.packages import title_font
from kit.vector import Drawing, downward, outward, plate, save_all, save_picture
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

WIDTH, HEIGHT = 1200, 400
NAME = "Tavrin"


def sword(draw):
    """Lies under the name, with its point to the right."""
    y = 322
    draw.polygon([(300, y - 11), (1030, y - 11), (1100, y), (1030, y + 11), (300, y + 11)], fill=255)
    draw.polygon([(286, y - 44), (302, y - 30), (302, y + 30), (286, y + 44), (276, y + 30), (276, y - 30)], fill=255)
    draw.rectangle([160, y - 7, 280, y + 7], fill=255)
    draw.regular_polygon((140, y, 25), 4, rotation=45, fill=255)
    draw.line([(330, y), (990, y)], fill=0, width=3)


def logo():
    figure = Image.new("L", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(figure)
    draw.text((WIDTH / 2, 268), NAME, font=ImageFont.truetype(str(title_font()), 280), fill=255, anchor="ms")
    sword(draw)

    rim = figure.filter(ImageFilter.GaussianBlur(4)).point(lambda v: min(255, v * 12))
    ramp = Image.linear_gradient("L").resize((WIDTH, HEIGHT))
    gold = ImageOps.colorize(ramp, "#fffbe0", "#c98226", "#f7cf68", blackpoint=50, whitepoint=215, midpoint=125)
    layers = [
        ("#140a04", ImageChops.offset(rim, 0, 8).filter(ImageFilter.GaussianBlur(14)).point(lambda v: v * 0.8)),
        ("#2b140a", rim),
        (gold, figure),
        ("#fffdf0", ImageChops.subtract(figure, ImageChops.offset(figure, 1, 3))),
        ("#8a5216", ImageChops.subtract(figure, ImageChops.offset(figure, -2, -3))),
    ]
    picture = Image.new("RGBA", (WIDTH, HEIGHT))
    for paint, mask in layers:
        layer = Image.new("RGB", picture.size, paint) if isinstance(paint, str) else paint.copy()
        layer.putalpha(mask)
        picture.alpha_composite(layer)
    return picture


def make(out):
    save_picture(out, "UI/Title/Logo", logo())
    shades = {
        "Vignette": outward("#140a0400", "#140a0400", "#140a0430", "#140a04b0"),
        "Shade": downward("#0f0a0800", "#0f0a08a0", "#0f0a08e8"),
    }
    save_all(out, {f"UI/Title/{name}": Drawing(256, 256, plate(256, 256, 0, 0, fill)) for name, fill in shades.items()})
