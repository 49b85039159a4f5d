"""Crabs and spiders, each as a small monster and as a boss. They are built about a metre across."""

import math

from kit import palette as p
from kit.mesh import join, lathe, sphere, tube
from kit.motion import added, cycle, gait, keyed, wave
from kit.rig import Leg, Rig
from recipes.creatures.creature import Voice, skill, striking, write_creature
from recipes.figures.shapes import blob, decal, oval, spike

HEIGHT = 0.32


class Crawler:
    """A trunk on pairs of legs that fan out at the given angles from straight ahead."""

    def __init__(self, angles, hip, knee, foot, bones):
        """`hip`, `knee` and `foot` are (distance from the middle, height)."""
        bones = {"Trunk": ("Body", (0, HEIGHT, 0))} | bones
        self.pairs = range(len(angles))
        for i, angle in enumerate(map(math.radians, angles)):
            parent = "Trunk"
            for name, (out, up) in (("Thigh", hip), ("Shin", knee), ("Foot", foot)):
                bones[f"{name}{i}_R"] = (parent, (out * math.sin(angle), up, out * math.cos(angle)))
                parent = f"{name}{i}_R"
        self.rig = Rig(bones, [Leg(f"Foot{i}_R") for i in self.pairs], pivot=(0, HEIGHT, 0))
        self.landings = {f"Foot{i}_{side}": (i + (side == "L")) % 2 / 2 + 0.04 * i for i in self.pairs for side in "RL"}

    def legs(self, radius, color, band):
        def leg(i):
            hip, knee, foot = (self.rig.head_of(f"{name}{i}_R") for name in ("Thigh", "Shin", "Foot"))
            thigh = tube([hip, (hip + knee) / 2, knee], [radius * 0.8, radius * 1.15, radius * 0.85], 5).paint(color)
            shin = tube(
                [knee, knee * 0.6 + foot * 0.4 + (foot - hip) * (0.07, 0, 0.07), foot], [radius * 0.9, radius, 0.004], 5
            )
            shin = shin.paint(color).paint(p.shade(color, 0.7), lambda x, y, z: y < knee[1] * 0.55)
            return thigh.bind(f"Thigh{i}_R") + (shin + sphere(radius * 1.25, 5, 3).paint(band).move(*knee)).bind(
                f"Shin{i}_R"
            )

        return join(map(leg, self.pairs)).both_sides()

    def curled(self, amount):
        """Draws the feet in under the trunk."""
        return {foot + "_at": self.rig.head_of(foot) * -amount + (0, 0.1 * amount, 0) for foot in self.landings}

    def moving(self, name, stride, period):
        return cycle(
            name,
            period,
            lambda t: gait(t, self.landings, stride, min(0.55, 0.3 / stride), 0.09)
            | {"Trunk_at": (0, 0.01 * wave(t * 2), 0), "Trunk": (0, 3 * wave(t), 2 * wave(t, 0.25))},
        )

    def common(self, size, walk, run, fidget):
        """Everything but attacks, for one of this size with these speeds. `fidget` animates its idling."""
        yield cycle(
            "Idle", 6.0, lambda t: {"Trunk_at": (0, 0.012 * wave(t * 3), 0), "Trunk": (0, 5 * wave(t), 0)} | fidget(t)
        )
        yield self.moving("Walk", 0.42, 0.42 * size / walk)
        yield self.moving("Run", 0.85, 0.85 * size / run)
        flinch = trunk(-14, -0.03, -0.08)
        yield keyed("Hit", {0: {}, 0.08: flinch, 0.4: {}})
        yield cycle(
            "Stun", 1.2, lambda t: {"Trunk_at": (0, -0.12, 0), "Trunk": (5 * wave(t, 0.25) + 5, 0, 7 * wave(t))}
        )
        upturned = self.curled(0.55) | {"Body": (0, 0, 180), "Body_at": (0, -0.1, 0)}
        tossed = self.curled(0.1) | {"Body": (0, 0, 95), "Body_at": (0, 0.42, 0)}
        yield keyed(
            "Die",
            {
                0: {},
                0.2: trunk(0, -0.12),
                0.5: tossed,
                0.8: upturned | self.curled(0.2),
                1.0: upturned,
                1.15: upturned | self.curled(0.4),
                1.5: upturned,
            },
        )


def trunk(pitch=0, up=0, forward=0, yaw=0):
    return {"Trunk": (pitch, yaw, 0), "Trunk_at": (0, up, forward)}


def paired(bone, pitch=0, yaw=0, roll=0):
    return {bone + "_R": (pitch, yaw, roll), bone + "_L": (pitch, -yaw, -roll)}


def write_sized(out, name, parts, crawler, size, clips, voice):
    write_creature(out, name, [part.scale(size) for part in parts], crawler.rig.scaled(size, size), clips, voice)


CRAB = Crawler(
    (78, 106, 134),
    (0.27, 0.27),
    (0.52, 0.38),
    (0.68, 0),
    {
        "Arm_R": ("Trunk", (0.24, 0.29, 0.16)),
        "Claw_R": ("Arm_R", (0.45, 0.3, 0.32)),
        "Pincer_R": ("Claw_R", (0.39, 0.34, 0.55)),
        "Eyes": ("Trunk", (0, 0.42, 0.22)),
    },
)


def crab_parts(shell, crusted):
    carapace = lathe([(0.16, 0.18), (0.3, 0.24), (0.36, 0.32), (0.31, 0.42), (0.17, 0.49), (0, 0.51)], 10).scale(
        1.1, 1, 0.85
    )
    carapace = carapace.paint(shell).paint(p.SAND, lambda x, y, z: y < 0.31).mottle(0.06)
    thorns = (
        join(spike([(0, 0.35, 0.3), (0, 0.41, 0.43)], 0.05).turn(y=a) for a in (50, 78, 106, 134))
        .scale(1.1, 1, 0.85)
        .paint(p.shade(shell, 1.2))
    )
    body = carapace + thorns.both_sides() + decal(carapace, oval(0, 0.285, 0.07, 0.014), 0.004).paint(p.INK)
    if crusted:
        barnacles = join(
            lathe([(r, 0), (r * 0.6, r * 1.2), (r * 0.3, r * 0.7)], 6).move(x, y, z)
            for x, y, z, r in (
                (0.2, 0.44, 0.06, 0.05),
                (0.26, 0.42, -0.04, 0.035),
                (-0.22, 0.43, 0.03, 0.045),
                (-0.1, 0.47, 0.1, 0.03),
            )
        )
        crystals = join(
            tube(
                [(0, 0.42, -0.14), (x * 0.8, 0.42 + y * 0.75, -0.14 + z * 0.8), (x, 0.42 + y, -0.14 + z)],
                [0.04, 0.045, 0],
                5,
            )
            for x, y, z in ((0, 0.33, -0.06), (0.14, 0.22, -0.06), (-0.13, 0.24, -0.02), (0.02, 0.15, -0.18))
        )
        body += barnacles.paint(p.BONE) + crystals.glow(p.rgb("#4fd6d0")).mottle(0.2)
    stalk = (
        tube([(0.08, 0.4, 0.21), (0.1, 0.53, 0.25)], 0.018, 5).paint(shell)
        + sphere(0.046, 7, 5).paint(p.CREAM).move(0.1, 0.55, 0.255)
        + sphere(0.026, 6, 4).paint(p.INK).move(0.097, 0.55, 0.286)
    )
    stalk += blob(0.052, 0.024, 0.05, 6, 3).turn(15, 0, 22).paint(shell).move(0.097, 0.582, 0.26)
    arm = tube([(0.24, 0.29, 0.16), (0.45, 0.3, 0.32)], [0.045, 0.06], 6).paint(p.shade(shell, 0.85))
    hand = (
        tube([(0.46, 0.3, 0.28), (0.44, 0.3, 0.42), (0.39, 0.29, 0.57)], [0.05, (0.1, 0.13), (0.07, 0.11)], 7)
        .paint(shell)
        .mottle(0.06)
    )

    def finger(y, curl):
        return (
            spike([(0.39, y, 0.54), (0.35, y + curl * 0.4, 0.68), (0.29, y - curl, 0.8)], 0.065, 5)
            .paint(shell)
            .paint(p.CREAM, lambda x, _, z: z > 0.68)
        )

    claw = arm.bind("Arm_R") + (hand + finger(0.24, -0.04)).bind("Claw_R") + finger(0.35, 0.05).bind("Pincer_R")
    return [body.bind("Trunk"), stalk.both_sides().bind("Eyes"), claw.both_sides(), CRAB.legs(0.036, shell, p.SAND)]


def crab_clips(size, walk, run):
    yield from CRAB.common(
        size,
        walk,
        run,
        lambda t: paired("Pincer", -14 - 14 * wave(t * 5))
        | paired("Arm", -4 * wave(t * 3))
        | {"Eyes": (0, 14 * wave(t * 2), 0)},
    )
    drawn = trunk(-8, 0.02, -0.06, 24) | {"Arm_R": (-42, 35, 0), "Pincer_R": (-50, 0, 0)}
    snapped = trunk(7, -0.03, 0.14, -24) | {"Arm_R": (4, -22, 0), "Claw_R": (0, 25, 0), "Pincer_R": (8, 0, 0)}
    yield striking(keyed("Attack", {0: {}, 0.5: drawn, 0.65: snapped, 0.85: snapped, 1.3: {}}), 0.63)


def crab_skills():
    spread = trunk(0, 0.04) | paired("Arm", -8, 42) | paired("Claw", 0, 40) | paired("Pincer", -40) | CRAB.curled(0.25)
    spin = {
        0: {},
        1.0: trunk(0, -0.1, 0, -35) | paired("Arm", 0, 30),
        1.3: spread | {"Body": (0, 60, 0)},
        3.1: spread | {"Body": (0, 1380, 0)},
        3.8: {"Body": (0, 1440, 0)},
    }
    yield skill(keyed("Skill1", spin), "CrabSpin", *[(time, "SpinAttack") for time in (1.5, 2.2, 2.9)])
    reared = trunk(-28, 0.1, -0.08) | paired("Arm", -65, 10) | paired("Pincer", -45)
    down = trunk(12, -0.08, 0.14) | paired("Arm", -2, -20)
    smash = {0: {}, 0.9: reared, 1.3: added(reared, Trunk=(-6, 0, 0)), 1.45: down, 2.0: down, 2.5: {}}
    yield skill(keyed("Skill2", smash), "CrabSmash", (1.45, "SmashAttack"), (1.45, "Skill2ImpactSound"))
    open_arms = paired("Arm", -15, 45) | paired("Pincer", -35)
    spray = (
        {0: {}, 1.0: trunk(-20, 0.06, -0.12) | open_arms}
        | {1.25 + 0.5 * i: trunk(-4, -0.03, 0.08, 14 * (-1) ** i) | open_arms for i in range(4)}
        | {3.4: {}}
    )
    yield skill(keyed("Skill3", spray), "CrabSpray", (1.25, "BubbleAttack"))


SPIDER = Crawler(
    (36, 70, 106, 140),
    (0.13, 0.31),
    (0.45, 0.62),
    (0.8, 0),
    {
        "Abdomen": ("Trunk", (0, 0.35, -0.14)),
        "Head": ("Trunk", (0, 0.33, 0.14)),
        "Fang_R": ("Head", (0.05, 0.28, 0.31)),
    },
)


def spider_parts(hide, marking, eye, thorny):
    belly = blob(0.26, 0.33, 0.23, 10, 7)
    pattern = join(
        decal(belly, [(0, y + 0.06), (wide, y), (0, y - 0.06), (-wide, y)], 0.006)
        for y, wide in ((-0.14, 0.11), (-0.02, 0.15), (0.1, 0.1), (0.2, 0.05))
    )
    abdomen = belly.paint(hide).mottle(0.08) + pattern.paint(marking)
    if thorny:
        abdomen += (
            join(spike([(0.17, y, 0.1), (0.27, y + 0.03, 0.2), (0.28, y + 0.12, 0.3)], 0.04) for y in (-0.13, 0, 0.12))
            .both_sides()
            .paint(p.BONE)
        )
    eyes = join(
        sphere(r, 6, 4).move(x, y, z)
        for x, y, z, r in ((0.04, 0.36, 0.325, 0.03), (0.09, 0.385, 0.28, 0.019), (0.03, 0.41, 0.29, 0.015))
    )
    head = blob(0.125, 0.105, 0.125, 8, 5).paint(hide).move(0, 0.33, 0.22) + eyes.both_sides().glow(eye)
    fang = blob(0.04, 0.05, 0.04, 6, 4).paint(marking).move(0.05, 0.275, 0.32) + spike(
        [(0.05, 0.26, 0.33), (0.055, 0.19, 0.36), (0.02, 0.12, 0.33)], 0.026
    ).paint(p.BONE)
    thorax = blob(0.17, 0.11, 0.2, 8, 5).paint(p.shade(hide, 0.85)).move(y=HEIGHT)
    return [
        thorax.bind("Trunk"),
        abdomen.turn(x=-70).move(0, 0.47, -0.42).bind("Abdomen"),
        head.bind("Head"),
        fang.bind("Fang_R").both_sides(),
        SPIDER.legs(0.028, hide, marking),
    ]


def spider_bite(name, rear_time, height):
    def forelegs(up, forward):
        return {"Foot0_R_at": (-0.1, up, forward), "Foot0_L_at": (0.1, up, forward)}

    reared = (
        trunk(-30 * height, 0.1 * height, -0.1)
        | forelegs(0.65 * height, -0.05)
        | paired("Fang", -55, 0, 25)
        | {"Abdomen": (25 * height, 0, 0)}
    )
    bitten = trunk(14, -0.06, 0.22) | forelegs(0, 0.25) | paired("Fang", 10, 0, -12) | {"Abdomen": (8, 0, 0)}
    return keyed(
        name,
        {
            0: {},
            rear_time * 0.75: reared,
            rear_time: added(reared, Trunk=(-4, 0, 0)),
            rear_time + 0.13: bitten,
            rear_time + 0.35: bitten,
            rear_time + 0.8: {},
        },
    )


def spider_clips(size, walk, run):
    yield from SPIDER.common(
        size,
        walk,
        run,
        lambda t: paired("Fang", -8 * wave(t * 7), 0, 8 * wave(t * 7))
        | {"Abdomen": (4 * wave(t * 3, 0.2), 0, 0), "Head": (0, 12 * wave(t * 2), 0)},
    )
    yield striking(spider_bite("Attack", 0.5, 0.8), 0.62)


def spider_skills():
    weaving = {0.6 + 0.25 * i: trunk(14, 0.08) | {"Abdomen": (48, 22 * (-1) ** i, 0)} for i in range(4)}
    yield skill(
        keyed("Skill1", {0: {}} | weaving | {1.6: trunk(-8, -0.1) | {"Abdomen": (-14, 0, 0)}, 2.3: {}}),
        "SpiderWeb",
        (1.6, "WebWeave"),
    )
    yield skill(spider_bite("Skill2", 1.3, 1.3), "SpiderVenomBite", (1.42, "VenomBite"))


def make(out):
    spider_voice = Voice(idle="IdleNeckSound", steps="IdleLagSound")
    write_sized(out, "Crab", crab_parts(p.ORANGE, False), CRAB, 1.1, crab_clips(1.1, 0.9, 2.8), Voice())
    write_sized(
        out,
        "BossCrab",
        crab_parts(p.rgb("#c2452f"), True),
        CRAB,
        4.2,
        [*crab_clips(4.2, 1.5, 4.0), *crab_skills()],
        Voice(idle="IdleBodySound"),
    )
    write_sized(
        out,
        "Spider",
        spider_parts(p.rgb("#6b5240"), p.STRAW, p.RED, False),
        SPIDER,
        1.2,
        spider_clips(1.2, 1.0, 3.5),
        spider_voice,
    )
    write_sized(
        out,
        "BossSpider",
        spider_parts(p.rgb("#473a5c"), p.rgb("#d8433a"), p.rgb("#a6f04a"), True),
        SPIDER,
        3.8,
        [*spider_clips(3.8, 1.5, 4.5), *spider_skills()],
        spider_voice,
    )
