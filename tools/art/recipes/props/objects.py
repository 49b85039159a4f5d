"""Things that scenes place one by one, because players use them or they fly."""

import numpy as np

from kit.gltf import write_glb
from kit.mesh import box, cone, cylinder, join, lathe, prism, sphere, triangles, tube
from kit.palette import (
    BRONZE,
    CHARCOAL,
    CREAM,
    FLAME,
    GOLD,
    GRASS,
    ICE,
    INK,
    IRON,
    LEAF,
    LEAF_DARK,
    LINEN,
    ORANGE,
    PURPLE,
    RED,
    STEEL,
    STONE,
    STONE_DARK,
    WHITE,
    WOOD,
    WOOD_DARK,
    WOOD_LIGHT,
    rgb,
)
from recipes.props.buildings import SLATE, board, roof
from recipes.props.nature import BARK, SPRING, broadleaf, frond, mushroom
from recipes.props.parts import beam, block, graded, lump, stone


def chest(wood, metal):
    """The body and the lid. The lid turns about its origin, which belongs at (0, 0.5, -0.35)."""
    body = block(1.1, 0.5, 0.7, wood).mottle() + block(0.1, 0.505, 0.74, metal).move(x=0.4).both_sides()
    body += block(0.66, 0.02, 0.56, INK).move(y=0.49) + board(0, 0.28, 0.18, 0.2, GOLD, 0.04).move(z=0.35)
    vault = [(0.35 * np.cos(a), 0.3 * np.sin(a)) for a in np.linspace(0, np.pi, 6)]
    bands = prism(vault, 0.1).scale(1.06, 1.08, 1).paint(metal).move(z=0.4).around(2)
    return body, (prism(vault, 1.1).paint(wood).mottle() + bands).turn(y=90).move(z=0.35)


def flame():
    tongue = lathe([(0.12, 0), (0.24, 0.25), (0, 0.85)], 5)
    return tongue.scale(1.15, 1.4, 1.15).glow(FLAME) + tongue.scale(0.75).turn(x=12).move(z=0.2).around(4).glow(ORANGE)


def hearth(radius):
    ring = join(stone(0.24, i, STONE_DARK).move(z=radius).turn(y=i * 40) for i in range(9))
    logs = beam((0, 0.05, radius * 0.75), (0, 0.42, 0.05), 0.14).around(5)
    return ring + logs + cylinder(radius, 0.04).paint(CHARCOAL)


def bonfire():
    """A wayside shrine: an iron basket on a stone, under two horns. The stone with the basket and its logs is about
    the shrine's middle, and each horn about its foot, 1.05 m to the side, so that each piece is drawn on its own; the
    flame belongs at y = 1.15 from the middle."""
    plinth = lathe([(1.3, -0.3), (1.3, 0.15), (0.9, 0.15), (0.9, 0.32), (0.45, 0.4), (0.38, 0.8)]).paint(STONE).mottle()
    basket = lathe([(0.3, 0.8), (0.68, 1.05), (0.72, 1.25), (0.6, 1.25), (0.5, 1.12)]).paint(CHARCOAL)
    horn = tube([(0.95, 0.1, 0), (1.15, 1.3, 0), (0.95, 2.3, 0), (0.45, 2.9, 0)], [0.24, 0.2, 0.14, 0], 4).paint(STONE)
    collar = cylinder(0.26, 0.14, 4).paint(GOLD).move(1.14, 1.3, 0)
    right = (horn + collar).move(x=-1.05)
    return plinth + basket + beam((0, 1.15, 0.45), (0, 1.5, 0), 0.12).around(5), right.mirror(), right


def cooking_fire():
    tripod = beam((0, 0, 1), (0, 2, -0.1), 0.08).around(3) + beam((0, 1.15, 0), (0, 1.85, 0), 0.03, CHARCOAL)
    pot = lathe([(0.2, 0.65), (0.42, 0.82), (0.4, 1.1), (0.45, 1.17), (0.36, 1.17), (0.36, 1.08)]).paint(CHARCOAL)
    return hearth(0.7) + flame().scale(1, 0.6, 1) + tripod + pot + cylinder(0.36, 0.03).paint(ORANGE).move(y=1.1)


def anvil():
    waist = lathe([(0.3, 0.5), (0.14, 0.62), (0.16, 0.74)], 4).scale(1.3, 1, 1)
    face = block(0.7, 0.17, 0.28, IRON, 0.02).move(y=0.73) + cone(0.11, 0.38, 6).turn(z=-90).move(0.33, 0.8, 0)
    return stump(0.5) + (waist + face).paint(IRON).mottle()


def stump(height):
    return (
        lathe([(0.55, -0.2), (0.4, 0.2), (0.38, height)], 7)
        .paint(BARK)
        .paint(WOOD_LIGHT, lambda x, y, z: y > height - 0.01)
    )


def notice_board():
    frame = beam((1.15, -0.2, 0), (1.15, 2.6, 0), 0.18).both_sides() + block(2.3, 1.4, 0.1, WOOD).move(y=0.95).mottle()
    notice = board(0, -0.28, 0.42, 0.56, CREAM, 0.012) + board(0, 0.19, 0.06, 0.06, RED, 0.03)
    notice += join(board(0, y, 0.28, 0.02, WOOD_DARK, 0.016) for y in (-0.15, -0.05, 0.05))
    pinned = [(-0.72, 1.85, 6), (-0.2, 1.45, -5), (0.28, 1.9, -8), (0.76, 1.5, 7)]
    notices = join(notice.turn(z=tilt).move(x, y, 0.06) for x, y, tilt in pinned)
    return frame + notices + roof(2.8, 1.2, 0.45, SLATE).move(y=2.5)


def ore(color):
    crystal = lathe([(0.14, 0), (0.19, 0.5), (0, 0.75)], 5)
    veins = join(
        crystal.scale(1.1 - i * 0.08).move(y=0.45).turn(x=15 + i * 11, y=i * 137).move(y=0.25) for i in range(6)
    )
    return stone(0.85, 6, STONE_DARK) + veins.paint(color).mottle(0.12)


def herb(color):
    stalks = join(
        (beam((0, 0, 0), (0, 0.7, 0), 0.025, LEAF) + lump(0.1, i, 5, 3).scale(1, 1.5, 1).move(y=0.75).glow(color)).turn(
            x=16, y=i * 120
        )
        for i in range(3)
    )
    return graded(frond(0.6, 0.15).turn(x=-20).around(6), LEAF, SPRING) + stalks


def berry_bush():
    berries = join(sphere(0.08, 4, 3).move(y=0.68).turn(x=20 + i * 5, y=i * 137) for i in range(14))
    return (graded(lump(0.65, 2), LEAF_DARK, GRASS) + berries.paint(RED)).move(y=0.45)


def timber_tree():
    """Blazed with a pale band, to tell it from the trees that cannot be felled."""
    crowns = [(0, 4.4, 0, 1.6), (1, 3.4, 0.2, 1.1), (-0.9, 3.5, -0.3, 1.1)]
    return broadleaf(crowns, ORANGE * 0.8, GOLD, radius=0.3).mesh + cylinder(0.36, 0.22, 6).paint(LINEN).move(
        0.04, 1.1, 0
    )


def arrow():
    vane = triangles([(0, 0, 0), (0, 0.22, 0), (0.06, 0.02, 0)]).two_sided().around(3).paint(RED)
    upright = cylinder(0.014, 0.8, 4).paint(WOOD_LIGHT) + cone(0.04, 0.14, 4).paint(STEEL).move(y=0.8) + vane
    return upright.move(y=-0.47).turn(x=90)


def bolt(core, tail):
    """A ball of magic that flies along +Z."""
    return sphere(0.22).glow(core) + cone(0.2, 0.9, 6).turn(x=-90).glow(tail)


def make(out):
    meshes = {
        "Flame": flame(),
        "Campfire": hearth(0.7) + flame(),
        "CookingFire": cooking_fire(),
        "Anvil": anvil(),
        "Board": notice_board(),
        "CopperOre": ore(BRONZE),
        "IronOre": ore(STEEL),
        "GoldOre": ore(GOLD),
        "CrystalOre": ore(ICE),
        "Rubble": join(stone(0.3, i, STONE_DARK).move(z=0.4).turn(y=i * 100) for i in range(4)),
        "RedHerb": herb(rgb("#ff6a55")),
        "BlueHerb": herb(rgb("#7cc4ff")),
        "BerryBush": berry_bush(),
        "Mushrooms": join(mushroom(BRONZE).scale(1.2 - i * 0.25).move(z=0.25).turn(y=i * 120) for i in range(3)),
        "TimberTree": timber_tree(),
        "Stump": stump(0.55),
        "Arrow": arrow(),
        "Rock": lump(0.25, 1, 5, 3).paint(STONE).mottle(),
        "Fireball": bolt(FLAME, ORANGE),
        "IceBolt": bolt(WHITE, ICE),
        "PoisonBolt": bolt(SPRING, LEAF),
        "ShadowBolt": bolt(rgb("#c77dff"), PURPLE),
        "Coin": cylinder(0.12, 0.03, 10).move(y=-0.015).turn(x=90).paint(GOLD),
        "Sack": lathe([(0.2, 0), (0.32, 0.2), (0.1, 0.5), (0.17, 0.62)]).paint(LINEN)
        + box(0.22, 0.04, 0.22).paint(RED).move(y=0.5),
    }
    meshes["BonfireStone"], meshes["BonfireLeftHorn"], meshes["BonfireRightHorn"] = bonfire()
    for name, wood, metal in (("Chest", WOOD, IRON), ("RichChest", RED, GOLD)):
        meshes[name], meshes[f"{name}Lid"] = chest(wood, metal)
    write_glb(out / "Props/Objects.glb", meshes)
