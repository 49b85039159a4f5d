"""The chicken and the training dummy."""

import math

from kit import palette as p
from kit.mesh import box, cylinder, join, lathe, tube
from kit.motion import cycle, gait, keyed, wave
from kit.rig import Leg, Rig
from recipes.creatures.creature import write_creature
from recipes.figures.shapes import bead_eye, blob, column, decal, oval, spike


def chicken(out):
    bones = {
        "Trunk": ("Body", (0, 0.24, 0)),
        "Head": ("Trunk", (0, 0.3, 0.08)),
        "Thigh_R": ("Trunk", (0.05, 0.2, 0)),
        "Shin_R": ("Thigh_R", (0.05, 0.11, -0.04)),
        "Foot_R": ("Shin_R", (0.05, 0.012, 0)),
    }
    tail = join(
        tube([(0, 0.28, -0.1), (x * 0.6, 0.38, -0.19), (x, y, -0.26)], [0.04, (0.025, 0.05), 0], 4)
        for x, y in ((0, 0.5), (0.06, 0.43), (-0.06, 0.43))
    )
    wing = blob(0.03, 0.07, 0.11, 6, 4).turn(x=15).move(0.11, 0.27, -0.02)
    trunk = blob(0.12, 0.12, 0.16, 8, 6).move(y=0.26).paint(p.CREAM) + (tail + wing.both_sides()).paint(p.BRICK)
    comb = join(
        blob(0.012, 0.03, 0.02, 5, 3).move(0, y, z)
        for y, z in ((0.51, 0.1), (0.52, 0.13), (0.505, 0.16), (0.405, 0.18))
    )
    head = (
        tube([(0, 0.28, 0.07), (0, 0.44, 0.13)], [0.08, 0.045], 7) + blob(0.055, 0.055, 0.06, 7, 5).move(0, 0.45, 0.13)
    ).paint(p.CREAM)
    head += (
        comb.paint(p.RED)
        + spike([(0, 0.445, 0.175), (0, 0.435, 0.24)], 0.024).paint(p.GOLD)
        + bead_eye(0.012).move(0.042, 0.462, 0.158).both_sides()
    )
    toes = (
        join(spike([(0, 0, 0), (0, -0.005, 0.07)], 0.012).turn(y=a) for a in (-35, 0, 35))
        .move(0.05, 0.012, 0)
        .bind("Foot_R")
    )
    leg = tube([bones[name][1] for name in ("Thigh_R", "Shin_R", "Foot_R")], 0.012, 4).bind_along(
        "y", Shin_R=0.1, Thigh_R=0.12
    )

    def pecking(depth):
        return {"Trunk": (30 * depth, 0, 0), "Head": (65 * depth, 0, 0)}

    idle = keyed(
        "Idle",
        {
            0: {},
            0.6: {},
            0.7: {"Head": (0, 40, 0)},
            1.3: {"Head": (0, 40, 0)},
            1.4: {"Head": (0, -30, 8)},
            2.0: {},
            2.3: pecking(1),
            2.45: pecking(0.7),
            2.6: pecking(1),
            3.0: {},
        },
        loop=True,
    )
    walk = cycle(
        "Walk",
        0.4,
        lambda t: gait(t, {"Foot_R": 0, "Foot_L": 0.5}, 0.24, 0.55, 0.05)
        | {"Trunk_at": (0, -0.01, 0), "Trunk": (6, 0, 5 * wave(t)), "Head": (14 * wave(t * 2), 0, 0)},
    )
    parts = [trunk.bind("Trunk"), head.bind("Head"), (leg + toes).paint(p.GOLD).both_sides()]
    write_creature(out, "Chicken", parts, Rig(bones, [Leg("Foot_R")]), [idle, walk])


def dummy(out):
    rig = Rig({"Post": ("Body", (0, 0.15, 0)), "Head": ("Post", (0, 1.45, 0))})
    stand = (box(0.9, 0.12, 0.16, 0.02) + box(0.16, 0.12, 0.9, 0.02)).move(y=0.06).paint(p.WOOD_DARK)
    frame = (cylinder(0.055, 1.5, 6) + tube([(-0.6, 1.3, 0), (0.6, 1.3, 0)], 0.04, 6)).paint(p.WOOD)
    sack = (
        column([(0.68, 0.15, 0.12), (0.85, 0.24, 0.19), (1.25, 0.27, 0.2), (1.42, 0.17, 0.13)], 10)
        .paint(p.LINEN)
        .mottle(0.04)
    )
    rings = join(
        decal(sack, oval(0, 1.08, r, r, sides=12), 0.005 * (i + 1)).paint(color)
        for i, (r, color) in enumerate(((0.17, p.RED), (0.115, p.CREAM), (0.06, p.RED)))
    )
    sheaf = (
        join(spike([(0, 0, 0), (0.08, 0.24, 0)], 0.045).turn(y=a) for a in range(0, 360, 50)).paint(p.STRAW).mottle(0.1)
    )
    straw = sheaf.turn(z=-90).move(0.24, 1.3, 0).both_sides() + sheaf.turn(x=180).scale(1.6, 1, 1.4).move(y=0.74)
    shield = (
        lathe([(0.2, 0), (0.2, 0.03), (0.06, 0.05), (0, 0.09)], 10)
        .paint(p.WOOD_LIGHT)
        .paint(p.IRON, lambda x, y, z: y > 0.05)
        .turn(x=90)
        .move(-0.56, 1.27, 0.04)
    )
    skull = blob(0.17, 0.18, 0.16, 8, 6).move(y=1.6).paint(p.LINEN)
    stitches = join(
        decal(skull, oval(0.06, 1.61, 0.028, 0.006, slant, 4), 0.004) for slant in (1, -1)
    ).both_sides() + decal(skull, oval(0, 1.53, 0.07, 0.007, sides=4), 0.004)
    pail = lathe([(0.2, 1.66), (0.175, 1.68), (0.14, 1.87)], 8).paint(p.IRON)

    def wobbling(t):
        swing = math.exp(-4 * t) * (1 - t)
        return {
            "Post": (-24 * swing * wave(t * 2.5), 30 * swing * wave(t * 1.5), 0),
            "Head": (-30 * swing * wave(t * 2.5), 0, 0),
        }

    fallen = {"Post": (-84, 0, 0), "Head": (0, 30, 0)}
    clips = [
        cycle("Idle", 3.0, lambda t: {"Post": (0.6 * wave(t), 0, 0)}),
        keyed("Hit", {i / 25: wobbling(i / 20) for i in range(21)}),
        cycle("Stun", 1.2, lambda t: {"Post": (5 * wave(t), 0, 5 * wave(t, 0.25))}),
        keyed("Die", {0: {}, 0.15: {"Post": (8, 0, 0)}, 0.6: fallen, 0.72: {"Post": (-74, 0, 0)}, 0.9: fallen}),
    ]
    parts = [
        stand.bind("Root"),
        (frame + sack + rings + straw + shield).bind("Post"),
        (skull + stitches.paint(p.WOOD_DARK) + pail).bind("Head"),
    ]
    write_creature(out, "Dummy", parts, rig, clips)


def make(out):
    chicken(out)
    dummy(out)
