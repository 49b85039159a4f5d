"""Goblins, the orc and the werewolf."""

from dataclasses import replace

from kit import palette as p
from kit.mesh import box, join, lathe, tube
from kit.motion import added, keyed
from recipes.creatures.beasts import ear, wolf_head
from recipes.creatures.creature import Voice, shooting, skill, striking
from recipes.creatures.humanoid import Build
from recipes.figures import armour, body, fighting, head, movement, weapons
from recipes.figures.fighting import CHOP, FOREHAND, LUNGE, SET, TUCKED
from recipes.figures.human import HIP_X, SHOULDER_X, SKIN, colors, hands, left, right, trunk, whole
from recipes.figures.shapes import column, decal, oval, spike


def bare_body(brawn, paunch=0.0):
    rows = [
        (0.86, 0.13, 0.1, 0),
        (0.97, 0.155, 0.115 + paunch, paunch),
        (1.1, 0.16 + paunch, 0.12 + paunch, paunch),
        (1.27, 0.2, 0.125 * brawn, 0.01),
        (1.4, 0.205, 0.11 * brawn, -0.01),
        (1.53, 0.07, 0.065, 0),
    ]
    arm = body.limb(
        [
            (0.85, 0.038),
            (0.93, 0.045),
            (1.04, 0.058),
            (1.11, 0.047),
            (1.23, 0.066),
            (1.3, 0.06),
            (1.37, 0.074),
            (1.44, 0.04),
        ],
        brawn,
    )
    leg = body.limb(
        [(0.08, 0.042), (0.18, 0.042), (0.38, 0.062), (0.5, 0.054), (0.72, 0.08), (0.92, 0.07)], brawn**0.5
    )
    side = body.on_arm(body.sloped(arm)) + body.fist(brawn**0.5 * 1.15) + body.on_leg(leg) + body.shoe(1.05)
    return (body.on_trunk(column(rows, 10)) + side.both_sides()).slot(SKIN)


def rags(color):
    cloth = body.skirt(0.99, 0.68, 0.005, 0.03).paint(color).mottle(0.1)
    return cloth + body.belt("Male", buckle=p.BONE, out=0.045)


def wristbands(radius):
    return body.on_arm(body.limb([(0.87, radius), (0.97, radius * 1.15)])).paint(p.LEATHER_DARK).both_sides()


def glare(skull, wide, color):
    eye = decal(skull, oval(0.066, 1.662, wide + 0.006, wide * 0.6 + 0.005, 0.3), 0.002).paint(p.INK)
    eye += decal(skull, oval(0.066, 1.662, wide, wide * 0.6, 0.3), 0.004).paint(color) + decal(
        skull, oval(0.06, 1.661, 0.008, wide * 0.5), 0.006
    ).paint(p.INK)
    brow = (
        tube([(0.012, 1.678, 0.152), (0.07, 1.703, 0.146), (0.125, 1.718, 0.105)], [0.016, 0.021, 0.01], 4)
        .slot(SKIN)
        .paint(p.shade(p.WHITE, 0.72))
    )
    return (eye + brow).both_sides()


def goblin_head():
    skull = head.skull("Female")
    grin = decal(skull, [(0, 1.578), (0.04, 1.58), (0.078, 1.602), (0.045, 1.558), (0, 1.548)], 0.004).paint(p.INK)
    grin += join(decal(skull, [(x - 0.011, 1.58), (x + 0.011, 1.582), (x, 1.558)], 0.007) for x in (0.014, 0.04)).paint(
        p.CREAM
    )
    nose = spike([(0, 1.64, 0.14), (0, 1.63, 0.2), (0, 1.595, 0.255)], 0.034).slot(SKIN)
    ears = ear((0.13, 1.65, 0), (0.39, 1.77, -0.05), 0.06, p.WHITE, p.rgb("#e0a898")).slot(SKIN)
    return [skull.slot(SKIN), glare(skull, 0.032, p.FLAME), (grin + ears).both_sides(), nose]


def goblins(out):
    build = Build(0.85, 0.68, 1.3, walk=1.1, run=3.6)
    plain = weapons.QUALITIES["B"]
    style = replace(fighting.SWORD, pace=1.5)
    horns = spike([(0.11, 1.8, 0.03), (0.19, 1.86, 0.04), (0.18, 1.97, 0.05)], 0.036, 5).paint(p.BONE).both_sides()
    helm = head.cap([1.745, 1.745, 1.735, 1.72, 1.68, 1.64, 1.63], 0.018).paint(p.IRON) + horns
    buckler = (
        lathe([(0.2, 0), (0.2, 0.025), (0.07, 0.05), (0, 0.1)], 8)
        .paint(p.WOOD)
        .paint(p.IRON, lambda x, y, z: y > 0.05)
        .turn(z=90)
        .scale(1, 1.25, 1)
        .move(-SHOULDER_X - 0.05, 0.96, 0)
    )
    mesh = build.assemble(
        [bare_body(0.9, 0.02), rags(p.BRICK), wristbands(0.046), buckler.bind("Forearm_L")],
        [*goblin_head(), helm],
        colors(skin="#86ab4a"),
        weapons.sword(plain).scale(1, 0.72, 1.2),
    )
    attack, (landing,) = style.attack("Attack", [FOREHAND], wind_up=0.35)
    build.write(
        out,
        "Goblin",
        mesh,
        [*build.common(style.guard, style.carry, 12), striking(attack, landing)],
        Voice(attack="SwordHitSound"),
    )

    hood = head.cap([1.76, 1.755, 1.72, 1.54, 1.5, 1.5, 1.5], 0.025, hang=1) + spike(
        [(0, 1.78, -0.06), (0, 1.88, -0.2), (0, 1.8, -0.36)], 0.11, 6
    )
    quiver = (
        (
            lathe([(0.05, 0), (0.065, 0.45)], 6).paint(p.LEATHER)
            + join(weapons.arrow().turn(x=180).move(x, 0.38, 0) for x in (-0.025, 0.025))
        )
        .turn(z=-20)
        .move(-0.08, 0.98, -0.2)
    )
    vest = body.on_trunk(body.trunk_form("Male", 0.028, 1.0, 1.46)).paint(p.RED)
    mesh = build.assemble(
        [bare_body(0.9), rags(p.LEATHER), wristbands(0.046), vest, quiver.bind("Chest")],
        [*goblin_head(), hood.paint(p.RED)],
        colors(skin="#a3b04e"),
        weapons.bow(plain).scale(0.8),
    )
    guard, drawing = fighting.BOW_GUARD, fighting.drawing
    loosed = added(drawing(1), Hand_L_at=(-0.14, 0.03, -0.18))
    attack = keyed(
        "Attack",
        {0: guard, 0.35: drawing(0.2), 0.85: drawing(1), 1.0: drawing(1.05), 1.08: loosed, 1.25: loosed, 1.6: guard},
    )
    build.write(
        out,
        "GoblinArcher",
        mesh,
        [*build.common(guard, right(0.14, -0.4, 0.08, (-20, 0, 0)), 12), shooting(attack, 1.0)],
        Voice(attack="BowAtkSound"),
    )


def orc_mesh(build):
    skull = head.skull()
    jaw = box(0.25, 0.11, 0.2, 0.035).move(0, 1.535, 0.085).slot(SKIN) + box(0.15, 0.008, 0.02).paint(p.INK).move(
        0, 1.575, 0.168
    )
    tusk = spike([(0.075, 1.56, 0.165), (0.1, 1.61, 0.19), (0.095, 1.68, 0.185)], 0.024, 5).paint(p.CREAM)
    ears = ear((0.135, 1.66, 0), (0.25, 1.74, -0.05), 0.04, p.WHITE, p.rgb("#c9a090")).slot(SKIN)
    face = [
        skull.slot(SKIN),
        glare(skull, 0.024, p.rgb("#ff6a3a")),
        jaw,
        (tusk + ears).both_sides(),
        head.nose(0.036, 0.03).slot(SKIN),
        head.crest(),
    ]
    plates = armour.cuirass(armour.Style(2, p.rgb("#5b5d66"), p.LEATHER_DARK, p.RED, p.BONE), "Male")
    sash = body.on_trunk(
        tube(
            [
                (0.15, 1.45, 0),
                (0.1, 1.33, 0.165),
                (-0.04, 1.18, 0.185),
                (-0.19, 1.03, 0.08),
                (-0.14, 1.05, -0.12),
                (0.08, 1.32, -0.165),
                (0.15, 1.45, 0),
            ],
            0.024,
            4,
        )
    ).paint(p.LEATHER_DARK)
    studs = join(spike([(0, y, 0.1), (0, y, 0.3)], 0.06).around(5).turn(y=y * 150) for y in (0.95, 1.2)).paint(p.STEEL)
    club = (
        lathe([(0.06, -0.25), (0.045, 0.3), (0.13, 0.75), (0.19, 1.25), (0.11, 1.4)], 7).paint(p.WOOD).mottle(0.08)
        + studs
        + lathe([(0.17, 1.04), (0.185, 1.11)], 7).paint(p.IRON)
    )
    boots = body.boot(p.LEATHER_DARK, p.STONE_LIGHT, 1.2).both_sides()
    parts = [
        bare_body(1.3, 0.025),
        rags(p.RED),
        wristbands(0.064),
        sash,
        boots,
        plates["ShoulderAttachLeft"],
        plates["ShoulderAttachRight"],
    ]
    return build.assemble(parts, face, colors(skin="#6f9455", hair="#2a2226"), club)


def orc(out):
    build = Build(1.9, 1.4, 1.45, walk=1.5, run=4.2)
    shouldered = right(0.14, -0.24, 0.27, (-128, -12, 0))
    guard = SET | trunk(10, 12, 0.07) | shouldered | left(-0.16, -0.44, 0.1)
    style = replace(fighting.AXE, guard=guard, pace=1.8)
    attack, (landing,) = style.attack("Attack", [replace(FOREHAND, flight=0.15)], wind_up=0.36)
    slam, (slammed,) = style.attack("Skill1", [CHOP.leaping(0.6)], wind_up=0.5, recovery=0.6)
    braced = SET | trunk(42, 50, 0.24, -0.1) | right(0.2, -0.36, -0.15, (5, 150, 0)) | left(0.2, -0.15, 0.2)
    charge = {
        1.05 + 0.05 * i: movement.running(i / 7) | trunk(45, 45, 0.14) | fighting.hands_of(braced) for i in range(11)
    }
    tackle = keyed(
        "Skill2", {0: guard, 0.45: braced, 0.95: added(braced, Hips_at=(0, -0.04, -0.06))} | charge | {1.7: guard}
    )
    clips = [
        *build.common(guard, shouldered, 8),
        striking(attack, landing),
        skill(slam, "OrcSlam", (slammed, "GroundSlam")),
        skill(tackle, "OrcTackle", (1.0, "Tackle")),
    ]
    build.write(out, "Orc", orc_mesh(build), clips, Voice())


def werewolf_mesh(build):
    coat, pale = p.rgb("#514c5c"), p.rgb("#b9b2b0")
    skull, jaw = wolf_head(coat, pale, p.rgb("#ff4a30"))
    face = (skull + jaw.move(z=-0.05).turn(x=16).move(z=0.05)).move(0, 1.63, 0.05)
    mane = join(
        spike([(0, y, r * 0.5), (0, y + 0.03, r), (0, y - 0.1 + (r < 0.2) * 0.12, r + 0.12)], 0.085).turn(y=a)
        for y, r, angles in ((1.47, 0.15, range(60, 301, 30)), (1.36, 0.2, range(135, 226, 30)))
        for a in angles
    )
    bib = join(
        spike([(x, y, 0.11), (x, y - 0.06, 0.175), (x * 0.6, y - 0.22, 0.16)], (0.07, 0.04))
        for x, y in ((-0.08, 1.44), (0.08, 1.44), (0, 1.46), (0, 1.31))
    )
    talons = (
        join(spike([(0, 0.76, z), (0.005, 0.66, z * 1.4), (-0.05, 0.57, z * 1.5)], 0.02) for z in (-0.04, 0, 0.04))
        .move(x=SHOULDER_X)
        .bind("Hand_R")
    )
    talons += (
        join(spike([(x, 0.04, 0.16), (x * 1.3, 0.005, 0.27)], 0.02) for x in (-0.035, 0, 0.035))
        .move(x=HIP_X)
        .bind("Foot_R")
    )
    elbow = body.on_arm(spike([(0, 1.02, -0.02), (0.03, 1.16, -0.16)], 0.06)).slot(SKIN)
    tail = (
        tube([(0, 0.95, -0.1), (0, 0.86, -0.26), (0, 0.68, -0.38), (0, 0.5, -0.52)], [0.03, 0.065, 0.08, 0], 6)
        .slot(SKIN)
        .bind("Hips")
    )
    breeches = (body.trousers().scale(1.1, 1, 1.15).paint(p.rgb("#6e4a3a"))).mottle(0.08)
    fur = (mane.paint(p.shade(coat, 0.75)) + bib.paint(pale)).mottle(0.08).bind("Chest")
    return build.assemble(
        [bare_body(1.25).mottle(0.05), fur, (talons.paint(p.BONE) + elbow).both_sides(), tail, breeches],
        [face],
        {SKIN: coat},
    )


def werewolf(out):
    build = Build(1.95, 1.7, 1.9, walk=1.8, run=5.5)
    guard = SET | trunk(32, 8, 0.17, look=-12) | hands(0.22, -0.36, 0.2)

    def clawing(pose):
        return pose | {"Hand_R_aim": 0}

    style = replace(fighting.HAND, guard=guard, pace=1.5)
    attack, (landing,) = style.attack("Attack", [FOREHAND.map(clawing)], wind_up=0.34)
    reared = SET | trunk(-18, drop=0.03) | hands(0.1, 0.48, 0)
    pounded = LUNGE | trunk(68, drop=0.36, push=0.1, look=-10) | hands(-0.04, -0.46, 0.22)
    spikes = keyed(
        "Skill1",
        {
            0: guard,
            0.8: reared,
            1.3: added(reared, Chest=(-8, 0, 0), Body_at=(0, 0.2, 0)),
            1.48: pounded,
            2.1: pounded,
            2.6: guard,
        },
    )
    coiled = SET | trunk(66, drop=0.38, push=-0.16, look=-25) | hands(0.16, -0.48, 0.1)
    flying = SET | TUCKED | trunk(25, look=-35) | hands(0.2, 0.25, 0.42) | whole(0.5, flip=42)
    pounce = keyed(
        "Skill2",
        {0: guard, 0.6: coiled, 1.15: added(coiled, Hips_at=(0, -0.03, -0.06)), 1.4: flying, 1.7: pounded, 1.9: guard},
    )
    baying = SET | trunk(-24, drop=0.08, look=-70) | hands(0.36, -0.3, -0.18)
    howl = keyed(
        "Skill3",
        {
            0: guard,
            0.45: guard | trunk(48, drop=0.24, look=35) | hands(-0.05, -0.25, 0.2),
            0.8: baying,
            2.1: added(baying, Chest=(-6, 0, 0)),
            2.7: guard,
        },
    )
    clips = [
        *build.common(guard, hunch=20),
        striking(attack, landing),
        skill(
            spikes, "WerewolfEarthSpike", (0.05, "GainPoise", 20.0), (1.48, "EarthSpike"), (1.55, "SpikeHitBoxActive")
        ),
        skill(pounce, "WerewolfPounce", (0.05, "GainPoise", 20.0), (1.2, "Pounce")),
        skill(howl, "WerewolfHowl", (0.05, "GainPoise", 30.0), (0.8, "Howl")),
    ]
    build.write(out, "WereWolf", werewolf_mesh(build), clips, Voice())


def make(out):
    goblins(out)
    orc(out)
    werewolf(out)
