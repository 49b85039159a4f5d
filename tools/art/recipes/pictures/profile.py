"""The borders and banners that a player can choose for the profile card."""

from kit.palette import BLUE, BRONZE, GOLD, LEAF, PURPLE, RED, STEEL, TEAL, WHITE, mix, shade
from kit.vector import Drawing, across, code, disc, downward, icon, plate, save_all, shape

EDGE = "#120c09"
BORDERS = [(BRONZE, RED, 0), (STEEL, BLUE, 4), (GOLD, RED, 4), (LEAF, GOLD, 6), (PURPLE, STEEL, 8), (GOLD, TEAL, 12)]
BANNERS = [
    (BLUE, "castle"),
    (RED, "crossed-swords"),
    (LEAF, "oak-leaf"),
    (PURPLE, "crown"),
    (TEAL, "big-wave"),
    (BRONZE, "wolf-head"),
]


def border(metal, jewel, jewels):
    """A ring to go round a portrait."""
    shine = downward(code(mix(metal, WHITE, 0.5)), code(metal), code(shade(metal, 0.6)))
    ring = disc(192, 16, stroke=EDGE, stroke_width=17) + disc(192, 16, stroke=shine, stroke_width=12)
    gem = shape("path", d="M96 2l11 14-11 14-11-14z", fill=code(jewel), stroke=EDGE, stroke_width=2.5)
    gems = "".join(f'<g transform="rotate({360 * i / jewels} 96 96)">{gem}</g>' for i in range(jewels))
    return Drawing(192, 192, ring + gems)


def banner(cloth, emblem):
    """Dark at the left, where a name is written over it."""
    field = plate(
        640, 160, 2, 12, across(*(code(shade(cloth, f)) for f in (0.3, 0.5, 0.9))), stroke=EDGE, stroke_width=3
    )
    sign = f'<g transform="translate(470)" opacity="0.55">{icon(emblem, 160, 18, code(mix(cloth, WHITE, 0.7)))}</g>'
    return Drawing(640, 160, field + sign + plate(640, 160, 8, 14, stroke="#d9b062", stroke_width=2))


def make(out):
    borders = {f"Profile/Borders/BO{i:02}": border(*look) for i, look in enumerate(BORDERS, 1)}
    banners = {f"Profile/Banners/BAF{i:02}": banner(*look) for i, look in enumerate(BANNERS, 1)}
    save_all(out, borders | banners)
