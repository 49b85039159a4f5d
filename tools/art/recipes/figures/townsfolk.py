"""The people of the town, one mesh each, and their gestures."""

from dataclasses import replace

import numpy as np

from kit import palette as p
from kit.gltf import write_glb
from kit.mesh import lathe, tube
from kit.motion import added, cycle, keyed, wave
from recipes.figures import armour, body, head, movement, weapons
from recipes.figures.human import GRIP, HUMAN, PRIMARY, SECONDARY, STAND, colors, feet, hands, left, right, trunk
from recipes.figures.shapes import blade, blob, column, dyed


def person(gender, face=0, haircut=0, beard=0, brows=0, wearing=(), armour_of=None, hem=None, own_hat=False, **tints):
    """`own_hat`: what is worn on the head is among `wearing`, rather than the armour's."""
    parts = body.parts(gender) | {
        "Face": head.face(gender, face),
        "Brows": head.eyebrows(gender, brows),
        "Ears": head.ears(0),
        "Beard": head.beard(beard),
    }
    if hem:
        parts["Hips"] = body.trousers().paint(body.TROUSERS) + gown(hem)
    if haircut is not None:
        parts["Hair"] = head.hair(haircut)
    for code, piece in armour.pieces(armour_of, gender).items() if armour_of else ():
        if own_hat and code == "0103":
            continue
        parts |= {
            name: parts[name] + mesh if armour.is_worn_over(armour_of, name) else mesh for name, mesh in piece.items()
        }
    return dyed([*parts.values(), *wearing], colors(**tints))


def in_hand(mesh):
    return weapons.held(mesh).move(*GRIP).bind("Hand_R")


def drape(hem, out=0):
    """A closed skirt, hung from the hips and swung by both legs."""
    shares = (0, 0.3, 0.85, 1)
    rows = [(0.98 + (hem - 0.98) * s, 0.17 + out + 0.14 * s**0.7, 0.125 + out + 0.17 * s**0.7) for s in shares]
    cloth = column(rows, 12, caps=False).two_sided().bind_along("x", Thigh_L=-0.4, Thigh_R=0.4)
    return replace(cloth, bones=np.where(cloth.points[..., 1:2] > 0.97, "Hips", cloth.bones))


def gown(hem):
    return drape(hem).slot(PRIMARY).slot(SECONDARY, lambda x, y, z: y < hem + 0.15 * (0.98 - hem))


def apron(gender, color, hem):
    """Cut to lie on a gown with the same hem."""
    cloth = body.on_trunk(body.trunk_form(gender, 0.02, 1.03, 1.36)) + drape(hem, 0.012)
    return cloth.keep(lambda x, y, z: (z > 0.08) & (abs(x) < 0.17) & (y > hem + 0.15 * (0.98 - hem))).paint(color)


def brimmed_hat(color, ribbon, brim=0.3, top=1.93):
    hat = lathe([(brim, 1.745), (0.185, 1.785), (0.18, 1.82), (0.14, top), (0.05, top + 0.015)], 10).paint(color)
    return (hat + lathe([(0.19, 1.785), (0.184, 1.825)], 10).paint(ribbon)).mottle(0.04).bind("Head")


def beret(color):
    feather = tube([(0.14, 1.84, 0.1), (0.22, 1.95, -0.02), (0.24, 1.97, -0.18)], [0.01, 0.035, 0], 4).paint(p.CREAM)
    band = lathe([(0.203, 1.755), (0.195, 1.82)], 10).paint(p.GOLD)
    return (blob(0.23, 0.075, 0.22, 10).turn(z=10).move(-0.03, 1.85, 0).paint(color) + band + feather).bind("Head")


def headband():
    """Dark leather round the brow with a bronze stud and a red feather, over the hair."""
    band = tube([head.scalp(angle, 1.75, 0.04) for angle in range(0, 361, 30)], 0.021, 4).paint(p.LEATHER_DARK)
    stud = blob(0.022, 0.026, 0.012, 6, 3).paint(p.BRONZE).move(0, 1.765, 0.205)
    feather = blade([(0, -0.004, 0.004, 0.003), (0.09, -0.03, 0.03, 0.006), (0.22, 0, 0, 0)]).turn(-35, 0, -12)
    return (band + stud + feather.paint(p.RED).move(0.19, 1.76, 0)).bind("Head")


def knitted_cap(color):
    return blob(0.215, 0.1, 0.215, 10).move(0, 1.85, -0.015).paint(color).mottle(0.05).bind("Head")


def people():
    toque = (
        lathe([(0.203, 1.76), (0.18, 1.88), (0.23, 1.94), (0.2, 2.02), (0.08, 2.05)], 10).paint(p.WHITE).bind("Head")
    )
    return {
        "Merchant": person(
            "Male",
            0,
            4,
            4,
            2,
            [beret(p.PURPLE), armour.cloak(p.PURPLE, p.GOLD, 0.8)],
            hem=0.5,
            hair="#3b2a22",
            primary="#a3402f",
            secondary="#e8c25e",
        ),
        "Blacksmith": person(
            "Male",
            2,
            None,
            3,
            3,
            [apron("Male", p.LEATHER_DARK, 0.45), in_hand(weapons.hammer())],
            skin="#d59a6e",
            hair="#a5482a",
            primary="#6b6660",
            secondary="#d59a6e",
            tattoo="#b0705a",
        ),
        "Elder": person(
            "Male",
            0,
            1,
            3,
            3,
            [armour.cloak(p.LEAF_DARK, p.GOLD, 0.4)],
            hem=0.2,
            hair="#e8e4dc",
            primary="#7b6a52",
            eye="#5d7468",
        ),
        "Guard": person("Male", 0, None, 1, 1, armour_of=armour.STYLES["G"], hair="#33261f", eye="#5a3d28"),
        "Cook": person(
            "Female",
            0,
            4,
            0,
            2,
            [toque, apron("Female", p.CREAM, 0.36)],
            hem=0.36,
            hair="#b5562b",
            primary="#b4583a",
            eye="#4f7d3f",
        ),
        "Farmer": person(
            "Male", 0, 4, 1, 4, [brimmed_hat(p.STRAW, p.RED)], skin="#dda577", hair="#8a6a3a", primary="#6c8a43"
        ),
        "Hunter": person(
            "Female",
            1,
            2,
            0,
            1,
            [headband()],
            armour_of=armour.STYLES["B"],
            own_hat=True,
            skin="#b57c55",
            hair="#26201f",
            eye="#6b4a26",
            tattoo="#f3e6c8",
        ),
        "Maiden": person("Female", 0, 5, 0, 2, hem=0.3, hair="#e3b755", primary="#4f74ad"),
        "Matron": person(
            "Female",
            0,
            6,
            0,
            4,
            [apron("Female", p.LINEN, 0.2)],
            hem=0.2,
            hair="#bdb8b2",
            primary="#7a4a6e",
            eye="#5a3d28",
        ),
        "Chef": person(
            "Male", 0, None, 2, 3, [toque, apron("Male", p.CREAM, 0.45)], hair="#5a3a26", primary="#b4583a"
        ),
        "Crone": person(
            "Female", 0, 1, 0, 4, [armour.cloak(p.LEAF_DARK, p.GOLD, 0.4)], hem=0.2, hair="#f0ece4", primary="#d8cdb4"
        ),
        "Fisher": person(
            "Female", 0, 2, 0, 1, [brimmed_hat(p.LINEN, p.LEAF_DARK)], hem=0.5, hair="#8a4a2a", primary="#3f8a86"
        ),
        "Champion": person("Male", 0, None, 3, 3, armour_of=armour.STYLES["R"], hair="#a8a49c"),
        "Porter": person(
            "Male", 0, 3, 2, 1, [knitted_cap(p.LEATHER_DARK)], skin="#c48a62", hair="#2e2218", primary="#5d6770"
        ),
        "Youth": person("Male", 0, 0, 0, 2, skin="#8f5c3c", hair="#1f1a1a", primary="#d19a3c", eye="#4a2f1c"),
    }


def held_for(name, pose, length):
    """Into a pose, a while in it, and back."""
    return keyed(name, {0: STAND, 0.45: pose, length - 0.5: added(pose, Chest=(-2, 0, 0)), length: STAND})


def talking(phase):
    return (
        STAND
        | trunk(2, 6 * wave(phase), look=5 * wave(phase * 4))
        | right(0.14 + 0.08 * wave(phase * 2), -0.26 + 0.06 * wave(phase * 3), 0.28)
        | left(-0.12, -0.38 + 0.07 * wave(phase, 0.4), 0.18)
    )


def gestures():
    def waving(x):
        return STAND | trunk(-2, -6, tilt=4) | right(x, 0.27, 0.16)

    yield movement.idle("Idle", STAND, 3.0)
    yield keyed(
        "Idle_LookAround",
        {
            0: STAND,
            0.6: STAND | {"Head": (0, 48, 0)},
            1.3: STAND | {"Head": (0, 52, 0)},
            2.0: STAND | {"Head": (0, -48, 0)},
            2.5: STAND | {"Head": (0, -52, 0)},
            3.0: STAND,
        },
    )
    yield held_for("Idle_Stretch", STAND | trunk(-8, drop=0, look=-22) | hands(0.16, 0.46, 0), 2.4)
    yield movement.walk("Walk")
    yield keyed("Wave", {0: STAND} | {0.35 + 0.2 * i: waving(0.32 if i % 2 else 0.12) for i in range(5)} | {1.6: STAND})
    yield held_for(
        "Bow", STAND | trunk(48, push=-0.07, look=40) | right(-0.2, -0.24, 0.02) | left(-0.05, -0.3, -0.3), 1.7
    )
    yield cycle("Talk", 3.2, talking)
    yield movement.idle(
        "Rest", STAND | trunk(48, drop=0.12, push=-0.13, look=15) | hands(-0.07, -0.49, -0.06), 1.0, 2.5
    )

    lifted, struck = (STAND | trunk(lean, twist, 0.04) | left(0.08, -0.36, 0.3) for lean, twist in ((4, 18), (22, -8)))
    lifted, struck = lifted | right(0.06, 0.18, 0.18, (-115, 0, 0)), struck | right(-0.1, -0.33, 0.3, (0, -15, 0))
    yield keyed("Hammer", {0: struck, 0.6: lifted, 0.78: struck, 1.1: struck}, loop=True)

    for side, sign in (("Right", 1), ("Left", -1)):
        shoved = STAND | trunk(-8, 28 * sign, 0.07, tilt=16 * sign) | hands(0.3, -0.26, 0.14)
        shoved = added(
            shoved, Hips_at=(-0.1 * sign, 0, 0), **{f"Foot_{'L' if sign > 0 else 'R'}_at": (-0.2 * sign, 0, 0)}
        )
        yield keyed(
            f"Soft_{side}_Bump", {0: STAND, 0.18: shoved, 0.45: added(shoved, Head=(0, 40 * sign, 0)), 0.9: STAND}
        )
        turning = STAND | trunk(2, 16 * sign, 0.03) | {"Head": (0, 30 * sign, 0)}
        first, second = ("right_up", "left_up")[::sign]
        yield keyed(
            f"{side}Turn",
            {
                0: STAND,
                0.2: turning | feet(**{first: 0.1}),
                0.4: turning,
                0.6: STAND | feet(**{second: 0.1}),
                0.8: STAND,
            },
        )


def make(out):
    write_glb(
        out / "Characters/Townsfolk.glb", people(), skeleton=HUMAN, clips=[HUMAN.bake(clip) for clip in gestures()]
    )
