"""The film that greets a new character."""

from kit.film import Shot, write_film
from recipes.world.vistas import vista

PULL_BACK = {"start": (0.7, 0.4, 1.2), "end": (0.4, 0.5, 1.02)}
PUSH_IN = {"start": (0.5, 0.6, 1.02), "end": (0.5, 0.35, 1.22)}


def make(out):
    shots = [
        Shot(vista("Town"), "For three hundred years, eleven bonfires kept the isle of Tavrel safe."),
        Shot(vista("Crown"), "Then a queen woke on the Ashen Crown, and one by one the fires went out.", **PUSH_IN),
        Shot(vista("Fen"), "Now old things stir in wood and fen, and no one walks the roads.", **PULL_BACK),
        Shot(vista("Glade"), "But this morning the stones are shining. Someone has come.", **PUSH_IN),
        Shot(vista("Valley"), "Tavrin", seconds=3.5, title=True, **PULL_BACK),
    ]
    write_film(out / "Video/Intro.mp4", shots)
