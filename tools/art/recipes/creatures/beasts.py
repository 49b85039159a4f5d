"""Horse, wolf, boar, deer, rabbit and sheep."""

from kit import palette as p
from kit.mesh import box, join, tube
from recipes.creatures.creature import Voice, striking, write_creature
from recipes.creatures.quadruped import GALLOP, TROT, WALK, Quadruped
from recipes.figures.human import SADDLE_HEIGHT
from recipes.figures.shapes import barrel, bead_eye, blob, spike

GAME_ANIMAL = Voice(idle=None, attack=None)


def ear(root, tip, wide, outside, inside):
    middle = [(a + b) / 2 for a, b in zip(root, tip)]
    leaf = tube([root, middle, tip], [(wide * 0.7, wide * 0.5), (wide, wide * 0.45), 0], 6)
    lining = tube([root, middle, tip], [0, (wide * 0.6, wide * 0.3), 0], 4).move(z=wide * 0.3)
    return leaf.paint(outside) + lining.paint(inside)


def underside(mesh, color):
    return mesh.paint(color, lambda *_: mesh.normals[:, 1] < -0.45)


def necked(mesh, low, high):
    return mesh.bind_along("y", Chest=low, Neck=low * 0.6 + high * 0.4, Head=high * 1.04)


def horse(out):
    beast = Quadruped(1.02, 0.5, 0.17, neck=(1.22, 0.55), head=(1.84, 0.98), tail=(1.32, -0.76))
    coat, hair = p.rgb("#9a5a32"), p.rgb("#35241f")
    trunk = barrel(
        [
            (-0.8, 1.18, 0.12, 0.13),
            (-0.66, 1.14, 0.25, 0.26),
            (-0.38, 1.12, 0.28, 0.28),
            (0, 1.08, 0.275, 0.28),
            (0.4, 1.11, 0.26, 0.31),
            (0.66, 1.12, 0.2, 0.24),
            (0.75, 1.12, 0.1, 0.13),
        ],
        10,
    )
    neck = tube(
        [(0, 1.14, 0.48), (0, 1.45, 0.72), (0, 1.72, 0.88), (0, 1.88, 0.98)],
        [(0.19, 0.26), (0.135, 0.2), (0.105, 0.14), (0.09, 0.11)],
        8,
    )
    mane = tube(
        [(0, 1.4, 0.36), (0, 1.6, 0.56), (0, 1.82, 0.75), (0, 1.98, 0.93), (0, 1.97, 1.08)],
        [0.02, (0.05, 0.08), (0.055, 0.09), (0.055, 0.07), 0.02],
        5,
    ).roughen(0.018)
    skull = barrel(
        [
            (-0.1, 0, 0.07, 0.08),
            (0.02, -0.01, 0.115, 0.135),
            (0.16, -0.02, 0.11, 0.135),
            (0.36, 0, 0.072, 0.085),
            (0.47, 0, 0.08, 0.088),
            (0.53, -0.005, 0.055, 0.06),
        ]
    )
    skull = (
        skull.paint(coat)
        .paint(p.CREAM, lambda x, y, z: (skull.normals[:, 1] > 0.85) & (z > 0.1))
        .paint(p.rgb("#54403a"), lambda x, y, z: z > 0.42)
    )
    bridle = barrel([(0.33, 0, 0.084, 0.099), (0.365, 0, 0.08, 0.093)]).paint(p.RED)
    face = (
        bead_eye(0.026).move(0.098, 0.05, 0.15) + blob(0.015, 0.015, 0.02, 4, 3).paint(p.INK).move(0.045, 0.04, 0.51)
    ).both_sides()
    head = (skull + bridle + face).turn(x=38).move(0, 1.85, 0.98) + ear(
        (0.065, 1.92, 0.97), (0.095, 2.11, 0.97), 0.04, coat, hair
    ).both_sides()
    blanket = barrel([(-0.3, 1.12, 0.293, 0.285), (0, 1.09, 0.295, 0.295), (0.28, 1.11, 0.285, 0.31)], 10).keep(
        lambda x, y, z: (y > 0.92) & (z > -0.29) & (z < 0.27)
    )
    seat = barrel(
        [(-0.24, 0.06, 0.13, 0.05), (-0.15, -0.03, 0.2, 0.055), (0.1, -0.04, 0.19, 0.055), (0.21, 0.05, 0.07, 0.06)]
    ).move(y=SADDLE_HEIGHT - 0.02)
    stirrup = tube([(0.17, 1.38, 0.08), (0.3, 1.2, 0.12), (0.32, 0.92, 0.15)], [(0.012, 0.03)] * 3, 4).paint(
        p.LEATHER_DARK
    ) + box(0.1, 0.025, 0.07).paint(p.GOLD).move(0.36, 0.85, 0.17)
    rein = (
        tube([(0.085, 1.62, 1.25), (0.16, 1.56, 0.8), (0.1, 1.66, 0.34)], 0.01, 4)
        .paint(p.RED)
        .bind_along("z", Chest=0.4, Neck=0.8, Head=1.2)
    )
    tack = blanket.paint(p.BLUE) + seat.paint(p.LEATHER_DARK) + stirrup.both_sides()
    tail = tube(
        [(0, 1.32, -0.74), (0, 1.3, -0.92), (0, 1.0, -1.02), (0, 0.5, -0.98)], [0.035, 0.07, 0.105, 0], 6
    ).paint(hair)
    parts = [
        beast.trunk(trunk.paint(coat) + tack),
        necked(neck.paint(coat) + mane.paint(hair), 1.2, 1.85),
        head.bind("Head"),
        rein.both_sides(),
        tail.bind("Tail"),
        beast.legs(0.145, 0.046, coat, p.CREAM, hair, 0.9),
    ]
    clips = [
        beast.idle(),
        beast.graze(),
        beast.moving("Walk", 1.4, 0.95, WALK),
        beast.moving("Trot", 4.0, 0.66, TROT),
        beast.moving("Run", 9.0, 0.5, GALLOP),
    ]
    write_creature(out, "Horse", parts, beast.rig, clips)


def wolf_head(coat, pale, eye):
    """About the joint with the neck: the skull, and the lower jaw."""
    skull = barrel(
        [
            (-0.1, 0, 0.08, 0.08),
            (0, 0.01, 0.135, 0.125),
            (0.11, 0.015, 0.115, 0.1),
            (0.17, -0.005, 0.065, 0.055),
            (0.33, -0.015, 0.045, 0.038),
        ]
    ).paint(coat)
    skull = skull.paint(pale, lambda x, y, z: y < -0.012) + blob(0.034, 0.026, 0.028, 6, 3).paint(p.INK).move(
        0, 0.008, 0.335
    )
    side = ear((0.075, 0.09, -0.01), (0.115, 0.27, -0.02), 0.055, coat, p.CHARCOAL)
    side += spike([(0.09, -0.02, 0.06), (0.21, -0.07, -0.07)], 0.07).paint(pale)
    side += blob(0.026, 0.015, 0.02, 5, 3).turn(z=22).glow(eye).move(0.064, 0.056, 0.138)
    side += spike([(0.025, 0.062, 0.165), (0.11, 0.1, 0.1)], 0.018).paint(p.shade(coat, 0.5))
    side += join(
        spike([(0.034, -0.04, z), (0.034, -0.04 - long, z)], 0.012)
        for z, long in ((0.3, 0.05), (0.25, 0.03), (0.21, 0.03))
    ).paint(p.WHITE)
    jaw = barrel([(0.04, -0.075, 0.07, 0.035), (0.3, -0.07, 0.03, 0.016)], 6)
    return skull + side.both_sides(), jaw.paint(pale).paint(p.RED, lambda *_: jaw.normals[:, 1] > 0.4)


def wolf(out):
    beast = Quadruped(0.6, 0.32, 0.115, neck=(0.72, 0.36), head=(0.86, 0.6), tail=(0.74, -0.46), jaw=(0.79, 0.65))
    coat, pale = p.rgb("#6f7480"), p.rgb("#d9d4c8")
    trunk = barrel(
        [
            (-0.49, 0.68, 0.07, 0.08),
            (-0.36, 0.66, 0.145, 0.145),
            (-0.12, 0.68, 0.125, 0.12),
            (0.14, 0.65, 0.17, 0.19),
            (0.36, 0.66, 0.18, 0.21),
            (0.48, 0.68, 0.1, 0.12),
        ]
    ).paint(coat)
    trunk = underside(trunk, pale).paint(p.shade(coat, 0.68), lambda *_: trunk.normals[:, 1] > 0.5)
    ruff = tube([(0, 0.68, 0.3), (0, 0.76, 0.45), (0, 0.86, 0.6)], [0.2, 0.19, 0.11], 8).paint(coat)
    tufts = join(
        spike([(0, 0.1, 0.06), (0, 0.2, -0.02), (0, 0.25, -0.2)], 0.085)
        .turn(z=a)
        .paint(pale if 100 < a < 260 else p.shade(coat, 0.8))
        for a in range(0, 360, 45)
    )
    neck = (underside(ruff, pale) + tufts.turn(x=-28).move(0, 0.76, 0.45)).bind_along("z", Chest=0.28, Neck=0.5)
    skull, jaw = (part.move(0, *beast.head) for part in wolf_head(coat, pale, p.FLAME))
    tail = (
        tube(
            [(0, 0.73, -0.44), (0, 0.69, -0.6), (0, 0.57, -0.76), (0, 0.5, -0.85), (0, 0.44, -0.98)],
            [0.035, 0.07, 0.085, 0.065, 0],
            6,
        )
        .paint(coat)
        .paint(pale, lambda x, y, z: z < -0.85)
    )
    parts = [
        beast.trunk(trunk.mottle(0.04)),
        neck,
        skull.bind("Head"),
        jaw.bind("Jaw"),
        tail.bind("Tail"),
        beast.legs(0.09, 0.034, coat, coat, pale, 1.8),
    ]
    clips = [
        beast.idle(),
        beast.moving("Walk", 1.2, 0.62, WALK),
        beast.moving("Run", 4.5, 0.46, GALLOP),
        striking(beast.attack(), 0.55),
        *beast.reactions(0.19),
    ]
    write_creature(out, "Wolf", parts, beast.rig, clips, Voice(steps=None))


def boar(out):
    beast = Quadruped(0.46, 0.3, 0.16, neck=(0.6, 0.3), head=(0.6, 0.48), tail=(0.68, -0.52))
    coat, dark = p.rgb("#7a5238"), p.rgb("#46302a")
    trunk = (
        barrel(
            [
                (-0.56, 0.54, 0.1, 0.11),
                (-0.42, 0.53, 0.22, 0.22),
                (-0.1, 0.55, 0.27, 0.27),
                (0.22, 0.6, 0.29, 0.33),
                (0.48, 0.6, 0.22, 0.26),
            ],
            10,
        )
        .paint(coat)
        .mottle(0.06)
    )
    bristles = join(
        spike([(0, 0.84 + z * 0.25, z), (0, 1.0 + z * 0.4, z - 0.13)], (0.05, 0.1))
        for z in (-0.34, -0.2, -0.06, 0.08, 0.22)
    ).paint(dark)
    skull = barrel(
        [(0.36, 0.62, 0.2, 0.24), (0.56, 0.59, 0.21, 0.225), (0.72, 0.52, 0.135, 0.14), (0.88, 0.46, 0.085, 0.08)]
    ).paint(p.shade(coat, 0.88))
    snout = barrel([(0.87, 0.46, 0.095, 0.085), (0.92, 0.46, 0.09, 0.08)]).paint(p.PINK) + spike(
        [(0, 0.8, 0.5), (0, 0.98, 0.36)], (0.06, 0.11)
    ).paint(dark)
    side = spike([(0.08, 0.43, 0.78), (0.17, 0.48, 0.85), (0.18, 0.65, 0.88)], 0.036, 5).paint(p.CREAM) + bead_eye(
        0.027
    ).move(0.135, 0.645, 0.665)
    side += ear((0.14, 0.74, 0.52), (0.29, 0.9, 0.52), 0.065, dark, p.PINK) + blob(0.018, 0.028, 0.01, 5, 3).paint(
        dark
    ).move(0.035, 0.46, 0.922)
    tail = tube(
        [(0, 0.66, -0.5), (0, 0.66, -0.63), (0, 0.52, -0.66), (0, 0.42, -0.66)], [0.02, 0.015, 0.035, 0], 4
    ).paint(dark)
    parts = [
        beast.trunk(trunk + bristles),
        (skull + snout + side.both_sides()).bind("Head"),
        tail.bind("Tail"),
        beast.legs(0.115, 0.042, coat, dark, p.INK, 0.9),
    ]
    clips = [
        beast.idle(),
        beast.moving("Walk", 1.0, 0.56, WALK),
        beast.moving("Run", 4.0, 0.38, GALLOP),
        striking(beast.attack(30), 0.55),
        *beast.reactions(0.28),
    ]
    write_creature(out, "Boar", parts, beast.rig, clips, Voice())


def deer(out):
    beast = Quadruped(0.8, 0.33, 0.1, neck=(0.92, 0.36), head=(1.36, 0.6), tail=(0.98, -0.5))
    coat = p.rgb("#c08548")
    trunk = underside(
        barrel(
            [
                (-0.53, 0.9, 0.08, 0.1),
                (-0.4, 0.87, 0.16, 0.18),
                (-0.08, 0.85, 0.165, 0.17),
                (0.28, 0.86, 0.17, 0.2),
                (0.48, 0.88, 0.1, 0.13),
            ]
        ).paint(coat),
        p.CREAM,
    )
    spots = join(
        blob(0.02, 0.02, 0.026, 4, 2).move(0.122 - 0.03 * (i % 2), 0.96 + 0.035 * (i % 2), -0.36 + 0.08 * i)
        for i in range(8)
    ).paint(p.CREAM)
    neck = underside(
        tube([(0, 0.88, 0.33), (0, 1.1, 0.5), (0, 1.38, 0.6)], [(0.12, 0.16), (0.085, 0.11), 0.07], 8).paint(coat),
        p.CREAM,
    )
    skull = underside(
        barrel(
            [(0.5, 1.4, 0.05, 0.05), (0.58, 1.4, 0.095, 0.098), (0.69, 1.385, 0.08, 0.085), (0.86, 1.33, 0.035, 0.036)]
        ).paint(coat),
        p.CREAM,
    )
    antler = spike([(0.04, 1.47, 0.6), (0.13, 1.62, 0.55), (0.24, 1.76, 0.5), (0.22, 1.96, 0.54)], 0.026)
    antler += join(
        spike([root, (root[0] - 0.04, root[1] + 0.15, root[2] + 0.13)], 0.02)
        for root in ((0.09, 1.55, 0.57), (0.17, 1.67, 0.53), (0.24, 1.77, 0.5))
    )
    side = (
        antler.paint(p.BONE)
        + ear((0.07, 1.45, 0.55), (0.25, 1.53, 0.53), 0.042, coat, p.CREAM)
        + bead_eye(0.022).move(0.07, 1.415, 0.685)
    )
    head = skull + side.both_sides() + blob(0.027, 0.022, 0.02, 6, 3).paint(p.INK).move(0, 1.342, 0.865)
    tail = tube([(0, 0.96, -0.48), (0, 1.03, -0.57), (0, 1.1, -0.64)], [0.03, 0.055, 0], 5).paint(p.CREAM)
    parts = [
        beast.trunk(trunk + spots.both_sides()),
        necked(neck, 0.92, 1.36),
        head.bind("Head"),
        tail.bind("Tail"),
        beast.legs(0.09, 0.025, coat, p.shade(coat, 0.8), p.CHARCOAL, 0.9),
    ]
    clips = [
        beast.idle(),
        beast.graze(),
        beast.moving("Walk", 1.1, 0.85, WALK),
        beast.moving("Run", 5.5, 0.52, GALLOP),
        *beast.reactions(0.17),
    ]
    write_creature(out, "Deer", parts, beast.rig, clips, GAME_ANIMAL)


def rabbit(out):
    beast = Quadruped(0.17, 0.09, 0.07, neck=(0.22, 0.1), head=(0.3, 0.17), tail=(0.19, -0.19))
    coat = p.rgb("#cdb494")
    trunk = underside(blob(0.135, 0.135, 0.19, 8, 6).move(0, 0.17, -0.02).paint(coat), p.CREAM)
    skull = underside(blob(0.085, 0.082, 0.1, 8, 6).move(0, 0.32, 0.19).paint(coat), p.CREAM) + blob(
        0.016, 0.012, 0.012, 5, 3
    ).paint(p.PINK).move(0, 0.315, 0.286)
    side = ear((0.035, 0.37, 0.16), (0.08, 0.63, 0.1), 0.036, coat, p.PINK) + bead_eye(0.018).move(0.056, 0.342, 0.238)
    parts = [
        beast.trunk(trunk),
        (skull + side.both_sides()).bind("Head"),
        blob(0.05, 0.05, 0.05, 6, 4).move(0, 0.21, -0.22).bind("Tail"),
        beast.legs(0.058, 0.02, coat, coat, p.CREAM, 3),
    ]
    clips = [
        beast.idle(),
        beast.graze(),
        beast.moving("Walk", 0.7, 0.42, GALLOP),
        beast.moving("Run", 3.5, 0.3, GALLOP),
        *beast.reactions(0.12),
    ]
    write_creature(out, "Rabbit", parts, beast.rig, clips, GAME_ANIMAL)


def sheep(out):
    beast = Quadruped(0.46, 0.24, 0.13, neck=(0.58, 0.24), head=(0.76, 0.48), tail=(0.66, -0.42))
    fleece = blob(0.3, 0.29, 0.46, 10, 7).roughen(0.03).move(y=0.6).paint(p.CREAM).mottle(0.04)
    skull = barrel(
        [(0.38, 0.77, 0.07, 0.08), (0.5, 0.77, 0.105, 0.115), (0.62, 0.72, 0.075, 0.085), (0.7, 0.68, 0.045, 0.05)]
    ).paint(p.CHARCOAL)
    side = (
        ear((0.08, 0.82, 0.47), (0.25, 0.76, 0.48), 0.04, p.CHARCOAL, p.PINK)
        + blob(0.027, 0.027, 0.027, 6, 4).move(0.072, 0.795, 0.562)
        + bead_eye(0.017).move(0.082, 0.797, 0.576)
    )
    head = skull + side.both_sides() + blob(0.11, 0.07, 0.11, 7, 4).paint(p.CREAM).move(0, 0.88, 0.46)
    parts = [
        beast.trunk(fleece),
        head.bind("Head"),
        blob(0.06, 0.09, 0.06, 6, 4).paint(p.CREAM).move(0, 0.6, -0.47).bind("Tail"),
        beast.legs(0.08, 0.032, p.CHARCOAL, p.CHARCOAL, p.INK, 0.9),
    ]
    write_creature(out, "Sheep", parts, beast.rig, [beast.idle(), beast.graze(), beast.moving("Walk", 0.8, 0.66, WALK)])


def make(out):
    for beast in (horse, wolf, boar, deer, rabbit, sheep):
        beast(out)
