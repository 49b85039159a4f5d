"""The skeleton that every two-legged figure shares, and the words its poses are written in."""

from kit.palette import rgb
from kit.rig import Arm, Leg, Rig

SHOULDER_X = 0.225
HIP_X = 0.098
GRIP = (SHOULDER_X, 0.79, 0)
SADDLE_HEIGHT = 1.42

HUMAN = Rig(
    {
        "Hips": ("Body", (0, 0.93, 0)),
        "Spine": ("Hips", (0, 1.04, 0)),
        "Chest": ("Spine", (0, 1.2, 0)),
        "Neck": ("Chest", (0, 1.44, 0)),
        "Head": ("Neck", (0, 1.53, 0)),
        "Cape": ("Chest", (0, 1.4, -0.13)),
        "CapeTip": ("Cape", (0, 1.0, -0.2)),
        "Back_WeaponHolder_Main": ("Chest", (0.19, 1.47, -0.2)),
        "Back_WeaponHolder_Sub": ("Chest", (-0.19, 1.47, -0.24)),
        "UpperArm_R": ("Chest", (SHOULDER_X, 1.375, 0)),
        "Forearm_R": ("UpperArm_R", (SHOULDER_X, 1.11, 0)),
        "Hand_R": ("Forearm_R", (SHOULDER_X, 0.86, 0)),
        "WeaponHolder_R": ("Hand_R", GRIP),
        "Thigh_R": ("Hips", (HIP_X, 0.89, 0)),
        "Shin_R": ("Thigh_R", (HIP_X, 0.5, 0)),
        "Foot_R": ("Shin_R", (HIP_X, 0.1, 0)),
    },
    [Leg("Foot_R", bend=(0.12, 0, 1)), Arm("Hand_R", bend=(0.5, -1, 0), line=(0, 0, 1), partner="Hand_R")],
    pivot=(0, 0.9, 0),
)

SKIN, SKIN_SHADE, STUBBLE = "_Color_Skin_1", "_Color_Skin_2", "_Color_Beard_2"
HAIR, EYEBROW, BEARD = "_Color_Hair", "_Color_Eyebrow", "_Color_Beard_1"
EYE, TATTOO = "_Color_Eye", "_Color_Tattoo"
PRIMARY, SECONDARY = "_Color_Primary", "_Color_Secondary"


def colors(skin="#f0bf98", hair="#7a4526", eye="#3f7fa8", primary="#3a7391", secondary="#e6d5ac", tattoo="#a83a32"):
    """A colour for every slot."""
    return {
        SKIN: rgb(skin),
        SKIN_SHADE: rgb(skin) * 0.7,
        STUBBLE: rgb(skin),
        HAIR: rgb(hair),
        EYEBROW: rgb(hair) * 0.8,
        BEARD: rgb(hair),
        EYE: rgb(eye),
        TATTOO: rgb(tattoo),
        PRIMARY: rgb(primary),
        SECONDARY: rgb(secondary),
    }


def trunk(lean=0, twist=0, drop=0.02, push=0, tilt=0, look=0):
    """Leans forward and twists to the right, with the eyes kept ahead; `look` bows the head."""
    return {
        "Hips_at": (0, -drop, push),
        "Hips": (lean * 0.35, twist * 0.45, tilt * 0.2),
        "Spine": (lean * 0.3, twist * 0.25, tilt * 0.4),
        "Chest": (lean * 0.35, twist * 0.3, tilt * 0.4),
        "Neck": (look * 0.4 - lean * 0.25, -twist * 0.35, 0),
        "Head": (look * 0.6 - lean * 0.35, -twist * 0.45, 0),
        "Cape": (max(-lean, 0) + drop * 20, 0, 0),
        "CapeTip": (-0.75 * max(lean - 8, 0), 0, 0),
    }


def right(x, y, z, aim=None):
    """The hand, from its shoulder. `aim` is the (pitch, yaw, roll) of a blade held in it: with all
    three zero the point is forward and the edge down."""
    return _hand("Hand_R", (x, y, z), aim)


def left(x, y, z, aim=None):
    return _hand("Hand_L", (x, y, z), aim)


def hands(x, y, z):
    """Both hands alike; `x` is outwards."""
    return right(x, y, z) | left(-x, y, z)


def both_hands(distance):
    """The left hand joins the right on its weapon, this much nearer to the point."""
    return {"Hand_L_grip": (1, distance)}


def feet(right_forward=0, left_forward=0, apart=0.03, right_up=0, left_up=0):
    return {
        "Foot_R_at": (apart, right_up, right_forward),
        "Foot_L_at": (-apart, left_up, left_forward),
        "Foot_R": (min(right_up * 160, 40), 8 + max(-right_forward, 0) * 90, 0),
        "Foot_L": (min(left_up * 160, 40), -8 - max(-left_forward, 0) * 90, 0),
    }


def whole(up=0, forward=0, flip=0, spin=0, roll=0, side=0):
    """Carries the whole figure, turning it about the hips."""
    return {"Body_at": (side, up, forward), "Body": (flip, spin, roll)}


def _hand(bone, place, aim):
    return {bone + "_at": place, bone: aim or (0, 0, 0), bone + "_aim": 1 if aim else 0}


# The back holders point their blades down across the back, flat against it.
HANGERS = {"Back_WeaponHolder_Main": (62, -90, 0), "Back_WeaponHolder_Sub": (62, 90, 0)}
STAND = HANGERS | trunk(drop=0.012) | hands(0.07, -0.495, 0.03) | feet()
