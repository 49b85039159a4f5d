"""Clips for fighting. Attacks and skills are chains of a few strokes that every weapon shares."""

from dataclasses import dataclass, replace

from kit.motion import added, cycle, keyed, wave
from recipes.figures import movement
from recipes.figures.human import STAND, both_hands, feet, hands, left, right, trunk, whole

SET = STAND | feet(-0.17, 0.17, 0.07)
LUNGE = STAND | feet(-0.17, 0.4, 0.07)
TUCKED = feet(-0.12, 0.16, 0.06, 0.2, 0.38)


@dataclass(frozen=True)
class Stroke:
    """A blow: drawn back, landing, and carried through."""

    wind: dict
    hit: dict
    follow: dict
    flight: float = 0.1  # Seconds from `wind` to `hit`.

    def map(self, change):
        return replace(self, wind=change(self.wind), hit=change(self.hit), follow=change(self.follow))

    def leaping(self, height=0.85):
        return replace(self, wind=self.wind | TUCKED | whole(height, flip=-8), hit=self.hit | whole(0.1), flight=0.16)


FOREHAND = Stroke(
    SET | trunk(-4, 58, 0.09, -0.04) | right(0.3, 0.12, -0.12, (-35, 135, -70)) | left(0.1, -0.12, 0.36),
    LUNGE | trunk(15, -5, 0.16, 0.1) | right(0.03, -0.14, 0.49, (0, 8, -78)) | left(-0.2, -0.3, 0.05),
    LUNGE | trunk(20, -58, 0.17, 0.13) | right(-0.36, -0.26, 0.24, (18, -112, -78)) | left(-0.2, -0.28, -0.26),
)
BACKHAND = Stroke(
    SET | trunk(12, -58, 0.13) | right(-0.36, -0.16, 0.18, (5, -135, 100)) | left(-0.16, -0.32, -0.2),
    LUNGE | trunk(12, -4, 0.15, 0.1) | right(-0.04, -0.1, 0.5, (-4, -6, 100)) | left(-0.24, -0.3, -0.05),
    LUNGE | trunk(2, 52, 0.12, 0.1) | right(0.48, 0.04, 0.08, (-22, 112, 100)) | left(-0.22, -0.3, 0.2),
)
CHOP = Stroke(
    SET | trunk(-16, 28, 0.05, -0.06) | right(0.06, 0.42, -0.04, (-168, 0, 0)) | left(-0.05, 0, 0.42),
    LUNGE | trunk(22, -18, 0.19, 0.12) | right(-0.1, -0.03, 0.5, (-16, 0, 0)) | left(-0.2, -0.32, -0.05),
    LUNGE | trunk(42, -26, 0.28, 0.15) | right(-0.12, -0.34, 0.37, (22, -4, 0)) | left(-0.22, -0.2, -0.32),
)
UPPERCUT = Stroke(
    SET | trunk(30, 48, 0.25) | right(0.2, -0.36, -0.2, (28, 140, -120)) | left(0, -0.2, 0.3),
    LUNGE | trunk(10, -8, 0.14, 0.1) | right(-0.02, -0.16, 0.48, (-8, 8, -160)) | left(-0.2, -0.34, 0),
    LUNGE | trunk(-14, -35, 0.07, 0.1) | right(-0.1, 0.44, 0.2, (-105, -10, -175)) | left(-0.2, -0.4, -0.2),
)
THRUST = Stroke(
    SET | trunk(-4, 68, 0.11, -0.08) | right(0.1, -0.3, -0.22, (-4, -4, 0)) | left(0.05, -0.15, 0.35),
    LUNGE | trunk(22, -5, 0.18, 0.16) | right(-0.12, -0.16, 0.45, (2, -2, 0)) | left(-0.2, -0.3, -0.1),
    LUNGE | trunk(27, -14, 0.2, 0.2) | right(-0.14, -0.13, 0.48, (3, -2, 0)) | left(-0.2, -0.26, -0.22),
    0.08,
)
JAB = Stroke(
    SET | trunk(6, 5, 0.1) | right(-0.06, -0.08, 0.22) | left(0.02, -0.14, 0.14),
    LUNGE | trunk(14, 42, 0.14, 0.12) | right(-0.06, -0.08, 0.2) | left(0.13, 0, 0.5),
    LUNGE | trunk(16, 46, 0.14, 0.14) | right(-0.06, -0.08, 0.2) | left(0.14, -0.02, 0.5),
    0.07,
)
CROSS = Stroke(
    SET | trunk(2, 50, 0.1, -0.04) | right(0.08, -0.14, 0.02) | left(0.08, -0.06, 0.32),
    LUNGE | trunk(18, -36, 0.15, 0.15) | right(-0.14, 0, 0.5) | left(0, -0.12, 0.16),
    LUNGE | trunk(22, -46, 0.16, 0.17) | right(-0.2, -0.03, 0.48) | left(0, -0.14, 0.12),
    0.08,
)
KICK = Stroke(
    SET | trunk(8, 30, 0.13) | hands(0, -0.14, 0.24),
    SET
    | trunk(-24, -25, 0.05, 0.14)
    | feet(0.84, 0.17, 0.02, 0.75)
    | {"Foot_R": (-70, 0, 0)}
    | right(0.25, -0.3, -0.2)
    | left(0, -0.1, 0.25),
    SET | trunk(-12, -20, 0.06, 0.12) | feet(0.4, 0.17, 0.02, 0.45) | right(0.25, -0.3, -0.1) | left(0, -0.1, 0.25),
    0.15,
)
_WHIRLING = SET | trunk(10, 0, 0.13) | right(0.46, -0.14, 0.16, (0, 70, -90)) | left(-0.42, -0.12, -0.1)
WHIRL = Stroke(_WHIRLING | whole(0.03, spin=40), _WHIRLING | whole(0.12, spin=-80), _WHIRLING | whole(0.1, spin=-200))


def whirls(count):
    """Strokes that go on turning to the left; the last one ends facing ahead."""
    turned = [WHIRL.map(lambda pose: added(pose, Body=(0, -360 * turn, 0))) for turn in range(count)]
    turned[0] = replace(turned[0], wind=FOREHAND.wind, flight=0.14)
    turned[-1] = replace(turned[-1], follow=FOREHAND.follow | whole(spin=-360 * count))
    return turned


@dataclass(frozen=True)
class Style:
    """How a kind of weapon is carried and swung."""

    name: str
    sound: str
    guard: dict
    block: dict
    combo: tuple
    pace: float = 1.0
    grip: float = None  # Where the left hand holds it, if it does.
    carry: dict = None  # The hands at a run, if not as on guard.

    def holding(self, pose):
        return pose if self.grip is None else pose | both_hands(self.grip)

    def attack(self, name, strokes, wind_up=0.17, between=0.1, recovery=0.33):
        """A clip from guard to guard through the strokes, and the moments at which they land."""
        time, keys, landings = 0, {0: self.guard}, []
        for stroke in strokes:
            stroke = stroke.map(self.holding)
            time += (between if landings else wind_up) * self.pace
            if stroke.wind.get("Body_at", (0, 0, 0))[1] > 0.3:
                keys[time] = self.guard | trunk(30, 20, 0.3)
                time += 0.36
            keys[time] = stroke.wind
            time += stroke.flight
            keys[time] = stroke.hit
            landings.append(time)
            time += 0.1 + abs(_spin(stroke.follow) - _spin(stroke.hit)) / 2000
            keys[time] = stroke.follow
        keys[time + 0.07 * self.pace] = stroke.follow
        keys[time + recovery * self.pace] = self.guard | whole(spin=_spin(stroke.follow))
        return keyed(name, keys), landings


def _spin(pose):
    return pose.get("Body", (0, 0, 0))[1]


_READY = SET | trunk(9, 22, 0.085)
_BRACED = SET | trunk(14, 5, 0.16)
_ONE_HANDED = _READY | right(0.12, -0.32, 0.24, (-42, 8, 0)) | left(-0.08, -0.3, 0.2)
_PARRY = _BRACED | right(0.04, -0.04, 0.36, (-14, -82, -90)) | left(-0.02, -0.08, 0.34)
_TRAILING = right(0.2, -0.4, -0.08, (12, 152, 0))

HAND = Style(
    "Hand",
    "Fist",
    _READY | right(-0.04, -0.12, 0.22) | left(0.08, -0.08, 0.3),
    _BRACED | hands(-0.13, 0.12, 0.25),
    (JAB, CROSS, KICK),
    0.8,
)
SWORD = Style("Sword", "Sword", _ONE_HANDED, _PARRY, (FOREHAND, BACKHAND, CHOP), carry=_TRAILING)
AXE = Style(
    "Axe",
    "Axe",
    _ONE_HANDED | right(0.16, -0.3, 0.22, (-62, 15, 0)),
    _PARRY,
    (CHOP, BACKHAND, UPPERCUT),
    1.1,
    carry=_TRAILING,
)
TWO_HAND_AXE = Style(
    "TwoHandAxe",
    "Axe",
    _READY | right(-0.03, -0.3, 0.3, (-58, 35, 0)) | both_hands(-0.2),
    _PARRY | both_hands(0.5),
    (FOREHAND, BACKHAND, CHOP),
    1.45,
    -0.2,
)
LANCE = Style(
    "Lance",
    "Lance",
    SET | trunk(8, 48, 0.1) | right(0.02, -0.4, 0.02, (-14, -10, 0)) | both_hands(0.42),
    _PARRY | both_hands(0.5),
    (THRUST, BACKHAND, THRUST.map(lambda pose: added(pose, Hand_R_at=(0, 0.1, 0), Hips_at=(0, -0.05, 0)))),
    1.05,
    0.24,
    right(0.12, -0.4, 0.02, (-10, 3, 0)),
)
BOW_GUARD = _READY | right(0.1, -0.36, 0.24, (-55, 0, 15)) | left(-0.08, -0.38, 0.12)

SKILLS = {
    "Sword_FurySlash": (SWORD, [FOREHAND, BACKHAND, UPPERCUT, CHOP]),
    "Sword_LeapSlash": (SWORD, [CHOP.leaping()]),
    "Sword_SpinningSlash": (SWORD, whirls(2)),
    "Sword_DashAndSlash": (SWORD, [THRUST, BACKHAND]),
    "OneHandAxe_RapidCleave": (AXE, [FOREHAND, BACKHAND, FOREHAND]),
    "OneHandAxe_AirStrikeHit": (AXE, [CHOP.leaping(1.1)]),
    "OneHandAxe_RoundSlash": (AXE, whirls(2)),
    "OneHandAxe_ChopUppercut": (AXE, [CHOP, UPPERCUT]),
    "Lance_TwinPierce": (LANCE, [THRUST, THRUST]),
    "Lance_MeteorStrike": (LANCE, [CHOP.leaping(1.1)]),
    "Lance_CycloneThrust": (LANCE, whirls(3)),
    "Lance_Upperthrust": (LANCE, [UPPERCUT]),
}
BUFFS = {
    "Sword_Buff": (SWORD, "PlaySword_ChargeAndSlash"),
    "OneHandAxe_Buff": (AXE, "PlayTwoHandAxe_Berserk"),
    "Lance_Buff": (LANCE, "PlayLance_FuryCharge"),
}


def rally(name, guard):
    """Gathers itself, then holds the weapon high from 0.55 s on."""
    gathered = SET | trunk(24, 0, 0.2, look=30) | right(-0.16, -0.2, 0.26, (-85, 0, 0)) | left(0.12, -0.22, 0.22)
    raised = SET | trunk(-12, -10, 0.04, look=-22) | right(0.1, 0.49, 0.1, (-90, 0, 0)) | left(-0.3, -0.32, 0)
    return keyed(name, {0: guard, 0.35: gathered, 0.55: raised, 0.95: added(raised, Chest=(-3, 0, 0)), 1.3: guard})


def armed_run(name, carry, sound=None):
    """A run in which the weapon rides steadily."""

    def carrying(pose):
        return added(pose | carry, Hand_R_at=(0, 0, pose["Hand_R_at"][2] * 0.25))

    return movement.run(name, sound).changed(carrying)


def hands_of(pose):
    return {channel: value for channel, value in pose.items() if channel.startswith("Hand")}


def weapon_clips(style):
    yield movement.idle(f"{style.name}_Idle", style.guard, 1.4, 1.6)
    yield armed_run(f"{style.name}_Run", style.carry or hands_of(style.guard), "PlayRunSound")
    yield movement.idle(f"{style.name}_Action", style.block, 1.4)
    for number, stroke in enumerate(style.combo, 1):
        heavy = number == len(style.combo)
        clip, (landing,) = style.attack(f"{style.name}_Attack{number}", [stroke], wind_up=0.28 if heavy else 0.17)
        yield clip.raising(
            (landing - 0.08, f"Play{style.sound}Combo{'Heavy' if heavy else 'Light'}"),
            (landing, "OnPlayerAttackHit", ""),
        )


def as_skill(clip, sound, effect_at):
    return clip.raising(
        (0.12, sound), (effect_at, "OnPlayerCastVFX", clip.name), (clip.length - 0.2, "OnPlayerResetSkill")
    )


def skill_clips():
    for name, (style, strokes) in SKILLS.items():
        clip, landings = style.attack(name, strokes, wind_up=0.28, between=0.11, recovery=0.45)
        yield as_skill(clip, "Play" + name, landings[0] - 0.05).raising(
            *[(time, "OnPlayerSkillHit") for time in landings]
        )
    for name, (style, sound) in BUFFS.items():
        yield as_skill(rally(name, style.guard), sound, 0.5)


def drawing(pull):
    """The bow is in the right hand, like every weapon; the left draws."""
    return (
        STAND
        | feet(0.17, -0.17, 0.06)
        | trunk(2, -68, 0.05)
        | right(-0.03, 0.06, 0.51, (-90, 0, 8))
        | left(0.07, 0.08, 0.5 - 0.36 * pull)
    )


def shot(name, draw_time):
    """The arrow leaves at `draw_time`."""
    loosed = added(drawing(1), Hand_L_at=(-0.14, 0.03, -0.18), Hand_R=(14, 0, 0), Chest=(-4, 0, 0))
    return keyed(
        name, {0: drawing(0.6), draw_time: drawing(1), draw_time + 0.08: loosed, draw_time + 0.45: drawing(0.6)}
    )


def bow_clips():
    yield movement.idle("Bow_Idle", BOW_GUARD, 1.4, 1.6)
    yield armed_run("Bow_Run", right(0.14, -0.4, 0.08, (-20, 0, 0)), "PlayRunSound")
    yield movement.idle("Bow_Aim", drawing(0.6), 1.4, 0.5)
    yield cycle("Bow_Charge", 0.4, lambda t: added(drawing(1.1), Hand_L_at=(0, 0.004 * wave(t * 2), 0.004 * wave(t))))
    yield shot("Bow_Shoot", 0.12).raising((0.13, "OnPlayerCastItem", "00"))


def switch_weapon():
    reaching = STAND | trunk(2, 14) | right(0.03, 0.2, -0.1, (-235, 35, 0))
    between = STAND | right(0.2, -0.02, 0.3, (-100, 20, 0))
    return keyed(
        "Switch_weapon",
        {0: STAND, 0.13: between, 0.26: reaching, 0.3: reaching, 0.44: between, 0.6: STAND | hands_of(_ONE_HANDED)},
        (0.28, "HandleSwapWeaponOperation"),
    )


def clips():
    for style in (HAND, SWORD, AXE, TWO_HAND_AXE, LANCE):
        yield from weapon_clips(style)
    yield from bow_clips()
    yield from skill_clips()
    yield switch_weapon()
