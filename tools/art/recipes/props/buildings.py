"""Houses, walls, bridges and ruins."""

import numpy as np

from kit.mesh import box, circle, cone, cylinder, join, lathe, loft, polygon, prism, triangles, tube
from kit.palette import (
    BLUE,
    BRICK,
    CHARCOAL,
    CREAM,
    FLAME,
    GOLD,
    INK,
    LEAF,
    LINEN,
    MOSS,
    PINK,
    RED,
    STONE,
    STONE_DARK,
    STONE_LIGHT,
    STRAW,
    TEAL,
    WOOD,
    WOOD_DARK,
    WOOD_LIGHT,
    mix,
    rgb,
    shade,
)
from recipes.props.parts import Prop, beam, block, facing_up, graded, lump, post, solid, write_props

STOREY = 3.0
# Where a house's jutting floors and eaves begin to stop things: above the head of anyone who walks along its walls.
OVERHEAD = 2.5
SLATE = rgb("#56708f")
LAMPLIGHT = rgb("#ffd583")
MASONRY = mix(STONE_LIGHT, LINEN, 0.3)


def board(x, y, width, height, color, depth=0.1):
    """A flat piece on a wall that lies in the XY plane; (x, y) is the middle of its lower edge."""
    piece = block(width, height, depth * 2, color)
    return piece.keep(lambda *_: piece.normals[:, 2] > -0.5).move(x, y)


def window(x, y, shutters, planted):
    parts = [board(x, y - 0.08, 0.92, 1.16, WOOD_DARK, 0.06), board(x, y, 0.72, 1, INK, 0.08).glow(LAMPLIGHT)]
    parts += [board(x, y, 0.06, 1, WOOD_DARK), board(x, y + 0.5, 0.72, 0.06, WOOD_DARK)]
    parts += [board(x + side * 0.64, y - 0.03, 0.34, 1.06, shutters, 0.07) for side in (-1, 1)]
    if planted:
        blooms = (
            lump(0.17, i, 4, 2).paint(c).move(x - 0.36 + i * 0.24, y - 0.03, 0.2)
            for i, c in enumerate([LEAF, RED, LEAF, PINK])
        )
        parts += [board(x, y - 0.35, 1.05, 0.25, WOOD, 0.32), *blooms]
    return join(parts)


def door(x, width=1.3, height=2.3):
    arch = [(-0.5, 0), (0.5, 0), (0.5, 0.82), (0.25, 1), (-0.25, 1), (-0.5, 0.82)]
    leaf = prism(arch, 0.4).scale(width, height, 1).paint(WOOD).mottle(0.07)
    frame = prism(arch, 0.34).scale(width + 0.35, height + 0.18, 1).paint(WOOD_DARK)
    fittings = join(board(0, y, width, 0.08, CHARCOAL, 0.22) for y in (0.5, 1.6)) + board(
        0.4, 1.05, 0.1, 0.1, GOLD, 0.26
    )
    return (leaf + frame + fittings + block(width + 0.6, 0.12, 1.3, STONE)).move(x)


def facade(width, shutters, front, ground_floor):
    """One storey of timber framing: bays of windows and braces, and the door at the front."""
    bays = max(round(width / 2.3), 2)
    edges = np.linspace(-width / 2, width / 2, bays + 1)
    parts = [board(x, 0, 0.24, STOREY, WOOD_DARK) for x in edges] + [
        board(0, STOREY - 0.24, width, 0.24, WOOD_DARK, 0.12)
    ]
    for i, (left, right) in enumerate(zip(edges, edges[1:])):
        if front and ground_floor and i == bays // 2:
            parts.append(door((left + right) / 2))
        elif front or i % 2:
            parts.append(window((left + right) / 2, 1.25, shutters, front))
        else:
            parts.append(beam((left, 0.2, 0), (right, STOREY - 0.2, 0), 0.16))
    return join(parts)


def roof(length, span, rise, color):
    """Rows of overlapping tiles on a ridge along X, with the eaves at y = 0."""
    rows, columns = 6, round(length / 0.9)
    edges = np.linspace(-length / 2, length / 2, columns + 1)
    slope = [np.array([0, rise * (1 - t) ** 1.15, span / 2 * t]) for t in np.linspace(0, 1, rows + 1)]
    lip, random, tiles = np.array([0, 0.13, 0]), np.random.default_rng(columns), []
    for upper, lower in zip(slope, slope[1:]):
        for left, right in zip(edges, edges[1:]):
            corners = [
                upper + (left, 0, 0),
                lower + lip + (left, 0, 0),
                lower + lip + (right, 0, 0),
                upper + (right, 0, 0),
            ]
            tiles.append(polygon(corners).paint(shade(color, random.uniform(0.9, 1.08))))
        tiles.append(box(length, 0.13, 0.02).move(*lower + lip / 2).paint(shade(color, 0.7)))
        ends = (edges[0], 0, 0), (edges[-1], 0, 0)
        tiles.append(polygon([upper + ends[0], upper + ends[1], lower + ends[1], lower + ends[0]]).paint(WOOD_DARK))
    tiles += [tube([point + (x, 0, 0) for point in slope[::2]], 0.19, 4).paint(WOOD_DARK) for x in edges[[0, -1]]]
    return join(tiles).around(2) + beam((edges[0] - 0.2, rise, 0), (edges[-1] + 0.2, rise, 0), 0.28)


def attic(length, span, rise, color):
    return prism([(-span / 2, 0), (span / 2, 0), (0, rise)], length).turn(y=90).paint(color)


def gabled_roof(length, span, plaster, color):
    """A roof with its gables, to set on walls of that length and span."""
    rise = span * 0.55
    timber = board(0, 0, 0.22, rise * 0.9, WOOD_DARK) + board(0, rise * 0.36, span * 0.58, 0.2, WOOD_DARK, 0.08)
    gables = timber.move(z=length / 2).turn(y=90).around(2)
    return (
        attic(length, span, rise * 0.92, plaster)
        + gables
        + roof(length + 1.1, span + 1.3, rise + 0.55, color).move(y=-0.35)
    )


def chimney(height):
    return block(0.9, height, 0.9, STONE).mottle() + block(1.15, 0.25, 1.15, STONE_DARK).move(y=height)


def house(width, depth, storeys, tiles, shutters, plaster=CREAM, gable_in_front=False):
    parts = [block(width + 0.26, 2.7, depth + 0.26, STONE).move(y=-2).mottle()]
    for storey in range(storeys):
        w, d = width + storey * 0.6, depth + storey * 0.6  # Upper floors jut out.
        walls = [block(w, STOREY, d, plaster)]
        for yaw, length, distance in ((0, w, d), (90, d, w), (180, w, d), (270, d, w)):
            walls.append(facade(length, shutters, yaw == 0, storey == 0).move(z=distance / 2).turn(y=yaw))
        parts.append(join(walls).move(y=storey * STOREY))

    eaves = storeys * STOREY
    length, span, yaw = (d, w, 90) if gable_in_front else (w, d, 0)
    top = gabled_roof(length, span, plaster, tiles) + chimney(span * 0.55 + 0.9).move(length * 0.28, 0, -0.9)
    far = block(w, eaves + 1, d, shade(plaster, 0.9)).move(y=-1)
    far += attic(length + 1, span + 1.2, span * 0.6, tiles).turn(y=yaw).move(y=eaves - 0.3)
    # Over the ridge beam, so that a camera over the roof stops at it rather than inside.
    ridge = eaves + span * 0.55 + 0.4
    storeys_drawn, roof_drawn = join(parts), top.turn(y=yaw).move(y=eaves)
    mesh = storeys_drawn + roof_drawn
    # The window boxes stand out from the ground floor's front, and the chimney over the ridge.
    set_out = window_boxes(mesh, depth / 2 + 0.15, (width + 0.3) / 2) + enclosing(mesh, ridge, ridge + 3, ridge - 0.6)
    ground_floor = solid(width + 0.3, ridge, depth + 0.3)
    return Prop(mesh, ground_floor + overhang(storeys_drawn, roof_drawn, ground_floor[0], ridge) + set_out, 420, far)


def overhang(storeys, roof, ground_floor, top):
    """Over the head, a box round each part of a house that juts out beyond the `ground_floor`'s box, from where it
    juts out: the upper floors up to the eaves, and the roof up to the `top`. Each stands round what is drawn there
    and no further: one box as wide as the eaves from above the head up stood a metre out from the walls below them,
    and the view behind one who walked along a tall house, or down the lane between it and the town wall, stopped in
    that air some 3 m from the head."""
    half = np.array(ground_floor["box"]["size"])[[0, 2]] / 2
    boxes = []
    for drawn, upper in ((storeys, None), (roof, top)):
        points = drawn.points.reshape(-1, 3)
        points = points[points[:, 1] > OVERHEAD]
        out = points[(np.abs(points[:, [0, 2]]) > half).any(1)]
        if not len(out):
            continue
        box = box_round(points, [None, max(OVERHEAD, float(out[:, 1].min()) - 0.03), None])["box"]
        if upper is not None:
            bottom = box["center"][1] - box["size"][1] / 2
            box["center"][1], box["size"][1] = round((bottom + upper) / 2, 3), round(upper - bottom, 3)
        boxes.append({"box": box})
    return boxes


def window_boxes(mesh, front, side):
    """One box round all that stands out beyond `front` at the height of the ground floor's window boxes, back into the
    walls and out to the house's `side`s: a front even along its length, which one who walks along it slides past
    rather than catches on the end of a window box, a door's handle or the gap between."""
    points = mesh.points.reshape(-1, 3)
    out = points[(points[:, 1] > 0.7) & (points[:, 1] < 1.5) & (points[:, 2] > front)]
    if not len(out):
        return []
    ledge = box_round(out, [None, None, 0])
    ledge["box"]["center"][0], ledge["box"]["size"][0] = 0.0, float(2 * side)
    return [ledge]


def enclosing(mesh, bottom, top, floor=None):
    """A box round all of the mesh between those heights, from `floor` up when it is given."""
    points = mesh.points.reshape(-1, 3)
    return [box_round(points[(points[:, 1] > bottom) & (points[:, 1] < top)], [None, floor or bottom, None])]


def box_round(points, lowest):
    """A box collider a little round the points, its low side moved to `lowest` along the axes where that is given."""
    low, high = points.min(0) - 0.03, points.max(0) + 0.03
    low = [edge if given is None else given for edge, given in zip(low, lowest)]
    center, size = np.round((np.array(low) + high) / 2, 3), np.round(high - low, 3)
    return {"box": {"center": [float(v) for v in center], "size": [float(v) for v in size]}}


def smithy():
    """Open at the front, with the forge against the back wall."""
    posts = join(beam((x, 0, 3), (x, 3.3, 3), 0.32) + beam((x, 2.3, 3), (x * 0.72, 3.3, 3)) for x in (-3.8, 3.8))
    # The side walls reach no further forward than the forge and the bench, so that one who walks in past the smith,
    # heading for what lies beyond the back wall, slides along their fronts and out at a side, rather than into the
    # corner of a side wall and either.
    walls = block(8, 3.3, 0.5, MASONRY).move(z=-3) + block(0.5, 3.3, 1.75, MASONRY).move(3.75, 0, -1.925).both_sides()
    # Its stones reach the side wall, and the bench runs from its other side to the other wall and is as deep, so that
    # no nook is left beside, before or behind either, and nobody stands so near the back wall that the view has no
    # room behind them to turn round and show the way out. The stones run on into the wall, so that their rounded
    # corner lies inside it: left in the open, it made a notch beside the wall's end, whose lip caught one who slid
    # along the front towards the open side.
    forge = block(3.6, 1, 1.7, STONE_DARK, 0.1).move(x=-0.5) + block(2, 0.1, 1.2, INK).glow(rgb("#ff7a26")).move(y=0.97)
    hood = lathe([(1.8, 2.1), (0.8, 3.3), (0.7, 8)], 4).scale(1, 1, 0.75).paint(STONE_DARK)
    bench = block(3.65, 0.15, 1.7, WOOD).move(y=0.85) + block(0.2, 0.85, 1.5, WOOD_DARK).move(x=1.6).both_sides()
    tongs = join(
        board(1.3 + i * 0.45, 1.5, 0.08, 0.9, CHARCOAL) + board(1.3 + i * 0.45, 2.3, 0.3, 0.15, CHARCOAL)
        for i in range(4)
    )
    shelter = gabled_roof(6.4, 8, WOOD_LIGHT, shade(SLATE, 0.8)).turn(y=90).move(y=3.3)
    inside = (forge + hood).move(-1.4, 0, -1.9) + bench.move(1.68, 0, -1.9) + tongs.move(z=-2.75)
    floor = block(8.2, 0.06, 6.6, mix(STONE, STONE_DARK, 0.5))
    return Prop(floor + posts + walls.mottle() + inside + shelter, "mesh", 300)


def round_wall(radius, height, top=None, sides=10):
    """Courses of stone, from below the ground up to `height`."""
    courses = np.linspace(0, 1, round(height / 1.1) + 1)
    profile = [(radius, -3)] + [(radius + ((top or radius) - radius) * t, height * t) for t in courses[1:]]
    return graded(lathe(profile, sides), STONE, MASONRY).mottle(0.05)


def pennant(color):
    flag = triangles([(0, 2, 0), (0, 1.3, 0), (1.7, 1.55, 0.2)]).two_sided().paint(color)
    return beam((0, -0.3, 0), (0, 2.1, 0), 0.07) + flag


def tower(height, tiles):
    gallery = lathe([(2.2, -0.8), (2.8, 0), (2.8, 1.7)], 10).paint(MASONRY).mottle()
    loopholes = board(0, 0.5, 0.45, 0.8, INK, 0.05).move(z=2.66).around(5)
    spire = lathe([(3.4, 1.6), (1.8, 3.3), (0, 6.4)], 10).paint(tiles).mottle(0.07) + pennant(GOLD).move(y=6.2)
    # The gallery juts out over the wall, where a view rising beside the tower would otherwise end inside it.
    overhang = [{"capsule": {"center": [0, height + 0.45, 0], "radius": 2.85, "height": 7.4}}]
    # And the spire's eaves wider still, over the gallery.
    overhang += [{"capsule": {"center": [0, height + 1.7, 0], "radius": 3.45, "height": 6.9}}]
    return Prop(
        round_wall(2.5, height, 2.2) + (gallery + loopholes + spire).move(y=height),
        post(2.45, height + 3) + overhang,
        520,
        kept_whole=True,
    )


def chapel():
    nave = house(7, 9, 1, SLATE, BLUE, MASONRY, gable_in_front=True)
    belfry = block(2.8, 8, 2.8, MASONRY).mottle(0.03) + board(0, 5.6, 1, 1.7, INK, 0.04).move(z=1.4).around(4)
    spire = lathe([(2.6, 8), (1.2, 9.6), (0, 14.5)], 4).paint(SLATE) + lump(0.3, 1, 4, 2).paint(GOLD).move(y=14.6)
    tower = (belfry + spire).move(0, 4, 1)
    # The belfry and its spire, high over the nave's roof, where a view rising over the roof would end inside them.
    return Prop(nave.mesh + tower, nave.collider + enclosing(tower, 7, 20), 520)


def windmill():
    lattice = block(1.5, 5, 0.06, LINEN).move(0.85, 1.6, 0) + join(
        block(1.6, 0.08, 0.14, WOOD).move(0.85, 1.6 + i, 0) for i in range(6)
    )
    sails = join((beam((0, 0, 0), (0, 6.8, 0)) + lattice).turn(z=25 + 90 * i) for i in range(4))
    hub = beam((0, 0, -2), (0, 0, 0.3), 0.5)
    cap = lathe([(2.9, 9.4), (2, 11.4), (0, 12.8)], 10).paint(BRICK).mottle(0.07)
    return Prop(
        round_wall(3.4, 9.5, 2.3) + cap + (sails + hub).move(0, 9.8, 3.6) + door(0).move(z=3.15), post(3.3, 11), 520
    )


def town_wall():
    random = np.random.default_rng(3)
    body = block(6.2, 4.4, 1, mix(STONE, MASONRY, 0.5)).move(y=-1.2) + block(6.2, 0.3, 1.3, MASONRY).move(y=3.2)
    merlons = join(block(0.9, 0.7, 1.2, MASONRY).move(x, 3.5) for x in (-2.25, -0.75, 0.75, 2.25))
    stones = join(
        board(
            x + random.uniform(-0.3, 0.3),
            random.uniform(0.2, 2.6),
            0.85,
            0.42,
            shade(STONE, random.uniform(0.9, 1.2)),
            0.05,
        )
        for x in (-2.3, -1.1, 0, 1.1, 2.3)
    )
    # Up over the merlons, and as wide as the coping and the stones set in the face.
    return Prop(
        body + merlons + stones.move(z=0.5).around(2),
        solid(6.2, 3.2, 1.1) + solid(6.2, 4.2, 1.3, 3.2),
        420,
        body + merlons,
    )


def gate():
    """Spans the road between two towers."""
    half = prism([(0, 5.6), (2, 5.2), (4.2, 3.4), (4.2, 7), (0, 7)], 1.8).paint(MASONRY)
    crest = prism([(-0.55, 0.6), (0.55, 0.6), (0.55, -0.2), (0, -0.7), (-0.55, -0.2)], 2).paint(BLUE)
    sun = box(0.45, 0.45, 2.1).turn(z=45).paint(GOLD)
    # High over the heads of those who pass under it, but in the way of a view that rises beside the towers.
    return Prop(
        half.both_sides() + (crest + sun).move(y=6.3) + roof(7, 2.8, 1.2, BRICK).move(y=7), "mesh", 420, kept_whole=True
    )


def paving(keep, reach, tone=1):
    """Flagstones on level ground, wherever `keep(x, z)` holds."""
    random, stones = np.random.default_rng(7), []
    for row, z in enumerate(np.arange(-reach, reach, 0.78)):
        for x in np.arange(-reach, reach, 1.04) + row % 2 * 0.52:
            if keep(x, z):
                corners = circle(4) * (0.67, 0, 0.49) + random.uniform(-0.045, 0.045, (4, 3)) * (1, 0, 1)
                color = shade(mix(MASONRY, STONE, random.uniform(0, 0.7)), tone * random.uniform(0.94, 1.03))
                stones.append(polygon(corners + (x, 0.02, z)).paint(color))
    return Prop(join(stones), draw_distance=110, shadow=False)


def walkway(length, width, rise, rails):
    """Planks on piles along Z: a bridge when arched, a jetty when level."""

    def deck(z):
        return 0.08 + rise * (1 - (2 * z / length) ** 2)

    steps, piles = np.linspace(-length / 2, length / 2, round(length / 0.7) + 1), np.linspace(
        -length / 2, length / 2, 9
    )
    section = [(-width / 2, 0), (width / 2, 0), (width / 2, -0.25), (-width / 2, -0.25)]
    shades = np.random.default_rng(1).uniform(0.8, 1.02, len(steps))
    planks = join(
        loft([[(x, deck(z) + y, z) for x, y in section] for z in pair], caps=False).paint(shade(WOOD_LIGHT, tone))
        for pair, tone in zip(zip(steps, steps[1:]), shades)
    )
    side = join(beam((width / 2, -7, z), (width / 2, deck(z) + (1.25 if rails else 0.5), z), 0.28) for z in piles)
    for height in (0.55, 1.05) * rails:
        side += tube([(width / 2, deck(z) + height, z) for z in piles], 0.1, 4).paint(WOOD)
    return Prop(planks + side.both_sides(), "mesh", 260, layer="Ground", tag="Wood", shadow=False)


def column(height, color, whole):
    shaft = lathe([(0.62, y) for y in np.linspace(0.5, height, round(height / 1.2) + 1)], 8).paint(color).mottle()
    base = block(1.7, 1.5, 1.7, shade(color, 0.88), 0.1).move(y=-1)
    if whole:
        return base + shaft + block(1.6, 0.45, 1.6, color, 0.1).move(y=height)
    return facing_up(base + shaft.warp(lambda x, y, z: (x, y + (y > height - 0.1) * x * 0.6, z)), mix(color, MOSS, 0.6))


def column_collider(height, top):
    """The square base and the round shaft, with the capital's square on top when it has one; a broken shaft's end
    slants up to 0.4 higher on one side."""
    reach = height if top else height + 0.4
    shaft = [{"capsule": {"center": [0, reach / 2, 0], "radius": 0.64, "height": reach}}]
    return solid(1.7, 0.5, 1.7, -1) + shaft + (solid(1.6, height + 0.45, 1.6, height) if top else [])


def arch(color):
    voussoirs = join(box(1.2, 0.95, 1.2, 0.06).move(y=2.8).turn(z=angle) for angle in np.linspace(-77, 77, 8))
    piers = column(4.2, color, True).move(x=2.8).both_sides()
    return Prop(piers + voussoirs.paint(color).mottle(0.06).move(y=4.55), "mesh", 400, stands_alone=True)


def menhir(color, rune):
    rock = (
        lathe([(0.95, -1), (1, 1.4), (0.8, 3), (0.4, 3.7)], 6)
        .scale(1, 1, 0.55)
        .roughen(0.08, 2)
        .paint(color)
        .mottle(0.07)
    )
    strokes = [((0, 1.1), (0, 2.5)), ((0, 2.4), (0.3, 2)), ((0.3, 2), (-0.25, 1.55))]
    sign = join(beam((*a, 0.5), (*b, 0.48), 0.09) for a, b in strokes).glow(rune)
    # Flat like the stone, which is twice as wide as it is deep.
    return Prop(facing_up(rock, MOSS) + sign, solid(2.1, 3.4, 1.2) + solid(1.6, 3.7, 0.9, 3.4), 240)


def dark_spire():
    keep = lathe([(6, -3), (4.6, 8), (3.8, 20), (5.2, 22), (5.2, 24)], 8)
    thorns = cone(1, 6, 4).turn(x=10).move(0, 23.5, 4.2).around(8)
    lights = join(board(0, y, 0.7, 2, INK, 0.25).move(z=r).around(4) for y, r in ((9.5, 4.05), (15.5, 3.68)))
    heart = lathe([(0, 26), (1.5, 29), (0, 33)], 5)
    rock = graded(keep + thorns, CHARCOAL, rgb("#6d6480")).mottle(0.07)
    return Prop(rock + (lights + heart).glow(rgb("#c77dff")), post(5, 24), 700)


def props():
    ash = rgb("#6d6878")
    dais = cylinder(1.7, 0.3, 12).paint(MASONRY) + cylinder(2.2, 0.15, 12).paint(STONE)
    return {
        "Cottage": house(7, 5.5, 1, STRAW, TEAL),
        "House": house(7, 6, 1, BRICK, BLUE, gable_in_front=True),
        "TallHouse": house(6.4, 6, 2, BRICK, TEAL, gable_in_front=True),
        "TownHouse": house(7, 6, 2, SLATE, RED, mix(CREAM, FLAME, 0.2)),
        "Inn": house(11, 7, 2, mix(BRICK, RED, 0.5), LEAF),
        "WitchHut": house(5, 5, 1, shade(MOSS, 0.8), CHARCOAL, rgb("#8f8770"), gable_in_front=True),
        "Smithy": smithy(),
        "Chapel": chapel(),
        "Windmill": windmill(),
        "Tower": tower(7.5, BRICK),
        "Watchtower": tower(12, SLATE),
        "TownWall": town_wall(),
        "Gate": gate(),
        "Square": paving(lambda x, z: np.hypot(x, z) < 17.5 or (min(abs(x), abs(z)) < 2.9), 47),
        "DarkSquare": paving(lambda x, z: np.hypot(x, z) < 22 + 2 * np.sin(x * z), 24, np.array([0.6, 0.6, 0.74])),
        "Bridge": walkway(32, 4.5, 1.3, rails=True),
        "Jetty": walkway(22, 2.6, 0, rails=False),
        "Column": Prop(column(5, MASONRY, True), column_collider(5, True), 300),
        "BrokenColumn": Prop(column(2.4, MASONRY, False), column_collider(2.4, False), 200),
        "Arch": arch(MASONRY),
        "DarkColumn": Prop(column(6, ash, False), post(0.75, 6), 300),
        "DarkArch": arch(ash),
        "DarkSpire": dark_spire(),
        "Menhir": menhir(STONE, rgb("#8fe8e0")),
        "DarkMenhir": menhir(ash, rgb("#ff6a55")),
        "Dais": Prop(dais.mottle(0.04), shadow=False),
    }


def make(out):
    write_props(out / "Props/Buildings.glb", props())
