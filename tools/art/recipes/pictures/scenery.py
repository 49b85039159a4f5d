"""Views of the island, for the loading screen and behind the main menu."""

from kit.vector import save_picture
from recipes.world.vistas import VISTAS, vista


def make(out):
    for name in VISTAS:
        save_picture(out, f"UI/Scenery/{name}", vista(name))
