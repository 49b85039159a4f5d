"""The island's best views, painted on demand."""

from functools import cache

from kit.shared import shared
from recipes.world.land import Land
from recipes.world.view import Painter

INPUTS = ["tools/art/lands/MMO_Tavrel.yaml"]

# The eye, what it looks at, and the weather.
VISTAS = {
    "Valley": ((712, 52, 672), (600, 38, 800), "evening"),
    "Town": ((645, 32.2, 740), (634, 33.5, 770), "day"),
    "Glade": ((585, 33.5, 568), (599, 34.5, 598), "day"),
    "Forest": ((669, 34, 498), (690, 35, 440), "day"),
    "Lake": ((545, 25.6, 745), (470, 27, 782), "evening"),
    "Beach": ((858, 26.5, 414), (880, 26.5, 438), "day"),
    "Fen": ((299, 26.6, 323), (285, 28, 305), "gloom"),
    "Crown": ((298, 59, 891), (255, 69, 948), "gloom"),
}


@cache
def painter():
    return shared(__name__, "Painter", lambda: Painter(Land("MMO_Tavrel")))


@cache
def vista(name):
    return shared(__name__, name, lambda: painter().paint(*VISTAS[name]))
