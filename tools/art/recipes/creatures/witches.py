"""The forest witch and the witch queen."""

from kit import palette as p
from kit.mesh import join, lathe, sphere, tube
from kit.motion import added, cycle, keyed, wave
from recipes.creatures.creature import Voice, shooting, skill
from recipes.creatures.humanoid import Build
from recipes.figures import armour, body, head
from recipes.figures.human import EYE, PRIMARY, SECONDARY, STAND, colors, left, right, trunk, whole
from recipes.figures.shapes import blade, column, spike

STAFF = right(0.2, -0.26, 0.24, (-86, 0, 0))
POISED = STAND | trunk(-2, 8) | STAFF | left(-0.2, -0.32, 0.2)
GATHERING = STAND | trunk(-8, 38, 0.04) | right(0.22, 0.05, -0.05, (-115, 0, 0)) | left(0.08, -0.06, 0.42)
POINTING = STAND | trunk(16, -28, 0.07, 0.06) | right(-0.08, -0.08, 0.48, (-22, 0, 0)) | left(-0.3, -0.25, -0.22)
EXALTED = STAND | trunk(-16, look=-25) | right(0.26, 0.42, 0.08, (-90, 0, 0)) | left(-0.36, 0.34, 0.08)
FOLDED = STAND | trunk(28, drop=0.12, look=35) | right(-0.16, -0.16, 0.26, (-88, 0, 0)) | left(0.2, -0.12, 0.2)
FLUNG = STAND | trunk(-14, look=-15) | right(0.5, 0, 0.04, (-80, 60, 0)) | left(-0.5, 0.02, 0.04)
PLANTED = STAND | trunk(32, -10, 0.16, 0.04) | right(0, -0.2, 0.42, (-82, 0, 0)) | left(-0.3, -0.2, -0.25)


def casting(name, before, after, moment, hold=0.5):
    """Holds one pose as a warning, and snaps to the other at `moment`."""
    keys = {0: POISED, min(moment * 0.55, 0.8): before, moment - 0.15: added(before, Chest=(-5, 4, 0)), moment: after}
    return keyed(name, keys | {moment + hold: added(after, Chest=(3, 0, 0)), moment + hold + 0.5: POISED})


def sorceress(face, eye):
    """The parts that both witches have: those of the body, and those of the head."""
    parts = body.parts("Female")
    gown = column(
        [
            (0.04, 0.4, 0.38, -0.04),
            (0.13, 0.37, 0.35, -0.035),
            (0.5, 0.26, 0.24, -0.01),
            (0.88, 0.19, 0.14, 0),
            (1.03, 0.135, 0.105, 0),
        ],
        12,
    )
    gown = gown.slot(PRIMARY).slot(SECONDARY, lambda x, y, z: (y < 0.13) | ((z > 0) & (abs(x) < 0.1 - y * 0.06)))
    sleeve = body.on_arm(body.limb([(0.9, 0.085), (1.0, 0.06), (1.12, 0.05)])).slot(PRIMARY).both_sides()
    features = head.face("Female", face)
    iris = features.keep(lambda *_: features.slots == EYE).glow(eye)
    limbs = [mesh for name, mesh in parts.items() if not name.startswith(("Leg", "Hips"))]
    heads = [
        features.keep(lambda *_: features.slots != EYE),
        iris,
        head.eyebrows("Female", 1),
        head.hair(1),
        head.ears(2),
    ]
    return [*limbs, sleeve, gown.bind_along("y", Body=0.2, Hips=0.9)], heads


def leaves(radius, y, length, count, tilt):
    leaf = blade([(0, -0.02, 0.02, 0.005), (length * 0.45, -length * 0.26, length * 0.26, 0.014), (length, 0, 0, 0)])
    return leaf.turn(y=90).turn(x=tilt).move(0, y, radius).around(count).mottle(0.12)


def forest_witch(out):
    build = Build(1.4, 1.45, 1.4, walk=1.5, run=3.5)
    glow = p.rgb("#a8ff6a")
    figure, face = sorceress(4, glow)
    skirts = leaves(0.15, 1.0, 0.36, 9, 158).paint(p.GRASS) + leaves(0.22, 0.72, 0.42, 10, 160).paint(p.LEAF)
    figure += [
        skirts.bind_along("y", Body=0.2, Hips=0.9),
        leaves(0.07, 1.48, 0.27, 9, 112).scale(1.1, 1, 0.75).paint(p.ORANGE).bind("Chest"),
    ]
    antler = spike([(0.08, 1.8, 0.02), (0.2, 1.92, 0), (0.33, 2.02, -0.03), (0.36, 2.26, 0)], 0.036, 5)
    antler += join(
        spike([root, (root[0] + x, root[1] + y, 0.04)], 0.024)
        for root, x, y in (
            ((0.17, 1.89, 0), -0.04, 0.2),
            ((0.28, 1.98, -0.02), -0.05, 0.2),
            ((0.31, 2.0, -0.02), 0.19, 0.06),
        )
    )
    wreath = join(
        sphere(0.03, 5, 3).paint(p.PINK if a % 60 else p.CREAM).move(*head.scalp(a, 1.79, 0.05))
        for a in range(-90, 91, 30)
    )
    crook = tube(
        [
            (0, -1.3, 0),
            (0.02, -0.5, 0.03),
            (-0.02, 0.4, -0.02),
            (0, 0.85, -0.03),
            (0, 1.05, -0.17),
            (0, 1.3, -0.1),
            (0, 1.33, 0.1),
            (0, 1.18, 0.19),
        ],
        [0.02, 0.035, 0.035, 0.05, 0.05, 0.045, 0.035, 0],
        5,
    )
    staff = crook.paint(p.WOOD_DARK) + sphere(0.1, 6, 4).glow(glow).move(0, 1.12, 0.01)
    slots = colors(skin="#b9cf9a", hair="#a8452a", primary="#35603f", secondary="#6b4a2e", tattoo="#35603f")
    mesh = build.assemble(figure, [*face, antler.paint(p.WOOD_LIGHT).both_sides(), wreath], slots, staff)

    def gliding(name, lean):
        return cycle(
            name,
            1.6,
            lambda t: POISED | whole(0.04 * wave(t), flip=lean + 2 * wave(t, 0.25)) | left(-0.24, -0.38, -0.012 * lean),
        )

    idle, _, _, *reactions, die = build.common(POISED)
    clips = [
        idle,
        gliding("Walk", 7),
        gliding("Run", 18),
        *reactions,
        shooting(casting("Attack", GATHERING, POINTING, 0.7, 0.2), 0.7),
        skill(casting("Skill1", GATHERING, POINTING, 1.4, 2.0), "ForestWitchLaser", (1.4, "PlaySkillPS", 0)),
        skill(
            casting("Skill2", FOLDED, FLUNG, 1.3),
            "ForestWitchPhase",
            (1.25, "PlaySkillPS", 1),
            (1.3, "PhaseHitBoxActive"),
        ),
        skill(
            casting("Skill3", EXALTED | whole(0.3), PLANTED, 1.8, 1.0),
            "ForestWitchSoulReap",
            (0.8, "CreatePillar", 5),
            (1.8, "PlaySkillPS", 2),
        ),
    ]
    hovering = [clip.changed(lambda pose: added(pose, Body_at=(0, 0.16, 0))) for clip in clips]
    build.write(out, "ForestWitch", mesh, [*hovering, die], Voice(attack=None, steps=None))


def witch_queen(out):
    build = Build(1.6, 1.7, 1.55, walk=1.5, run=3.5)
    glow = p.rgb("#e06aff")
    figure, face = sorceress(3, glow)
    fan = join(
        blade([(0, -0.03, 0.03, 0.006), (0.26, -0.07, 0.07, 0.01), (0.5 - abs(a) * 0.001, 0, 0, 0)])
        .turn(y=90)
        .turn(x=-16)
        .turn(z=a)
        for a in range(-66, 67, 22)
    )
    collar = fan.paint(p.RED).paint(p.GOLD, lambda x, y, z: x * x + y * y > 0.085).move(0, 1.4, -0.12).bind("Chest")
    plates = armour.cuirass(armour.Style(2, p.CHARCOAL, p.INK, p.RED, p.GOLD), "Female")
    figure += [
        collar,
        armour.cloak(p.rgb("#2e2238"), p.GOLD, 0.1).move(z=-0.03),
        plates["ShoulderAttachLeft"],
        plates["ShoulderAttachRight"],
    ]
    points = join(
        spike([head.scalp(a, 1.79, 0.04), head.scalp(a, 1.79, 0.06) + (0, 0.26 - abs(a) * 0.0009, 0)], 0.036)
        for a in range(-150, 181, 30)
    )
    crown = (points + tube([head.scalp(a, 1.785, 0.045) for a in range(0, 361, 30)], 0.02, 4)).paint(p.GOLD) + sphere(
        0.03, 4, 2
    ).glow(glow).move(0, 1.82, 0.19)
    prongs = spike([(0, 0.95, 0), (0, 1.12, 0.2), (0, 1.36, 0.2), (0, 1.55, 0.05)], 0.05).around(3).paint(p.GOLD)
    staff = (
        lathe([(0.015, -1.75), (0.035, -1.2), (0.035, 1.0)], 6).paint(p.CHARCOAL)
        + prongs
        + sphere(0.14, 8, 5).glow(glow).move(y=1.26)
    )
    slots = colors(skin="#e3d6e6", hair="#e9e6f2", primary="#4a2c6b", secondary="#96283c", tattoo="#4a2c6b")
    clips = [
        *build.common(POISED, STAFF),
        shooting(casting("Attack", GATHERING, POINTING, 0.7, 0.2), 0.7),
        skill(casting("Skill1", EXALTED | whole(0.25), POINTING, 6.9, 0.8), "WitchQueenOrb", (0.4, "UseDeadlyOrb")),
        skill(
            casting("Skill2", GATHERING, PLANTED, 1.4, 0.7),
            "WitchQueenGrasp",
            (1.35, "PlaySkillPS", 1),
            (1.45, "RootHitBoxActive"),
        ),
        skill(casting("Skill3", FOLDED, EXALTED | whole(0.3), 1.6, 1.0), "WitchQueenWrath", (1.6, "SummonStorm")),
    ]
    build.write(out, "WitchQueen", build.assemble(figure, [*face, crown], slots, staff), clips, Voice())


def make(out):
    forest_witch(out)
    witch_queen(out)
