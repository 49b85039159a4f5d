"""The proving ground, and the lakeside that stands behind the lobby."""

from recipes.world.land import Land
from recipes.world.terrain import write_terrain

INPUTS = ["tools/art/lands/Test.yaml", "tools/art/lands/Lobby.yaml"]


def make(out):
    for name in ("Test", "Lobby"):
        write_terrain(out, Land(name))
