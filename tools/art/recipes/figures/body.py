"""The body below the head in its everyday clothes, and the forms that armour is cut from."""

import numpy as np

from kit.mesh import box, join, tube
from kit.palette import GOLD, LEATHER, LEATHER_DARK, WHITE, rgb, shade
from recipes.figures.human import HIP_X, PRIMARY, SECONDARY, SHOULDER_X, SKIN
from recipes.figures.shapes import barrel, blob, column

TROUSERS = rgb("#5d5049")
GIRTH = {"Male": 1.0, "Female": 0.84}
# Rows of (y, half width, half depth, z).
TRUNK = {
    "Male": [
        (0.95, 0.16, 0.112, 0),
        (1.06, 0.152, 0.11, 0.004),
        (1.18, 0.178, 0.124, 0.008),
        (1.29, 0.2, 0.136, 0.01),
        (1.39, 0.2, 0.112, 0),
        (1.465, 0.08, 0.066, -0.005),
    ],
    "Female": [
        (0.95, 0.158, 0.11, 0),
        (1.07, 0.12, 0.092, 0.004),
        (1.19, 0.145, 0.108, 0.01),
        (1.275, 0.17, 0.138, 0.028),
        (1.39, 0.185, 0.096, 0),
        (1.45, 0.075, 0.06, -0.005),
    ],
}


def on_trunk(mesh):
    return mesh.bind_along("y", Hips=0.97, Spine=1.1, Chest=1.26)


def on_arm(mesh):
    return mesh.move(x=SHOULDER_X).bind_along("y", Forearm_R=1.07, UpperArm_R=1.15)


def on_leg(mesh):
    """From a form about the Y axis, for the right leg."""
    return mesh.move(x=HIP_X).bind_along("y", Shin_R=0.45, Thigh_R=0.56)


def trunk_form(gender, out=0, low=0.95, high=1.46):
    """The trunk between two heights, swollen by `out`."""
    rows = np.array(TRUNK[gender])
    heights = [low, *(y for y in rows[:, 0] if low < y < high), high]
    sized = [[np.interp(y, rows[:, 0], values) for values in rows.T[1:]] for y in heights]
    return column([(y, wide + out, deep + out, z) for y, (wide, deep, z) in zip(heights, sized)], 10)


def limb(rows, girth=1.0):
    """From rows of (y, radius)."""
    return column([(y, radius * girth, radius * girth) for y, radius in rows])


def neck(gender):
    return limb([(1.42, 0.062), (1.57, 0.056)], GIRTH[gender]).slot(SKIN).bind_along("y", Chest=1.42, Head=1.57)


def belt(gender, color=LEATHER_DARK, buckle=GOLD, out=0.022):
    strap = trunk_form(gender, out, 0.965, 1.025).paint(color)
    return on_trunk(strap + box(0.062, 0.062, 0.02, 0.006).paint(buckle).move(0, 0.995, 0.114 + out))


def skirt(top, hem, out=0, flare=0.05):
    """Slit at the front and the back, so that each half goes with its leg."""
    rows = [
        (y, 0.168 + out + flare * s, 0.12 + out + flare * s * 0.8)
        for s in (0, 0.35, 0.8, 1)
        for y in [top + (hem - top) * s]
    ]
    half = column(rows, 12, caps=False).warp(lambda x, y, z: (np.maximum(x, 0), y, z))
    half = half.keep(lambda x, y, z: x > 1e-6)
    return half.two_sided().bind_along("y", Hips=0.97, Thigh_R=min(hem + 0.05, 0.8)).both_sides()


def trousers():
    seat = column([(0.8, 0.1, 0.08), (0.88, 0.165, 0.112), (0.98, 0.152, 0.106)], 10).bind("Hips")
    thigh = limb([(0.46, 0.066), (0.53, 0.072), (0.7, 0.086), (0.86, 0.082), (0.93, 0.05)])
    return seat + on_leg(thigh).both_sides()


def upper_arm(gender, out=0):
    rows = [(1.09, 0.05), (1.16, 0.057), (1.29, 0.068), (1.365, 0.068), (1.41, 0.045)]
    return sloped(limb([(y, radius + out) for y, radius in rows], GIRTH[gender]))


def sloped(sleeve):
    """Leans the top of a sleeve into the shoulder."""
    return sleeve.warp(lambda x, y, z: (x - np.interp(y, (1.25, 1.365, 1.42), (0, 0.016, 0.045)), y, z))


def fist(size=1.0):
    palm = box(0.07, 0.115, 0.095, 0.02).move(0, -0.06, 0)
    thumb = tube([(-0.015, -0.02, 0.03), (-0.032, -0.052, 0.06), (-0.03, -0.085, 0.052)], [0.022, 0.02, 0.015], 5)
    return (palm + thumb).scale(size).move(SHOULDER_X, 0.865, 0).bind("Hand_R")


def shoe(size=1.0):
    form = barrel(
        [
            (-0.075, 0.06, 0.04, 0.055),
            (-0.04, 0.075, 0.058, 0.075),
            (0.04, 0.07, 0.06, 0.07),
            (0.12, 0.042, 0.063, 0.042),
            (0.185, 0.028, 0.04, 0.028),
        ]
    )
    return form.scale(size).move(x=HIP_X).bind("Foot_R")


def boot(color, cuff, girth=1.0):
    shaft = limb([(0.08, 0.054), (0.17, 0.053), (0.33, 0.069), (0.42, 0.067)], girth).paint(color)
    top = limb([(0.36, 0.073), (0.44, 0.084)], girth).paint(cuff)
    knee = limb([(0.42, 0.06), (0.5, 0.066)]).paint(TROUSERS)
    return on_leg(shaft + top + knee) + shoe(girth).paint(color).paint(shade(color, 0.55), lambda x, y, z: y < 0.018)


def parts(gender):
    """The ten replaceable parts by name."""
    girth = GIRTH[gender]
    collar = limb([(1.42, 0.115), (1.475, 0.078)], girth).slot(SECONDARY)
    front = max(deep + z for _, _, deep, z in TRUNK[gender])
    placket = tube([(0, y, deep + z) for y, _, deep, z in TRUNK[gender][1:]], [(0.022, 0.008)] * 5, 4).slot(SECONDARY)
    buttons = join(
        blob(0.011, 0.011, 0.008, 5, 3).paint(LEATHER_DARK).move(0, y, front + z)
        for y, z in ((1.28, 0.008), (1.2, -0.006 - 0.12 * (1 - girth)))
    )
    tunic = trunk_form(gender).slot(PRIMARY) + collar + placket + buttons
    hem = 0.74 if gender == "Male" else 0.68
    tails = skirt(0.98, hem).slot(PRIMARY).slot(SECONDARY, lambda x, y, z: y < hem + 0.05)
    pouch = box(0.06, 0.095, 0.09, 0.016).paint(LEATHER).move(-0.19, 0.93, -0.04).bind("Hips")
    sleeve = upper_arm(gender).slot(SECONDARY) + sloped(
        limb([(1.24, 0.076), (1.365, 0.076), (1.42, 0.05)], girth)
    ).slot(PRIMARY)
    forearm = limb([(0.85, 0.036), (0.92, 0.04), (1.04, 0.052), (1.11, 0.048)], girth).slot(SKIN)
    cuff = limb([(1.055, 0.058), (1.115, 0.06)], girth).slot(SECONDARY).paint(shade(WHITE, 0.9))
    sided = {
        "ArmUpper": on_arm(sleeve),
        "ArmLower": on_arm(forearm + cuff),
        "Hand": fist(0.25 + 0.75 * girth).slot(SKIN),
        "Leg": boot(LEATHER, shade(LEATHER, 1.25), 0.5 + girth / 2),
    }
    whole = {"Torso": on_trunk(tunic) + neck(gender) + belt(gender), "Hips": trousers().paint(TROUSERS) + tails + pouch}
    return whole | left_and_right(sided)


def left_and_right(parts_of_the_right):
    return {
        name + side: mesh
        for name, part in parts_of_the_right.items()
        for side, mesh in (("Right", part), ("Left", part.mirror()))
    }
