"""White marks that lie on the ground, pointing up: the lanes and the cone that warn of a skill, and a web."""

import math

from PIL import Image, ImageDraw

SIDE = 1024
FILL, LINE = (255, 255, 255, 110), (255, 255, 255, 255)


def lane(draw, length):
    """A strip `length` times as long as it is wide, with arrows along it."""
    half, middle = SIDE / length / 2, SIDE / 2
    draw.rounded_rectangle((middle - half, 4, middle + half, SIDE - 4), half / 4, FILL, LINE, 8)
    for step in range(length):
        y = (step + 0.4) * 2 * half
        draw.line((middle - half / 2, y + half / 2, middle, y, middle + half / 2, y + half / 2), LINE, 8, "curve")


def cone(draw):
    """Fifty degrees wide, from the middle of the picture."""
    draw.pieslice((4, 4, SIDE - 4, SIDE - 4), -115, -65, FILL, LINE, 6)


def web(draw):
    def point(spoke, share):
        angle = spoke * math.tau / 12
        return SIDE / 2 * (1 + share * math.cos(angle)), SIDE / 2 * (1 + share * math.sin(angle))

    for spoke in range(12):
        draw.line((point(spoke, 0), point(spoke, 1)), LINE, 7)
        for ring in range(1, 8):
            share = ring / 7.6
            draw.line((point(spoke, share), point(spoke + 0.5, share * 0.91), point(spoke + 1, share)), LINE, 5)


def make(out):
    marks = {f"Lane{n}": lambda draw, n=n: lane(draw, n) for n in (2, 5, 9)} | {"Cone": cone, "Web": web}
    folder = out / "Creatures/Marks"
    folder.mkdir(parents=True)
    for name, paint in marks.items():
        picture = Image.new("RGBA", (SIDE, SIDE), (255, 255, 255, 0))
        paint(ImageDraw.Draw(picture))
        picture.resize((SIDE // 2, SIDE // 2), Image.Resampling.BOX).save(folder / f"{name}.png")
