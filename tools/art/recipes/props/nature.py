"""Trees, plants and rocks. There are thousands of each, so every triangle counts."""

import numpy as np

from kit.mesh import circle, cone, cylinder, join, lathe, loft, polygon, triangles, tube
from kit.palette import (
    BONE,
    CHARCOAL,
    CREAM,
    GOLD,
    GRASS,
    LEAF,
    LEAF_DARK,
    MOSS,
    ORANGE,
    PINK,
    PURPLE,
    RED,
    STONE,
    STONE_DARK,
    STONE_LIGHT,
    STRAW,
    WHITE,
    WOOD,
    WOOD_DARK,
    WOOD_LIGHT,
    mix,
    rgb,
    shade,
)
from recipes.props.parts import FOLIAGE, Prop, facing_up, graded, lump, post, stone, write_props

BARK = mix(WOOD, WOOD_DARK, 0.55)
SPRING = rgb("#9cc252")
CRAG_HEIGHT = 8


def trunk(height, radius, color):
    path = [(0, -0.6, 0), (0, 0.5, 0), (0.12, height * 0.55, 0.05), (-0.05, height, 0)]
    return tube(path, [radius * 1.7, radius, radius * 0.8, radius * 0.6], 5, caps=False).paint(color).mottle()


def tree(mesh, far, radius, height=5, leaves=()):
    """The post stands for the trunk, up to where it ends in the crown; `leaves` are balls (x, y, z, radius) round the
    crown, which the view keeps out of and everything else passes through."""
    crown = [
        {"capsule": {"center": [x, y, z], "radius": float(r), "height": float(r * 2)}, "layer": FOLIAGE}
        for x, y, z, r in leaves
    ]
    return Prop(mesh, post(radius, height) + crown, 280, far)


def broadleaf(crowns, low, high, bark=BARK, radius=0.38):
    """`crowns` are (x, y, z, radius); the first is the highest and crowns the trunk."""
    top = crowns[0][1]
    leaves = join(
        lump(r, i + 1, 7 - min(i, 1), 4 - min(i, 1)).scale(1, 0.85, 1).move(x, y, z)
        for i, (x, y, z, r) in enumerate(crowns)
    )
    boughs = join(tube([(0, y - 2, 0), (x, y, z)], radius * 0.4, 3, caps=False) for x, y, z, _ in crowns[1:])
    near = trunk(top, radius, bark) + boughs.paint(bark) + graded(leaves, low, high).mottle(0.05)

    (left, bottom, _), (right, tip, _) = leaves.bounds
    outline = lump(1, 3, 6, 3).scale((right - left) * 0.5, (tip - bottom) * 0.54, (right - left) * 0.5)
    stem = lathe([(radius * 1.2, -0.6), (radius * 0.7, top)], 3, caps=False).paint(bark)
    # Round the corners of each rough lump.
    leaves = [(x, y, z, r * 1.15) for x, y, z, r in crowns]
    return tree(near, stem + graded(outline.move(y=(tip + bottom) / 2), low, high), radius * 1.15, top, leaves)


def oak(low, high):
    return broadleaf([(0, 6.3, 0, 2.7), (1.9, 4.9, 0.6, 1.9), (-1.5, 5.1, 1.4, 1.8), (-0.5, 4.8, -1.9, 2)], low, high)


def pine(low, high):
    def boughs(tiers, sides):
        cones = (cone(r, h, sides).turn(y=y * 31).roughen(0.14, sides).move(y=y) for r, y, h in tiers)
        return graded(join(cones), low, high).mottle(0.05)

    tiers = [(2.7, 3.4, 3.4), (2.2, 5.2, 3.2), (1.6, 7, 2.9), (1, 8.8, 2.7)]
    near = trunk(4, 0.32, WOOD_DARK) + boughs(tiers, 7)
    stem = lathe([(0.4, -0.6), (0.25, 4)], 3, caps=False).paint(WOOD_DARK)
    # The ball through each cone's rim and tip, a little wider for its rough edges.
    middles = [(y + (h * h - r * r) / (2 * h), r, y) for r, y, h in tiers]
    leaves = [(0, middle, 0, float(np.hypot(r, middle - y)) * 1.15) for middle, r, y in middles]
    return tree(near, stem + boughs([(2.7, 3.4, 5), (1.7, 6.7, 4.8)], 5), 0.38, leaves=leaves)


def dead_tree():
    color = mix(CHARCOAL, WOOD_DARK, 0.45)
    bough = tube([(0, 0, 0), (1.1, 0.7, 0.2), (1.5, 1.9, -0.1), (2.3, 2.5, 0.2)], [0.24, 0.17, 0.1, 0], 3, caps=False)
    boughs = join(bough.scale(1.2 - i * 0.1).turn(y=i * 137).move(y=2.2 + i * 0.65) for i in range(5))
    return tree(trunk(5.2, 0.42, color) + boughs.paint(color), None, 0.45, 5.2)


def frond(length, width):
    spine = [(0, 0, 0), (0, length * 0.3, length * 0.5), (0, length * 0.02, length)]
    side = (width, length * 0.2, length * 0.5)
    return triangles([(spine[0], spine[1], side), (spine[1], spine[2], side)]).both_sides().two_sided()


def palm():
    stem = tube([(0, -0.5, 0), (0.2, 2, 0), (0.7, 4.2, 0), (1.5, 6.2, 0)], [0.36, 0.26, 0.21, 0.18], 5, caps=False)
    leaves = frond(3.4, 0.6).turn(x=10).around(6) + frond(2.6, 0.5).turn(x=-25, y=30).around(4)
    return tree(stem.paint(WOOD_LIGHT).mottle(0.1) + graded(leaves, LEAF, SPRING).move(1.5, 6.2, 0), None, 0.35)


def blades(count, height, spread, low, high, width=0.05):
    """A tuft of single-triangle leaves that lean outwards."""
    random = np.random.default_rng(count)
    blade = triangles([(-width, -0.05, 0), (width, -0.05, 0), (0, height, height * 0.4)]).two_sided()
    tuft = join(
        blade.scale(random.uniform(0.65, 1.2)).move(z=random.uniform(0, spread)).turn(y=i * 137) for i in range(count)
    )
    return graded(tuft, low, high)


def flowers(color):
    bloom = lathe([(0, -0.07), (0.085, 0), (0, 0.025)], 4).paint(color)
    stalk = triangles([(-0.015, -0.45, 0), (0.015, -0.45, 0), (0, 0, 0)]).two_sided().paint(LEAF)
    return join((bloom + stalk).move(y=0.3 + i * 0.04, z=0.15 + i * 0.12).turn(y=i * 137) for i in range(4))


def mushroom(color):
    stem = lathe([(0.1, -0.05), (0.06, 0.32)], 5, caps=False).paint(CREAM)
    return stem + lathe([(0.27, 0.28), (0.2, 0.42), (0, 0.48)], 7).paint(color).mottle(0.08)


def boulder(seed):
    rocks = stone(1.5, seed) + stone(0.9, seed + 1, shade(STONE, 0.9)).move(1.3, 0, 0.6)
    return facing_up(rocks, mix(MOSS, STONE, 0.35), 0.93)


def crag_outline(radius):
    corners = int(radius * 1.5)
    return circle(corners) * radius * np.random.default_rng(corners).uniform(0.93, 1.05, (corners, 1))


def crag(radius):
    """A table of rock to climb. Its walls are plumb, so that a climber keeps hold all the way up."""
    outline = crag_outline(radius)
    random = np.random.default_rng(2)
    levels = [-4, 1.4, 3, 4.4, 6, 7.5, CRAG_HEIGHT]
    rings = [outline + (0, y, 0) + random.uniform(-0.5, 0.5, (len(outline), 1)) * (0, y < 7, 0) for y in levels]
    rock = graded(loft(rings), STONE_DARK, STONE_LIGHT).mottle(0.09)
    return Prop(rock.paint(GRASS, lambda x, y, z: y > 7.55), "mesh", 500, layer="Wall", tag="Stone")


def ivy(radius):
    """Hangs on the crag of the same radius, and shows that it can be climbed."""
    outline, random = crag_outline(radius), np.random.default_rng(5)
    leaf = polygon([(0, 0.3, 0), (0.24, 0.05, 0), (0, -0.32, 0.06), (-0.24, 0.05, 0)]).two_sided()
    leaves = []
    for a, b in zip(outline, np.roll(outline, -1, 0)):
        yaw = np.degrees(np.arctan2(a[2] - b[2], b[0] - a[0]))
        root = mix(a, b, random.uniform(0.25, 0.75)) * (1 + 0.1 / radius)
        for y in np.arange(CRAG_HEIGHT - 0.3, random.uniform(0, 5), -0.36):
            leaves.append(
                leaf.turn(z=random.uniform(-40, 40))
                .move(x=random.uniform(-0.4, 0.4))
                .turn(y=yaw)
                .move(*root + (0, y, 0))
            )
    return Prop(join(leaves).paint(LEAF).mottle(0.15), draw_distance=130, shadow=False)


def web():
    spokes = [np.array([np.sin(a), np.cos(a), 0]) for a in np.linspace(0, 2 * np.pi, 9)]
    threads = [((0, 0, 0), spoke * 3) for spoke in spokes[1:]]
    threads += [(a * r, b * r) for a, b in zip(spokes, spokes[1:]) for r in (0.7, 1.4, 2.1)]
    return join(tube(thread, 0.025, 3, caps=False) for thread in threads).move(y=2.1).paint(WHITE)


# Metres from its bounds within which the view leaves out undergrowth as tall as the knees: it has no collider that
# the view could keep out of, and so near the eye it would spread its fronds over the display's bottom panels.
BESIDE_THE_EYE = 2.5
# Metres from a bush's bounds within which the picture leaves it out, as it does tall undergrowth.
BUSH_BY_THE_EYE = 2.5


def undergrowth(mesh, distance=45, tall=False):
    return Prop(mesh, draw_distance=distance, shadow=False, hidden_within=BESIDE_THE_EYE if tall else 0)


def props():
    bush = lump(0.9, 1, 6, 3).move(y=0.45) + lump(0.62, 2, 5, 3).move(0.8, 0.3, 0.2)
    # Balls a little within its two lumps, which the view keeps out of and beasts walk through; a player walks up to
    # the hull round the leaves, which follows their faces as no ball does, and which nothing else meets.
    bush_room = [{"capsule": {"center": [0, 0.45, 0], "radius": 0.85, "height": 1.7}}]
    bush_room += [{"capsule": {"center": [0.8, 0.3, 0.2], "radius": 0.58, "height": 1.16}}]
    bush_room += [{"hull": {}, "layer": "PlayerBarrier"}]
    # Upright round each lump as wide as its leaves at the height of the legs and hands, up to its top, so that a body
    # stops where the leaves begin.
    bush_body = [{"capsule": {"center": [0, 0.25, 0], "radius": 0.84, "height": 2.3}}]
    bush_body += [{"capsule": {"center": [0.8, 0.15, 0.2], "radius": 0.58, "height": 1.7}}]
    log = cylinder(0.4, 4, 6).move(y=-2).turn(z=90).move(y=0.3)
    log = facing_up(log.paint(BARK).paint(WOOD_LIGHT, lambda x, y, z: abs(x) > 1.95), MOSS).mottle()
    birch = [(0, 6.4, 0, 1.8), (0.9, 4.8, 0.3, 1.4), (-0.8, 5, -0.4, 1.35)]
    toadstools = mushroom(RED) + mushroom(RED).scale(0.6).move(0.35, 0, 0.2)
    lily = cylinder(0.5, 0.03, 6).paint(LEAF)
    return {
        "Oak": oak(LEAF_DARK, SPRING),
        "OakGold": oak(rgb("#a85a28"), rgb("#edb845")),
        "OakDark": oak(rgb("#24403c"), rgb("#4f7d58")),
        "Blossom": oak(rgb("#c26a82"), rgb("#f7c6c8")),
        "Birch": broadleaf(birch, LEAF, rgb("#c3d266"), BONE, 0.22),
        "Pine": pine(rgb("#27523c"), rgb("#5d9455")),
        "DeadTree": dead_tree(),
        "Palm": palm(),
        # Left out a step from the eye, as the view comes in close over one at the player's back: its leaves would
        # otherwise lie in one green slab over the stick or the fight's buttons.
        "Bush": Prop(
            graded(bush, LEAF_DARK, GRASS).mottle(), bush_room, 90, layer=FOLIAGE, hidden_within=BUSH_BY_THE_EYE
        ),
        # The same, planted by the town's square, where it stands in the way: everyone walks round it.
        "GardenBush": Prop(graded(bush, LEAF_DARK, GRASS).mottle(), bush_body, 90, hidden_within=BUSH_BY_THE_EYE),
        "Fern": undergrowth(graded(frond(0.95, 0.16).turn(x=-22).around(5), LEAF, SPRING), tall=True),
        "Grass": undergrowth(blades(7, 0.42, 0.3, GRASS, rgb("#b4cf66")), 40),
        "Reeds": undergrowth(blades(8, 1.4, 0.4, MOSS, mix(STRAW, GRASS, 0.5), 0.06), 70, tall=True),
        "Wheat": undergrowth(blades(10, 1, 0.7, STRAW, rgb("#f0d582"), 0.09), 90, tall=True),
        "Daisies": undergrowth(flowers(WHITE)),
        "Buttercups": undergrowth(flowers(GOLD)),
        "Poppies": undergrowth(flowers(mix(RED, ORANGE, 0.3))),
        "Heather": undergrowth(blades(9, 0.45, 0.3, PURPLE, PINK, 0.09), 55),
        "Toadstools": undergrowth(toadstools),
        "GiantToadstool": Prop(mushroom(mix(PURPLE, PINK, 0.3)).scale(6, 7, 6), post(0.5, 3), 160),
        "Lily": undergrowth(lily + lily.scale(0.6).move(0.9, 0, 0.3) + cone(0.16, 0.2, 5).paint(PINK), 80),
        "Pebbles": undergrowth(stone(0.22, 3) + stone(0.13, 4, STONE_LIGHT).move(0.4, 0, 0.2)),
        "Boulder": Prop(boulder(1), "mesh", 240, tag="Stone"),
        "Log": Prop(log, "mesh", 90, tag="Wood"),
        "Web": Prop(web(), draw_distance=90),
        "Crag": crag(20),
        "CragIvy": ivy(20),
        "Tor": crag(7),
    }


def make(out):
    write_props(out / "Props/Nature.glb", props())
