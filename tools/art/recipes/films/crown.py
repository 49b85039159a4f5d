"""The two films of the last quest: the way up to the queen, and the fires lit again."""

from kit.film import Shot, write_film
from recipes.world.vistas import vista

PULL_BACK = {"start": (0.5, 0.35, 1.22), "end": (0.5, 0.55, 1.02)}
PUSH_IN = {"start": (0.5, 0.6, 1.02), "end": (0.5, 0.35, 1.25)}
PARTS = 2  # A film each.


def make(out, part):
    crown = vista("Crown")
    if part == 0:
        before = [
            Shot(crown, "At the top of the world, the last ember is waiting.", **PUSH_IN),
            Shot(crown, "The Witch Queen", seconds=3.5, title=True, **PULL_BACK),
        ]
        write_film(out / "Video/CSVQ16-1.mp4", before)
    else:
        after = [
            Shot(crown, "You speak her name. The ash settles, and the keeper lays her crown down.", **PULL_BACK),
            Shot(vista("Lake"), "That night, eleven fires shine in the lake."),
            Shot(vista("Valley"), "The roads are open", seconds=3.5, title=True, **PULL_BACK),
        ]
        write_film(out / "Video/CSVQ16-2.mp4", after)
