"""The island of Tavrel, and its map."""

from kit.vector import save_picture
from recipes.world.chart import paint_chart
from recipes.world.land import Land
from recipes.world.terrain import write_terrain

INPUTS = ["tools/art/lands/MMO_Tavrel.yaml"]


def make(out):
    land = Land("MMO_Tavrel")
    write_terrain(out, land)
    save_picture(out, f"World/{land.name}/Map", paint_chart(land))
