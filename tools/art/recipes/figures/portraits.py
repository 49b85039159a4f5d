"""The townsfolk from the chest up, as the dialogue shows them. A mood is told by the set of the body."""

from kit.raster import render
from recipes.figures.townsfolk import people

SIZE = 384
# Pitch, yaw and roll of the figure, and the side of the picture in metres.
MOODS = {
    "Normal": (0, 0, 0, 0.86),
    "Happy": (-5, -8, 6, 0.86),
    "Angry": (9, 10, 0, 0.78),
    "Surprised": (-11, 12, -3, 0.82),
    "Sad": (14, -18, -4, 0.9),
}


def make(out):
    for name, mesh in people().items():
        folder = out / "Characters/Portraits" / name
        folder.mkdir(parents=True)
        for mood, (pitch, yaw, roll, span) in MOODS.items():
            posed = mesh.move(0, -1.66, 0).turn(pitch, yaw, roll)
            render(posed, SIZE, -20, 3, (0, 0, 0), span).save(folder / f"{mood}.png")
