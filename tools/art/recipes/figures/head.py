"""Faces, and the hair, eyebrows, beards and ears that go with them. Lists are in the creator's order."""

import numpy as np

from kit.mesh import join, loft, sphere, triangles, tube
from kit.palette import GOLD, INK, RED, WHITE, rgb, shade
from kit.space import unit
from recipes.figures.human import BEARD, EYE, EYEBROW, HAIR, SKIN, SKIN_SHADE, STUBBLE, TATTOO
from recipes.figures.shapes import blob, decal, front_of, oval, spike

# The skull's section every 30 degrees from the nose, and its rows of (y, half width, front, back).
SECTION = np.array([(0, 1), (0.45, 0.95), (0.83, 0.68), (1, 0.12), (0.92, -0.45), (0.55, -0.88), (0, -1)])
CRANIUM = [
    (1.66, 0.146, 0.15, -0.145),
    (1.74, 0.148, 0.15, -0.155),
    (1.8, 0.125, 0.122, -0.135),
    (1.84, 0.07, 0.065, -0.08),
]
ROWS = {
    "Male": np.array([(1.495, 0.055, 0.122, 0.02), (1.53, 0.105, 0.142, -0.04), (1.585, 0.134, 0.149, -0.1), *CRANIUM]),
    "Female": np.array([(1.505, 0.03, 0.12, 0.04), (1.54, 0.088, 0.14, -0.03), (1.595, 0.13, 0.149, -0.1), *CRANIUM]),
}
CENTER = np.array([0, 1.68, 0])
EYE_X, EYE_Y = 0.063, 1.657


def scalp(angle, y, out=0, gender="Male"):
    """The point of the skull at this angle from the nose and this height, lifted by `out`."""
    wide, front, back = (np.interp(y, ROWS[gender][:, 0], values) for values in ROWS[gender].T[1:])
    angle = (angle + 180) % 360 - 180
    across, forward = (np.interp(abs(angle) / 30, range(7), values) for values in SECTION.T)
    point = np.array([np.sign(angle) * across * wide, y, (front + back) / 2 + forward * (front - back) / 2])
    return point + unit(point - CENTER) * out


def skull(gender="Male"):
    return loft([[scalp(angle, y, 0, gender) for angle in range(0, 360, 30)] for y in ROWS[gender][:, 0]])


def cap(line, out=0.022, jag=0, hang=0):
    """Covers the skull down to `line`, its heights every 30 degrees from the nose to the nape.

    `jag` makes the edge ragged. What is below the ears follows the jaw, or with `hang` at 1 falls straight.
    """

    def point(angle, share, lift):
        edge = np.interp(abs(angle), range(0, 181, 30), line) - jag * (angle % 30 != 0)
        y = edge + (1.84 - edge) * share
        straight = scalp(angle, max(y, 1.66), lift) - (0, max(1.66 - y, 0), 0)
        return scalp(angle, y, lift) * (1 - hang) + straight * hang

    rings = [(0, -0.01), (0, out * 0.8), (0.3, out), (0.6, out * 1.25), (0.83, out * 1.3), (1, out * 1.15)]
    crown = [CENTER + (0, 0.168 + out * 1.3, -0.01)] * 24
    shell = loft([[point(angle, *ring) for angle in range(-180, 180, 15)] for ring in rings] + [crown], caps=False)
    return shell + shell.keep(lambda x, y, z: y < 1.66).inside_out() if hang else shell


def eyes(surface, high, slant):
    white = decal(surface, oval(EYE_X, EYE_Y, 0.03, high, slant, 10), 0.003).paint(rgb("#fdf8ee"))
    lashes = decal(surface, oval(EYE_X + 0.002, EYE_Y + 0.0055, 0.034, high + 0.001, slant, 10), 0.002).paint(INK)
    iris = decal(surface, oval(EYE_X - 0.004, EYE_Y + 0.001, 0.0185, high * 0.95), 0.0042).slot(EYE)
    pupil = decal(surface, oval(EYE_X - 0.004, EYE_Y + 0.002, 0.011, high * 0.6), 0.0052).paint(INK)
    glint = decal(surface, oval(EYE_X + 0.003, EYE_Y + high * 0.42, 0.0055, 0.0055, sides=5), 0.0064).paint(WHITE)
    return join([lashes, white, iris, pupil, glint]).both_sides()


def nose(wide, long):
    root = [(-wide * 0.3, 1.655, 0.146), (0, 1.66, 0.152), (wide * 0.3, 1.655, 0.146)]
    tip = [(-wide, 1.606, 0.145), (0, 1.61, 0.15 + long), (wide, 1.606, 0.145)]
    return loft([root, tip, [(0, 1.596, 0.146)] * 3])


def mouth(surface, wide, smile, full):
    half = [
        (0, 1.568),
        (wide * 0.55, 1.568 + smile * 0.3),
        (wide, 1.568 + smile),
        (wide * 0.55, 1.568 - full * 0.7),
        (0, 1.568 - full),
    ]
    return decal(surface, half, 0.002).both_sides()


# Eye height and slant, smile, and the outlines of war paint on the right cheek (mirrored if marked).
STRIPES = [[(0.05, y), (0.115, y + 0.012), (0.113, y - 0.002)] for y in (1.615, 1.597)]
SCAR = [[(0.07, 1.75), (0.079, 1.69), (0.062, 1.69)], [(0.062, 1.63), (0.079, 1.63), (0.073, 1.57)]]
MASK = [[(0.018, 1.685), (0.07, 1.695), (0.128, 1.71), (0.122, 1.65), (0.075, 1.612), (0.022, 1.635)]]
MARKS = [
    [(0, 1.745), (0.015, 1.72), (0, 1.695)],
    *(oval(x, y, 0.006, 0.006, sides=4) for x, y in ((0.05, 1.612), (0.072, 1.607), (0.094, 1.612))),
]
EXPRESSIONS = [
    (0.024, 0.0, 0.008, [], True),
    (0.018, 0.2, 0.0, STRIPES, True),
    (0.016, 0.05, -0.004, SCAR, False),
    (0.021, 0.25, 0.004, MASK, True),
    (0.027, -0.1, 0.012, MARKS, True),
]


def face(gender, index):
    high, slant, smile, outlines, mirrored = EXPRESSIONS[index]
    surface = skull(gender)
    paint = join(decal(surface, outline, 0.0014).slot(TATTOO) for outline in outlines)
    parts = [paint.both_sides() if outlines and mirrored else paint]
    if gender == "Male":
        parts += [
            surface.slot(SKIN).slot(STUBBLE, lambda x, y, z: y < 1.55),
            eyes(surface, high, slant),
            nose(0.02, 0.03).slot(SKIN),
            mouth(surface, 0.033, smile, 0.007).slot(SKIN_SHADE).paint(rgb("#d9a9a0")),
        ]
    else:
        flick = [(0.085, EYE_Y + 0.02), (0.11, EYE_Y + 0.026 + slant * 0.03), (0.093, EYE_Y + 0.002)]
        parts += [
            surface.slot(SKIN),
            eyes(surface, high + 0.004, slant + 0.08),
            decal(surface, flick, 0.002).paint(INK).both_sides(),
            decal(surface, oval(0.082, 1.608, 0.02, 0.01), 0.0008).slot(SKIN).paint(rgb("#ffdcd8")).both_sides(),
            nose(0.013, 0.02).slot(SKIN),
            mouth(surface, 0.024, smile * 0.7, 0.012).slot(SKIN).paint(rgb("#d8808c")),
        ]
    return join(parts).bind("Head")


def eyebrows(gender, index):
    # Heights at the inner end, the middle and the outer end, and the thickness.
    *heights, thick = [(0, 6, 0, 8), (-8, 3, 10, 9), (4, 14, -3, 6), (-1, 2, 2, 13), (9, 6, -6, 7)][index]
    thick *= 0.001 if gender == "Male" else 0.00055
    surface = skull(gender)
    path = [(x, 1.706 + h / 1000, front_of(surface, x, 1.71) + 0.002) for x, h in zip((0.028, 0.07, 0.105), heights)]
    return tube(path, [thick * 1.3, thick * 1.3, thick * 0.5], 4).both_sides().slot(EYEBROW).bind("Head")


def lock(start, end, radius, out=0.035):
    """A tuft lying on the skull between two (angle, y)."""
    middle = np.add(start, end) / 2
    return spike([scalp(*start, 0.012), scalp(*middle, out), scalp(*end, out * 0.6)], radius, 5)


def crest():
    """A ridge of spikes from the brow to the nape, over short hair."""
    short = [1.775, 1.77, 1.745, 1.68, 1.64, 1.59, 1.575]
    ridge = join(
        spike([scalp(a, y), scalp(a, y, 0.11) + (0, 0.02, -0.04)], (0.045, 0.075))
        for a, y in ((0, 1.79), (0, 1.835), (180, 1.84), (180, 1.8), (180, 1.73), (180, 1.65))
    )
    locks = cap(short, 0.009).paint(shade(WHITE, 0.7)) + ridge
    return locks.paint(locks.colors * 0.94).mottle(0.06, 3).slot(HAIR).bind("Head")


def hair(index):
    short = [1.775, 1.77, 1.745, 1.68, 1.64, 1.59, 1.575]
    fringe = join(lock((a - 22, 1.835), (a + 12, 1.735 - abs(a) * 0.0003), 0.042) for a in (-50, -22, 6, 34))
    parting = (lock((4, 1.825), (62, 1.7), 0.045) + lock((55, 1.79), (76, 1.57), 0.036, 0.03)).both_sides()
    tufts = join(
        spike([scalp(a, y), scalp(a, y, 0.035) + (0, 0, -0.03), scalp(a, y, 0.05) + (0, 0.01, -0.09)], 0.05, 5)
        for a, y in ((-100, 1.8), (-30, 1.84), (50, 1.835), (110, 1.79), (180, 1.83))
    )
    # Spikes all round the crown, leaning back, so that they read as spiky from the front as well as the side.
    spikes = join(
        spike([scalp(a, y), scalp(a, y, out) + (0, 0.015, -0.035)], (0.04, 0.06))
        for a, y, out in (
            (-28, 1.815, 0.075),
            (28, 1.815, 0.075),
            (-75, 1.77, 0.07),
            (75, 1.77, 0.07),
            (0, 1.835, 0.07),
            (-130, 1.8, 0.08),
            (130, 1.8, 0.08),
            (180, 1.83, 0.09),
            (180, 1.72, 0.08),
            (-150, 1.67, 0.06),
            (150, 1.67, 0.06),
        )
    )
    tail = tube(
        [(0, 1.8, -0.13), (0, 1.83, -0.22), (0, 1.75, -0.29), (0, 1.6, -0.28), (0, 1.45, -0.24)],
        [0.03, 0.045, 0.068, 0.052, 0],
        6,
    )
    braid = join(
        blob(r, 0.042, r, 6, 4).move(0.135 + i * 0.004, 1.6 - i * 0.055, -0.04 + i * 0.036)
        for i, r in enumerate((0.042, 0.04, 0.036, 0.032, 0.022))
    )
    locks, ornament = [
        (cap(short, jag=0.018) + fringe + tufts, None),
        (cap([1.78, 1.77, 1.72, 1.52, 1.44, 1.41, 1.4], 0.028, 0.035, hang=1) + parting, None),
        (cap(short) + fringe + tail, sphere(0.045, 6, 3).paint(RED).move(0, 1.822, -0.185)),
        (cap(short, 0.009).paint(shade(WHITE, 0.7)) + spikes, None),
        (cap([1.75, 1.745, 1.73, 1.57, 1.55, 1.54, 1.54], 0.032, 0.02, hang=1), None),
        (
            cap(short) + parting + braid.both_sides(),
            sphere(0.027, 6, 3).paint(GOLD).move(0.15, 1.405, 0.088).both_sides(),
        ),
        (
            cap(short, 0.016) + blob(0.07, 0.062, 0.07).move(0, 1.9, -0.07),
            blob(0.055, 0.018, 0.055).paint(GOLD).move(0, 1.862, -0.06),
        ),
    ][index]
    mesh = locks.paint(locks.colors * 0.94).mottle(0.06, index).slot(HAIR)
    return (mesh + ornament if ornament else mesh).bind("Head")


def whiskers(reach, length, out=0.018):
    """A beard from the chin to `reach` degrees on either side, hanging `length` below it."""

    def section(angle):
        top = np.interp(abs(angle), (0, 15, 35, 60, 90), (1.548, 1.55, 1.585, 1.6, 1.665))
        fall = length * (1 - abs(angle) / (reach + 10)) ** 1.3
        return [
            scalp(angle, top, -0.004),
            scalp(angle, top - 0.02, out),
            scalp(angle, 1.505, out) + (0, -fall, fall * 0.3),
            (0, 1.5, 0.05),
        ]

    return loft([section(angle) for angle in np.linspace(-reach, reach, 13)])


def moustache(droop):
    return spike([(0.002, 1.592, 0.155), (0.036, 1.584, 0.154), (0.066, 1.585 - droop, 0.146)], 0.017).both_sides()


def beard(index):
    # The clean chin is a speck inside the head, since a mesh cannot be empty.
    none = triangles(np.eye(3) * 0.001 + CENTER)
    styles = [
        none,
        whiskers(90, 0.015, 0.012),
        whiskers(28, 0.07) + moustache(0.035),
        whiskers(90, 0.16, 0.028) + moustache(0.03),
        moustache(-0.018),
    ]
    return styles[index].paint(shade(WHITE, 0.94)).mottle(0.06).slot(BEARD).bind("Head")


def ears(index):
    shell = blob(0.016, 0.036, 0.025, 6, 4).turn(y=-25).move(0.152, 1.645, 0).slot(SKIN)
    hollow = blob(0.008, 0.02, 0.012, 5, 3).turn(y=-25).move(0.162, 1.645, 0.007).slot(SKIN_SHADE)
    ring = tube(
        [(0.16 + 0.018 * np.sin(a), 1.6 + 0.02 * np.cos(a), 0.004) for a in np.linspace(0, 6.28, 8)], 0.006, 4
    ).paint(GOLD)

    def pointed(*tip):
        return shell + hollow + spike([(0.15, 1.65, -0.004), tip], (0.04, 0.016)).slot(SKIN)

    styles = [shell + hollow, pointed(0.2, 1.725, -0.035), pointed(0.29, 1.7, -0.06), shell + hollow + ring]
    return styles[index].both_sides().bind("Head")


FACES, EYEBROWS, HAIRS, BEARDS, EARS = len(EXPRESSIONS), 5, 7, 5, 4
