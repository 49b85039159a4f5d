"""The one warm palette that everything is painted from. Colours are sRGB triples from 0 to 1."""

import numpy as np


def rgb(code):
    """The colour written as "#rrggbb"."""
    return np.array([int(code[i : i + 2], 16) / 255 for i in (1, 3, 5)])


def mix(a, b, amount):
    return np.asarray(a) * (1 - amount) + np.asarray(b) * amount


def shade(color, factor):
    """Darker below 1, lighter above."""
    return np.clip(np.asarray(color) * factor, 0, 1)


def to_linear(color):
    color = np.asarray(color)
    return np.where(color <= 0.04045, color / 12.92, ((color + 0.055) / 1.055) ** 2.4)


def to_srgb(color):
    color = np.clip(color, 0, 1)
    return np.where(color <= 0.0031308, color * 12.92, 1.055 * color ** (1 / 2.4) - 0.055)


WHITE = rgb("#ffffff")
INK = rgb("#241c1f")
CHARCOAL = rgb("#3d3840")
CREAM = rgb("#f3e6c8")
BONE = rgb("#e4d8b8")
LINEN = rgb("#d9c7a0")
STRAW = rgb("#d8b25c")
SAND = rgb("#e3cc94")
DIRT = rgb("#a07a4c")
WOOD = rgb("#93633a")
WOOD_DARK = rgb("#5c3d28")
WOOD_LIGHT = rgb("#c0925a")
LEATHER = rgb("#8a5532")
LEATHER_DARK = rgb("#54341f")
STONE = rgb("#9a958c")
STONE_DARK = rgb("#6b6864")
STONE_LIGHT = rgb("#c2bcae")
IRON = rgb("#7f8791")
STEEL = rgb("#c3ccd4")
GOLD = rgb("#e8b63f")
BRONZE = rgb("#b9793a")
GRASS = rgb("#7fa848")
LEAF = rgb("#5c9142")
LEAF_DARK = rgb("#35663f")
MOSS = rgb("#6c7d3a")
WATER = rgb("#3f93ad")
ICE = rgb("#a8e4f0")
RED = rgb("#b5382f")
BRICK = rgb("#b4583a")
ORANGE = rgb("#e5822f")
FLAME = rgb("#ffb13b")
BLUE = rgb("#35609c")
TEAL = rgb("#2f8580")
PURPLE = rgb("#68408c")
PINK = rgb("#e08a94")
SKIN = rgb("#f0bf98")
