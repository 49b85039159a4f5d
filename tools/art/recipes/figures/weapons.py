"""Five kinds of weapon in four qualities, and the gatherer's tools.

Each is built upright about its grip with its edge forward, and `held` lays it as a hand takes it.
"""

from dataclasses import dataclass

import numpy as np

from kit import palette as p
from kit.gltf import write_glb
from kit.mesh import box, join, lathe, loft, sphere, tube
from kit.raster import render
from recipes.figures.shapes import blade, spike


@dataclass(frozen=True)
class Quality:
    rank: int
    metal: np.ndarray
    fitting: np.ndarray
    wood: np.ndarray
    wrap: np.ndarray
    gem: np.ndarray = None


QUALITIES = {
    "B": Quality(0, p.rgb("#a2a6a8"), p.STONE_DARK, p.WOOD, p.LEATHER_DARK),
    "G": Quality(1, p.STEEL, p.BRONZE, p.WOOD_DARK, p.BLUE),
    "R": Quality(2, p.rgb("#dcecf5"), p.GOLD, p.rgb("#5a2f2a"), p.RED, p.rgb("#5fd0ff")),
    "L": Quality(3, p.rgb("#554c63"), p.GOLD, p.CHARCOAL, p.PURPLE, p.rgb("#ff8a2b")),
}


def held(mesh):
    """Point along +Z, edge towards -Y."""
    return mesh.turn(x=90)


def rod(low, high, radius):
    return lathe([(radius, low), (radius, high)], 6)


def gem(quality, y, size=0.03):
    return sphere(size, 4, 2).scale(1.5, 1.3, 1).glow(quality.gem).move(y=y) if quality.rank >= 2 else join([])


def haft(quality, low, high):
    pommel = sphere(0.036, 6, 3).paint(quality.fitting).move(y=low)
    return rod(low, high, 0.021).paint(quality.wood) + rod(-0.09, 0.1, 0.025).paint(quality.wrap) + pommel


def front_and_back(mesh):
    return mesh + mesh.turn(y=180)


def sword(quality):
    length, wide = 0.82 + 0.07 * quality.rank, 0.042 + 0.007 * quality.rank
    widths = [(0.1, 1), (0.2, 1 + 0.15 * quality.rank), (0.26, 0.9), (length - 0.14, 1.1), (length, 0)]
    steel = blade([(y, -wide * w, wide * w, 0.014 * min(w, 1)) for y, w in widths]).paint(quality.metal)
    reach, curl = 0.11 + 0.022 * quality.rank, 0.025 * quality.rank
    guard = tube(
        [(0, 0.09, 0), (0, 0.09, reach * 0.65), (0, 0.09 + curl, reach)],
        [0.032, 0.024, 0.026 - 0.007 * quality.rank],
        4,
    )
    mesh = haft(quality, -0.12, 0.1) + steel + front_and_back(guard).paint(quality.fitting) + gem(quality, 0.1)
    if quality.rank >= 2:
        mesh += blade(
            [(0.16, -0.014, 0.014, 0.019), (length - 0.3, -0.01, 0.01, 0.018), (length - 0.2, 0, 0, 0.012)]
        ).glow(quality.gem)
    return mesh


def bit(quality, size):
    """An axe's cheek and its brighter edge, about the origin."""

    def section(z, half_height, thick, sweep):
        return (
            np.array(
                [
                    (thick * side, half_height * v, z - sweep * v * v)
                    for side in (1, -1)
                    for v in np.linspace(-1.15, 0.85, 5)[::side]
                ]
            )
            * size
        )

    flare = 0.13 + 0.015 * quality.rank
    neck, cheek, edge = (
        section(0.08, 0.045, 0.018, 0),
        section(0.19, flare * 0.88, 0.011, 0.04),
        section(0.235, flare, 0.001, 0.05),
    )
    rim = loft([cheek, edge])
    rim = rim.glow(quality.gem) if quality.rank == 3 else rim.paint(p.mix(quality.metal, p.WHITE, 0.55))
    return loft([section(0, 0.05, 0.024, 0), neck, cheek]).paint(p.shade(quality.metal, 0.85)) + rim


def axe_head(quality, size, double):
    mesh = bit(quality, size) + box(0.06, 0.13 * size, 0.07, 0.012).paint(quality.fitting) + gem(quality, 0)
    if double:
        mesh += bit(quality, size).turn(y=180)
    elif quality.rank:
        mesh += spike([(0, 0, 0), (0, 0, -0.09), (0, -0.04, -0.17)], 0.04).paint(quality.metal)
    return mesh + spike([(0, 0.06, 0), (0, 0.13 + 0.05 * quality.rank, 0)], 0.03).paint(quality.fitting)


def axe(quality):
    return haft(quality, -0.16, 0.6) + axe_head(quality, 1.05, False).move(y=0.52)


def two_hand_axe(quality):
    return haft(quality, -0.36, 0.95) + axe_head(quality, 1.45, quality.rank > 0).move(y=0.82)


def lance(quality):
    wide, length = 0.05 + 0.009 * quality.rank, 0.32 + 0.05 * quality.rank
    point = blade([(0, -0.016, 0.016, 0.014), (length * 0.3, -wide, wide, 0.02), (length, 0, 0, 0)]).paint(
        quality.metal
    )
    point += rod(-0.09, 0.02, 0.03).paint(quality.fitting) + gem(quality, 0)
    if quality.rank:
        point += lathe([(0.026, -0.09), (0.05, -0.15), (0.035, -0.25)], 6).paint(quality.wrap)
        point += front_and_back(
            spike([(0, -0.03, 0), (0, -0.02, 0.08), (0, 0.04 * quality.rank, 0.13)], (0.014, 0.03))
        ).paint(quality.fitting)
    return haft(quality, -0.5, 1.2) + point.move(y=1.2)


def bow(quality):
    reach = 0.6 + 0.03 * quality.rank
    path = [
        (0, 0, 0),
        (0, 0.14, 0.015),
        (0, reach * 0.55, -0.03),
        (0, reach * 0.88, -0.14),
        (0, reach, -0.15),
        (0, reach + 0.06, -0.11),
    ]
    half = tube(path, [0.022, (0.024, 0.03), (0.024, 0.022), 0.016, 0.014, 0.006], 6).paint(quality.wood)
    half = half.paint(quality.fitting, lambda x, y, z: y > reach * 0.88) + tube(
        [(0, 0, -0.16), (0, reach, -0.16)], 0.005, 4
    ).paint(p.CREAM)
    for i in range(quality.rank):
        half += spike(
            [(0, 0.13 + 0.1 * i, 0.01 - 0.02 * i), (0, 0.24 + 0.1 * i, 0.1 - 0.03 * i)], (0.016, 0.035)
        ).paint(quality.fitting)
    return half + half.scale(1, -1, 1) + rod(-0.07, 0.07, 0.029).paint(quality.wrap) + gem(quality, 0).move(z=0.035)


def pickaxe():
    plain = QUALITIES["B"]
    return haft(plain, -0.28, 0.62) + front_and_back(
        spike([(0, 0.57, 0), (0, 0.56, 0.15), (0, 0.48, 0.31)], 0.042)
    ).paint(p.IRON)


def hammer():
    return haft(QUALITIES["B"], -0.12, 0.36) + box(0.1, 0.1, 0.19, 0.015).paint(p.IRON).move(y=0.33)


def arrow():
    fletching = blade([(-0.38, -0.04, 0.04, 0.002), (-0.25, 0, 0, 0.002)]).paint(p.RED)
    point = spike([(0, 0.3, 0), (0, 0.41, 0)], 0.03).paint(p.STEEL)
    return rod(-0.38, 0.3, 0.01).paint(p.WOOD_LIGHT) + point + fletching + fletching.turn(y=90)


KINDS = {"0101": sword, "0201": lance, "0301": axe, "0401": two_hand_axe, "0501": bow}


def make(out):
    pictures = out / "New Item Sprite/Equipment_Sheet"
    pictures.mkdir(parents=True)
    for letter, quality in QUALITIES.items():
        for code, build in KINDS.items():
            model, mesh = f"W{letter}{code}", build(quality)
            write_glb(out / f"FBX/FBX_Weapons/{model}.glb", {model: held(mesh)})
            # Stouter than life, to read at the size of a bag cell.
            shown = mesh.scale(1.4, 0.65 if build is lance else 1, 1.3).turn(y=80).turn(z=45)
            render(shown, 128, 0, 0).save(pictures / f"{model}.png")
    tools = {"Pickaxe": pickaxe(), "Hatchet": axe(QUALITIES["B"]), "Hammer": hammer(), "Arrow": arrow()}
    write_glb(out / "Characters/Tools.glb", {name: held(mesh) for name, mesh in tools.items()})
