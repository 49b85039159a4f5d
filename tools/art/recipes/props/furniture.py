"""What people leave about: in the streets, on the farm, on the shore and in camps."""

import numpy as np

from kit.space import rotation
from kit.mesh import cone, cylinder, join, lathe, loft, polygon, prism, triangles, tube
from kit.palette import (
    BLUE,
    BONE,
    CHARCOAL,
    CREAM,
    GOLD,
    INK,
    LEAF,
    LEATHER,
    LINEN,
    ORANGE,
    RED,
    STONE,
    STRAW,
    TEAL,
    WATER,
    WOOD,
    WOOD_DARK,
    WOOD_LIGHT,
    shade,
)
from recipes.props.buildings import LAMPLIGHT, MASONRY, box_round
from recipes.props.parts import Prop, beam, block, lump, post, solid, write_props

# Metres from a banner, a stall or a lamp within which a view that passes it leaves it, or its awning or lantern, out
# of the picture.
NEAR_THE_EYE = 1.8


def barrel():
    staves = lathe([(0.36, 0), (0.45, 0.35), (0.45, 0.7), (0.36, 1.05)]).paint(WOOD).mottle(0.08)
    return staves + join(lathe([(0.45, y), (0.45, y + 0.07)], caps=False) for y in (0.2, 0.78)).paint(CHARCOAL)


def crate():
    frame = beam((0.43, 0, 0.43), (0.43, 0.92, 0.43), 0.11, WOOD) + beam(
        (-0.4, 0.05, 0.43), (0.4, 0.85, 0.43), 0.09, WOOD
    )
    return block(0.88, 0.88, 0.88, WOOD_LIGHT) + frame.around(4)


def stall(cloth):
    profile = [(2.9, -1.3), (3.1, -0.3), (2.5, 1.5), (2.2, 1.5)]
    stripes = join(
        polygon([(x, *a), (x, *b), (x + 0.5, *b), (x + 0.5, *a)]).paint(CREAM if i % 2 else cloth)
        for i, x in enumerate(np.arange(-1.75, 1.75, 0.5))
        for a, b in zip(profile, profile[1:])
    )
    poles = (beam((1.6, 0, 1.1), (1.6, 2.6, 1.1), 0.12) + beam((1.6, 0, -1.1), (1.6, 2.9, -1.1), 0.12)).both_sides()
    # Low boards from the counter's ends back to the rear poles and between those: the keeper's room behind the counter
    # is hers, and a customer stays before it.
    sides = block(0.08, 0.75, 1.25, WOOD_DARK).move(1.6, 0, -0.48).both_sides()
    boards = sides + block(3.28, 0.75, 0.08, WOOD_DARK).move(z=-1.1)
    counter = block(3.1, 0.85, 1, WOOD).mottle() + block(3.3, 0.08, 1.15, WOOD_LIGHT).move(y=0.85)
    for x, color in ((-1, RED), (0, LEAF), (1, ORANGE)):
        heap = lump(0.15, 1, 5, 3).move(z=0.19).around(4) + lump(0.15, 2, 5, 3).move(y=0.14)
        counter += (block(0.8, 0.14, 0.75, WOOD_DARK) + heap.paint(color).mottle(0.1).move(y=0.2)).move(x, 0.93)
    # Its own shape, so that the awning stops a camera and one can still stand under it. Beside the eye only the awning
    # is left out of the picture: the counter, its goods and the keeper behind it stay.
    below = poles + boards + counter.move(z=0.6)
    return Prop(stripes.two_sided() + below, "mesh", hidden_within=NEAR_THE_EYE, close=below)


def fountain():
    basin = lathe([(3, 0), (3, 0.7), (2.6, 0.7), (2.6, 0.3)], 10, caps=False)
    stem = lathe(
        [(0.8, 0.3), (0.4, 1), (0.4, 1.7), (1.4, 2.2), (1.2, 2.2), (0.25, 2.1), (0.2, 3.2), (0.45, 3.4), (0, 3.6)], 10
    )
    water = cylinder(2.65, 0.5, 10) + cylinder(1.2, 0.04, 10).move(y=2.15)
    jets = tube([(0, 2.2, 1.3), (0, 1.9, 1.7), (0, 0.5, 1.95)], 0.05, 3).around(5).paint(shade(WATER, 1.6))
    sun = lathe([(0, 3.5), (0.4, 4), (0, 4.5)], 4).paint(GOLD)
    return Prop(
        (basin + stem).paint(MASONRY).mottle() + water.paint(shade(WATER, 1.2)) + jets + sun, "mesh", 160, tag="Stone"
    )


def lamp():
    arm = beam((0, 3.15, 0), (0, 3.15, 0.8), 0.1)
    pole = block(0.34, 0.5, 0.34, STONE) + beam((0, 0, 0), (0, 3.3, 0), 0.15) + arm
    glass, cap = lathe([(0.13, 0), (0.2, 0.38)], 4), cone(0.3, 0.25, 4).move(y=0.38)
    hung = np.array([0, 2.5, 0.7])
    # Its own shape, so that the lantern stops a camera. Beside the eye the lantern, which hangs at its height and so
    # near would fill a side of the picture with its glow, is left out of it; the post and its arm stay.
    collider = post(0.18, 3.3) + [box_round(arm.points.reshape(-1, 3), [None] * 3)]
    collider += stepping_in(glass, hung) + stepping_in(cap, hung)
    return Prop(pole + (glass.glow(LAMPLIGHT) + cap.paint(CHARCOAL)).move(*hung), collider, hidden_within=NEAR_THE_EYE,
                close=pole)


def stepping_in(part, at, bands=4, spare=0.02):
    """Boxes a little round a part that narrows or widens evenly from its foot to its top, such as a lantern's glass or
    its cap, a band of its height each, placed at `at`: one box round the whole lantern stood 0.2 m out from its
    narrow foot, and stopped a view that passed under it with nothing drawn there."""
    points = part.points.reshape(-1, 3)
    foot, top = points[:, 1].min(), points[:, 1].max()

    def reach(y):
        """How far the part reaches out along X and Z at height `y`, between its two rings."""
        ring = [np.abs(points[np.isclose(points[:, 1], end, atol=1e-3)][:, [0, 2]]).max(0) for end in (foot, top)]
        return ring[0] + (ring[1] - ring[0]) * (y - foot) / (top - foot)

    boxes = []
    for band in range(bands):
        low, high = foot + (top - foot) * band / bands, foot + (top - foot) * (band + 1) / bands
        # Widest at one end of the band.
        half = np.maximum(reach(low), reach(high)) + spare
        center = [at[0], at[1] + (low + high) / 2, at[2]]
        size = [half[0] * 2, high - low + spare * 2, half[1] * 2]
        boxes.append({"box": {"center": [round(float(v), 3) for v in center],
                              "size": [round(float(v), 3) for v in size]}})
    return boxes


def goods():
    """Two barrels and three crates, one askew with a smaller one on it and another beside it, each with a collider of
    its own that follows it: one box over the whole heap, as tall as the top crate, stood over the barrels too, and a
    view that passed behind one who stood with their back to them climbed over it to look steeply down."""
    barrels = [(0, 0, 0), (0.5, 0, -0.8)]
    crates = [(crate(), 15, (-1, 0, -0.3)), (crate().scale(0.7), 0, (-1, 0.88, -0.3))]
    # Between the bottom crate's side and the two barrels lay a slot a little wider than a body's collider and
    # narrower than the figure: one who walked in stood wedged there with both arms in the crate and a barrel. A small
    # crate fills it, flush with the bottom one's front.
    crates.append((crate().scale(0.62), 15, tuple(rotation(y=15) @ (0.8, 0, -0.185) + crates[0][2])))
    mesh = join([barrel().move(*at) for at in barrels] + [part.turn(y=yaw).move(*at) for part, yaw, at in crates])
    standing = post(0.45, 1.1)[0]["capsule"]
    collider = [
        {"capsule": standing | {"center": [round(float(v), 3) for v in np.add(standing["center"], at)]}}
        for at in barrels
    ]
    for part, yaw, at in crates:
        box = box_round(part.points.reshape(-1, 3), [None] * 3)["box"]
        center = rotation(y=yaw) @ box["center"] + at
        collider.append({"box": box | {"center": [round(float(v), 3) for v in center], "yaw": yaw}})
    return Prop(mesh, collider, 80)


def bunting():
    """Hangs across a street. Beside the eye, the flags, which hang over the heads of those who pass and so near would
    fill the top of the picture, are left out of it; the posts stay."""
    cord = [np.array([x, 4.2 + 0.035 * x * x, 0]) for x in np.linspace(-4.2, 4.2, 13)]
    flags = join(
        triangles([a, b, (a + b) / 2 - (0, 0.6, 0)]).paint([RED, GOLD, BLUE, CREAM][i % 4])
        for i, (a, b) in enumerate(zip(cord, cord[1:]))
    )
    posts = beam((4.2, 0, 0), (4.2, 5, 0), 0.13).both_sides()
    return Prop(flags.two_sided() + posts, posts_along_x((-4.2, 4.2), 0.1, 5), shadow=False,
                hidden_within=NEAR_THE_EYE, close=posts)


def fence():
    posts = beam((1.5, -0.5, 0), (1.5, 1.15, 0), 0.16).both_sides()
    return posts + beam((-1.6, 0.9, 0), (1.6, 0.95, 0), 0.1, WOOD) + beam((-1.6, 0.5, 0), (1.6, 0.42, 0), 0.1, WOOD)


def signpost():
    arrow = prism([(-0.3, -0.14), (0.65, -0.14), (0.9, 0), (0.65, 0.14), (-0.3, 0.14)], 0.2).paint(WOOD_LIGHT)
    return beam((0, -0.3, 0), (0, 2.4, 0), 0.15) + arrow.move(y=2.1) + arrow.turn(y=130).move(y=1.7)


def cart():
    wheel = (
        (cylinder(0.6, 0.12, 10).paint(WOOD) + cylinder(0.15, 0.2, 6).paint(CHARCOAL)).turn(z=-90).move(0.85, 0.6, 0)
    )
    side = wheel + block(0.1, 0.5, 2.4, WOOD_LIGHT).move(0.75, 0.7) + beam((0.5, 0.7, 1), (0.45, 0.1, 2.8), 0.1)
    return (
        side.both_sides()
        + block(1.5, 0.12, 2.4, WOOD).move(y=0.62)
        + lump(1, 4).scale(0.72, 0.6, 1.15).paint(STRAW).move(y=1.15).mottle()
    )


def boat():
    stations = [(-2, 0.45, 0.55), (-1, 0.8, 0.45), (0.8, 0.75, 0.48), (2.2, 0.02, 0.75)]
    section = [(-1, 1), (-0.6, -0.3), (0.6, -0.3), (1, 1), (0.85, 1), (0.5, 0.2), (-0.5, 0.2), (-0.85, 1)]
    hull = loft([[(x * w, y * h, z) for x, y in section] for z, w, h in stations]).paint(WOOD).mottle(0.07)
    return hull + join(block(1.35, 0.06, 0.35, WOOD_LIGHT).move(0, 0.3, z) for z in (-0.9, 0.5))


def wreck():
    sail = triangles([(0.1, 8, 0), (0.1, 4, 0), (0.6, 4.6, -3.5)]).two_sided().paint(LINEN)
    return (boat().scale(3.2, 4, 3.2) + beam((0, 0, 0), (0, 8.5, 0), 0.35) + sail).turn(x=-6, z=18)


def tent(cloth):
    canvas = prism([(-2, -0.3), (2, -0.3), (0, 2.6)], 4).paint(cloth).mottle(0.05)
    flap = prism([(-0.7, 0), (0.7, 0), (0, 1.9)], 0.04).paint(INK).move(z=2.01)
    poles = beam((2, -0.2, 2.05), (-0.35, 3.1, 2.05), 0.12).both_sides().around(2)
    # Steps under the sloping canvas, as deep as the poles stand, and up to where the poles cross.
    steps = [((0, 0.9), 3.7), ((0.9, 1.8), 2.5), ((1.8, 3.1), 1.2)]
    collider = [shape for (bottom, top), width in steps for shape in solid(width, top, 4.25, bottom)]
    return Prop(canvas + flap + poles, collider, 170)


def stakes():
    stake = lathe([(0.18, -0.6), (0.18, 2), (0, 2.6)], 5).paint(WOOD).paint(WOOD_LIGHT, lambda x, y, z: y > 2)
    row = join(stake.scale(1, 1 + 0.12 * np.sin(i * 2.4), 1).turn(x=-8).move(x=i * 0.42) for i in range(-4, 5))
    return row.mottle(0.07) + beam((-1.9, 1.1, 0.05), (1.9, 1.2, 0.05), 0.14)


def banner(cloth):
    flag = prism([(-0.55, 3.7), (0.55, 3.7), (0.55, 1.9), (0, 1.5), (-0.55, 1.9)], 0.04).paint(cloth)
    sign = prism([(0, 3.2), (0.3, 2.75), (0, 2.3), (-0.3, 2.75)], 0.08).paint(GOLD)
    return beam((0, -0.3, 0), (0, 4.1, 0), 0.12) + (flag + sign + beam((-0.7, 3.7, 0), (0.7, 3.7, 0), 0.08)).move(z=0.1)


def ribs():
    rib = tube([(1.1, -0.2, 0), (1.35, 0.8, 0), (0.9, 1.7, 0), (0.25, 2, 0)], [0.13, 0.12, 0.09, 0], 4, caps=False)
    return join(rib.scale(1 - 0.1 * abs(i)).move(z=i * 0.6) for i in range(-1, 4)).both_sides().paint(BONE)


def posts_along_x(xs, radius, height):
    """A capsule collider, as `post` makes it, round each of several posts."""
    return [{"capsule": post(radius, height)[0]["capsule"] | {"center": [x, (height - radius) / 2, 0]}} for x in xs]


def props():
    bench = block(2, 0.1, 0.55, WOOD_LIGHT).move(y=0.42) + block(0.15, 0.42, 0.45, WOOD_DARK).move(x=0.75).both_sides()
    haystack = lathe([(1.4, -0.3), (1.5, 0.9), (1, 1.9), (0, 2.6)]).roughen(0.08).paint(STRAW).mottle(0.07)
    return {
        "Barrel": Prop(barrel(), post(0.45, 1.1), 70),
        "Goods": goods(),
        "Bench": Prop(bench, solid(2, 0.5, 0.55), 70, tag="Wood"),
        "RedStall": stall(RED),
        "BlueStall": stall(BLUE),
        "TealStall": stall(TEAL),
        "Fountain": fountain(),
        # The box round the lantern keeps a view from standing behind it.
        "Lamp": lamp(),
        # Only its two posts stand where one walks.
        "Bunting": bunting(),
        # Out to the ends of its rails and up to the tops of its posts, so that one who stands against it keeps the
        # hands that hang outside the body out of the wood.
        "Fence": Prop(fence(), solid(3.22, 1.15, 0.2), tag="Wood"),
        # Its arrows too, which stand out at the height of the head and would otherwise hang across a view.
        "Signpost": Prop(signpost(), "mesh"),
        # The bed a little past the straw that bulges over its boards, the wheels a little past their hubs, and each
        # shaft out to its tip, with room between the shafts where nothing is drawn.
        "Cart": Prop(
            cart(),
            solid(1.8, 1.5, 2.6)
            + solid(2.06, 1.2, 1.2)
            + [{"box": {"center": [x, 0.375, 2.04], "size": [0.2, 0.75, 1.66]}} for x in (-0.475, 0.475)],
        ),
        # As wide as the heap where it bulges, at the height of the hips.
        "Haystack": Prop(haystack, post(1.55, 2.4), 200),
        "Boat": Prop(boat(), [{"box": {"center": [0, 0.3, 0.1], "size": [1.5, 1.1, 4.2]}}], shadow=False),
        "Wreck": Prop(wreck(), "mesh", 300, tag="Wood"),
        "Tent": tent(LINEN),
        "HideTent": tent(LEATHER),
        "Stakes": Prop(stakes(), solid(3.8, 2.4, 0.5), 170),
        # The flag too, above the heads of those who pass, which a view going by would otherwise end inside.
        "Banner": Prop(banner(BLUE), post(0.12, 4) + solid(1.5, 3.8, 0.3, 1.9), hidden_within=NEAR_THE_EYE),
        "WarBanner": Prop(banner(RED), post(0.12, 4), hidden_within=NEAR_THE_EYE),
        # Too close together to walk between.
        "Ribs": Prop(ribs(), [{"box": {"center": [0, 1, 0.6], "size": [2.7, 2, 2.6]}}]),
    }


def make(out):
    write_props(out / "Props/Furniture.glb", props())
