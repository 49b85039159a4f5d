"""Clips for getting about: on foot, on a wall, in water and on horseback."""

import math

import numpy as np

from kit.motion import added, cycle, footfall, keyed, wave
from recipes.figures.human import SADDLE_HEIGHT, STAND, feet, hands, left, right, trunk, whole

WALK_SPEED, RUN_SPEED, CLIMB_SPEED = 1.5, 4.5, 1.2
WALK_PERIOD, RUN_PERIOD, CLIMB_PERIOD = 0.8, 0.6, 0.8
LEDGE_HEIGHT = 1.6
WATER_LINE = 1.25


def breathing(pose, phase, depth=1):
    swell = wave(phase) * depth
    sway = (0, 0.006 * swell, 0.008 * wave(phase, 0.15) * depth)
    return added(
        pose,
        Hips_at=(0, 0.005 * swell, 0),
        Chest=(-1.6 * swell, 0, 0),
        Head=(1.5 * wave(phase, 0.1), 0, 0),
        Hand_R_at=sway,
        Hand_L_at=sway,
        Cape=(2 + 2 * wave(phase, 0.3), 0, 0),
    )


def idle(name, pose, length=2.4, depth=1):
    return cycle(name, length, lambda phase: breathing(pose, phase, depth))


def stepping(phase, stride, duty, lift, behind):
    """Both feet, the right landing at phase 0. The heel rises about the toes, which stay put."""
    pose = {}
    for side, own in (("R", phase % 1), ("L", (phase + 0.5) % 1)):
        up, forward = footfall(own, stride, duty, lift)
        pitch = np.interp(own, (0, duty * 0.2, duty * 0.55, duty, duty + 0.15, 0.9, 1), (-12, 0, 0, 32, 55, -8, -12))
        heel = math.radians(max(min(pitch, 32), 0))
        up += 0.15 * math.sin(heel) - 0.1 * (1 - math.cos(heel))
        forward += 0.1 * math.sin(heel) + 0.15 * (1 - math.cos(heel))
        pose |= {f"Foot_{side}_at": (0, up, forward - behind), f"Foot_{side}": (pitch, 0, 0)}
    return pose


def walking(phase):
    swing = wave(phase, 0.75)
    return (
        STAND
        | trunk(3, -7 * swing, 0.043 + 0.022 * wave(phase * 2, 0.8), tilt=1.5 * wave(phase))
        | stepping(phase, WALK_SPEED * WALK_PERIOD, 0.56, 0.07, 0.04)
        | right(0.07, -0.48, 0.03 - 0.16 * swing)
        | left(-0.07, -0.48, 0.03 + 0.16 * swing)
        | {
            "Hips": (1, -5 * swing, 0),
            "Spine": (1, 5 * swing, 0),
            "Chest": (1, 6 * swing, 0),
            "Head": (-1, -8 * swing, 0),
        }
        | {"Cape": (11 + 3 * wave(phase * 2), 0, 0), "CapeTip": (6 + 5 * wave(phase * 2, 0.25), 0, 0)}
    )


def running(phase):
    swing = wave(phase, 0.7)
    return (
        STAND
        | trunk(17, 0, 0.07 + 0.035 * wave(phase * 2, 0.05), 0.03)
        | stepping(phase, RUN_SPEED * RUN_PERIOD, 0.29, 0.3, 0.1)
        | right(0.05 + 0.05 * swing, -0.3 - 0.06 * swing, 0.06 - 0.25 * swing)
        | left(-0.05 + 0.05 * swing, -0.3 + 0.06 * swing, 0.06 + 0.25 * swing)
        | {
            "Hips": (6, -9 * swing, 0),
            "Spine": (5, 11 * swing, 0),
            "Chest": (5, 13 * swing, 0),
            "Head": (-7, -14 * swing, 0),
        }
        | {"Cape": (30 + 6 * wave(phase * 2), 0, 0), "CapeTip": (18 + 14 * wave(phase * 2, 0.25), 0, 0)}
    )


def walk(name, sound=None):
    return cycle(name, WALK_PERIOD, walking, *_steps(sound))


def run(name, sound=None):
    return cycle(name, RUN_PERIOD, running, *_steps(sound))


def _steps(sound):
    return [(0.03, sound), (0.53, sound)] if sound else []


CROUCH = STAND | trunk(30, drop=0.27, push=-0.08) | hands(0.14, -0.38, 0.16)
AIRBORNE = (
    STAND
    | trunk(8)
    | feet(0.16, -0.14, 0.05, 0.24, 0.12)
    | hands(0.4, -0.08, 0.08)
    | {"Cape": (55, 0, 0), "CapeTip": (30, 0, 0)}
)
LYING = (
    STAND
    | whole(-0.76, -0.55, -90)
    | trunk(drop=0)
    | feet(0.03, 0, 0.12, 0, 0.06)
    | right(0.44, -0.2, -0.06)
    | left(-0.3, -0.4, -0.06)
    | {"Head": (0, 35, 0), "Cape": (-12, 0, 0)}
)


def jumps():
    launch = STAND | trunk(-4, drop=-0.02) | feet(0, -0.08, 0.02, 0.02, 0.03) | hands(0.14, 0.12, 0.32)
    tucked = AIRBORNE | feet(0.22, -0.12, 0.04, 0.4, 0.22) | {"Cape": (10, 0, 0)}
    leave = [(0.02, "CheckPlayerInAir"), (0.03, "PlayJumpSound")]
    yield keyed(
        "Jump",
        {0: STAND, 0.24: CROUCH | hands(0.1, -0.42, -0.22), 0.38: launch, 0.65: tucked, 1.0: AIRBORNE},
        *[(t + 0.3, e) for t, e in leave],
    )
    yield keyed("Jump_Run", {0: running(0.15), 0.12: launch, 0.4: tucked, 0.8: AIRBORNE}, *leave)
    yield cycle(
        "Fall",
        0.8,
        lambda t: added(
            AIRBORNE,
            Hand_R_at=(0, 0.07 * wave(t), 0),
            Hand_L_at=(0, -0.07 * wave(t), 0),
            Foot_R_at=(0, 0, 0.06 * wave(t)),
            Foot_L_at=(0, 0, -0.06 * wave(t)),
            CapeTip=(14 * wave(t * 2), 0, 0),
        ),
        (0.02, "CheckPlayerInAir"),
    )
    yield keyed("Land", {0: STAND | hands(0.34, -0.2, 0.1), 0.1: CROUCH, 0.4: STAND}, (0.02, "PlayLandingSound"))


def dodge():
    dive = STAND | trunk(45, drop=0.15) | hands(0.05, -0.1, 0.45) | feet(-0.1, -0.25) | whole(-0.08, flip=30)
    ball = (
        STAND | trunk(85, drop=0.05, push=-0.2, look=75) | hands(0.05, -0.22, 0.2) | feet(-0.02, -0.06, 0.04, 0.5, 0.46)
    )
    keys = {
        0: STAND,
        0.1: dive,
        0.24: ball | whole(-0.27, flip=125),
        0.38: ball | whole(-0.44, flip=245),
        0.53: CROUCH | whole(flip=360),
        0.7: STAND | whole(flip=360),
    }
    return keyed("Dodge", keys, (0.03, "PlayDodgeSound"))


def hit(name, stance):
    flinch = added(
        stance,
        Hips_at=(0, -0.04, -0.07),
        Spine=(-9, 0, 0),
        Chest=(-12, 10, 0),
        Head=(-14, 0, 5),
        Hand_R_at=(0.06, 0.08, 0.04),
        Hand_L_at=(-0.06, 0.1, 0.06),
    )
    return keyed(name, {0: stance, 0.08: flinch, 0.4: stance})


def death(name, stance):
    struck = STAND | trunk(-22, 15, 0.04, -0.06, look=-20) | hands(0.3, -0.15, 0.25)
    buckled = STAND | trunk(28, -10, 0.34, -0.12, look=35) | hands(0.12, -0.46, 0.1)
    toppling = (
        STAND
        | whole(-0.42, -0.35, -48)
        | trunk(22, drop=0.1)
        | feet(0.02, 0.08, 0.08, 0.08, 0.1)
        | hands(0.2, -0.15, 0.4)
    )
    bounce = added(LYING, Body_at=(0, 0.04, 0), Foot_R_at=(0, 0.05, 0.2), Foot_L_at=(0, 0.03, 0.12), Head=(18, 0, 0))
    fallen = {"Hand_R": (80, 0, 60), "Hand_R_aim": 1}
    return keyed(
        name,
        {
            0: stance,
            0.15: struck,
            0.55: buckled,
            0.8: toppling,
            0.98: LYING | fallen,
            1.1: bounce | fallen,
            1.3: LYING | fallen,
            1.6: LYING | fallen,
        },
    )


CLINGING = (
    STAND
    | trunk(4, drop=0, push=0.04, look=-22)
    | right(0.1, 0.16, 0.25)
    | left(-0.1, 0.16, 0.25)
    | feet(0.14, 0.14, 0.11, 0.25, 0.25)
    | {"Foot_R": (0, 35, 0), "Foot_L": (0, -35, 0)}
)


def climb(name, across, up):
    """The hands and feet hold still on the wall while the root travels."""
    speed = CLIMB_SPEED if up else CLIMB_SPEED * 0.6

    def pose_at(phase):
        pose = CLINGING | {"Root_at": np.array([across, up, 0]) * speed * CLIMB_PERIOD * phase}
        for limb, landing in (("Hand_R", 0), ("Foot_L", 0.05), ("Hand_L", 0.5), ("Foot_R", 0.55)):
            away, along = footfall(phase - landing, speed * CLIMB_PERIOD, 0.5, 0.07)
            pose = added(pose, **{limb + "_at": (across * along, up * along, -away)})
        return added(
            pose,
            Hips=(0, 0, 5 * wave(phase, 0.75)),
            Spine=(0, 0, -5 * wave(phase, 0.75)),
            Head=(25 * (up < 0), 35 * across, 0),
        )

    holds = [(phase, event) for phase in (0.02, 0.52) for event in ("OnPlayerAutoSetAnimSpeed", "PlayClimbSound")]
    return cycle(name, CLIMB_PERIOD, pose_at, *holds, root_motion=True)


def climb_to_top():
    def at(up, forward):
        return {"Root_at": (0, up, forward)}

    keys = {
        0: CLINGING | at(0, 0),
        0.18: CLINGING | hands(0.06, 0.27, 0.36) | at(0, 0),
        0.55: CLINGING | trunk(35, look=-10) | hands(0.08, -0.36, 0.14) | feet(0.1, 0, 0.08, 0.3, 0.05) | at(0.72, 0.1),
        0.85: STAND | trunk(62, drop=0.1) | hands(0.08, -0.48, 0.05) | feet(0.3, -0.1, 0.12, 0.5, 0.15) | at(1.12, 0.3),
        1.1: CROUCH | at(LEDGE_HEIGHT, 0.8),
        1.4: STAND | at(LEDGE_HEIGHT, 0.85),
    }
    events = [
        (0.02, "OnPlayerDisableCharacterController"),
        (0.2, "PlayClimbToTopSound"),
        (1.25, "OnPlayerClimpToTop"),
        (1.25, "OnPlayerCrouchToStand"),
    ]
    return keyed("ClimbToTop", keys, *events, root_motion=True)


def treading(phase):
    scull, kick = wave(phase), wave(phase * 2)
    return (
        STAND
        | whole(0.025 * wave(phase, 0.2) - 0.08, flip=12)
        | hands(0.3 + 0.12 * scull, -0.2, 0.22 + 0.1 * wave(phase, 0.25))
        | feet(0.14 * kick, -0.14 * kick, 0.07, 0.16, 0.16)
        | {"Cape": (35, 0, 0)}
    )


def crawling(phase):
    def arm(side, lag):
        return (
            side * (0.14 + 0.2 * max(-wave(phase, lag), 0)),
            0.44 * wave(phase, lag - 0.25),
            0.12 + 0.26 * wave(phase, lag),
        )

    kick = 0.14 * wave(phase * 2)
    return (
        STAND
        | whole(WATER_LINE - 1.02, -0.1, 76)
        | trunk(-8, 20 * wave(phase, 0.5), look=-50)
        | right(*arm(1, 0))
        | left(*arm(-1, 0.5))
        | feet(kick, -kick, 0, 0.04, 0.04)
        | {"Foot_R": (65, 0, 0), "Foot_L": (65, 0, 0)}
    )


def drown():
    def flailing(side, depth):
        return (
            treading(0.25 * side)
            | trunk(-10, 15 * side, look=-40)
            | right(0.2, 0.3 + 0.16 * side, 0.15)
            | left(-0.2, 0.3 - 0.16 * side, 0.15)
            | whole(-depth)
        )

    limp = STAND | whole(0.1, flip=75) | trunk(20, look=25) | hands(0.3, 0, 0.38) | feet(0.25, 0.3, 0.08, 0.1, 0.1)
    keys = {0: treading(0)} | {0.25 * i: flailing((-1) ** i, 0.09 * i) for i in range(1, 6)} | {2.2: limp, 2.6: limp}
    return keyed("Drown", keys, (0.2, "PlaySwimSound"), (2.3, "OnPlayerDie"))


# A rider's origin is the horse's: on the ground below the saddle.
SEATED = (
    STAND
    | whole(SADDLE_HEIGHT - 0.8)
    | trunk(4)
    | feet(0.14, 0.14, 0.28, 0.22, 0.22)
    | hands(-0.11, -0.33, 0.3)
    | {"Foot_R": (0, 15, 0), "Foot_L": (0, -15, 0), "Cape": (32, 0, 0)}
)


def riding():
    def bobbing(lean, bounce):
        carried = whole(SADDLE_HEIGHT - 0.94)  # A horse's back is lower on the move.
        return (
            lambda t: SEATED
            | carried
            | trunk(lean + bounce * 90 * wave(t, 0.2), drop=-bounce * (1 + wave(t)))
            | {"Cape": (32 + lean, 0, 0), "CapeTip": (bounce * 400 * wave(t, 0.4), 0, 0)}
        )

    beside = STAND | whole(side=-0.9)
    stirrup = (
        STAND | whole(0.5, side=-0.45, spin=35) | trunk(35) | hands(0, -0.3, 0.35) | feet(-0.25, 0.05, 0.05, 0.2, 0.1)
    )
    vault = (
        SEATED
        | whole(0.74, side=-0.2, spin=15)
        | trunk(45)
        | {"Foot_R_at": (0.3, 0.7, -0.6), "Foot_L_at": (-0.15, 0.08, 0.1)}
    )
    reach = STAND | trunk(10, 15) | hands(0, 0.15, 0.42) | feet(0, 0.25, left_up=0.45)
    yield keyed("Mount", {0: STAND, 0.5: reach, 1.0: stirrup, 1.45: vault, 1.8: SEATED, 2.0: SEATED})
    yield keyed("Dismount", {0: SEATED, 0.55: vault, 1.05: stirrup, 1.45: CROUCH | whole(side=-0.9), 2.0: beside})
    yield idle("Ride_Idle", SEATED)
    yield cycle("Ride_Trot", 0.33, bobbing(8, 0.018))
    yield cycle("Ride_Gallop", 0.5, bobbing(30, 0.04))


def gather_item():
    stoop = STAND | trunk(62, -12, 0.3, -0.1, look=25) | left(-0.03, -0.32, -0.05)
    pluck = {
        0: STAND,
        0.4: stoop | right(-0.05, -0.46, 0.22),
        0.65: stoop | right(-0.03, -0.34, 0.12),
        0.9: stoop | right(-0.12, -0.46, 0.2),
        1.15: stoop | right(0, -0.28, 0.1),
        1.5: STAND,
    }
    return keyed("Gather_Item", pluck)


def tool_work():
    stance = STAND | feet(-0.14, 0.16, 0.07) | {"Hand_L_grip": (1, -0.17)}
    ready = stance | trunk(10, 10, 0.07) | right(-0.14, -0.3, 0.3, (-45, 0, 0))
    work = {
        "Mining": (
            trunk(-12, 20, 0.04) | right(-0.1, 0.36, 0.08, (-155, 0, 0)),
            trunk(42, 0, 0.17) | right(-0.2, -0.3, 0.36, (8, 0, 0)),
        ),
        "Cutting": (
            trunk(0, 60, 0.07) | right(0.16, -0.02, 0, (-35, 125, -80)),
            trunk(16, -8, 0.11, 0.05) | right(-0.12, -0.26, 0.42, (0, 8, -80)),
        ),
    }
    for name, (raised, struck) in work.items():
        yield keyed(f"{name}_Start", {0: STAND, 0.35: ready})
        keys = {0: ready, 0.42: stance | raised, 0.58: stance | struck, 0.72: stance | struck, 1.0: ready}
        yield keyed(f"{name}_Loop", keys, (0.57, f"Interact_{name}"), loop=True)


def clips():
    yield idle("Idle", STAND, 3.0)
    yield walk("Walk", "PlayWalkSound")
    yield run("Run", "PlayRunSound")
    yield from jumps()
    yield dodge()
    yield hit("Hit", STAND)
    yield death("Die", STAND).raising((1.4, "OnPlayerDie"))
    yield cycle(
        "Climb_Idle",
        CLIMB_PERIOD,
        lambda t: breathing(CLINGING, t, 0.5),
        (0.5, "OnPlayerAutoSetAnimSpeed"),
        root_motion=True,
    )
    for name, across, up in (("Up", 0, 1), ("Down", 0, -1), ("Left", -1, 0), ("Right", 1, 0)):
        yield climb(f"Climb_{name}", across, up)
    yield climb_to_top()
    yield cycle("Swim_Idle", 1.6, treading, (0.03, "PlayerLandingInWater"), (0.3, "PlaySwimSound"))
    yield cycle(
        "Swim",
        1.1,
        crawling,
        (0.02, "PlayerLandingInWater"),
        (0.05, "PlayMovementSwimSound"),
        (0.55, "PlayMovementSwimSound"),
    )
    yield drown()
    yield from riding()
    yield gather_item()
    yield from tool_work()
