"""Three sets of armour: a ranger's leather (EB), a guard's mail (EG) and royal plate (ER)."""

from dataclasses import dataclass

import numpy as np

from kit import palette as p
from kit.gltf import write_glb
from kit.mesh import box, join, lathe, loft, tube
from kit.raster import render
from recipes.figures import body, head
from recipes.figures.body import left_and_right, limb, on_arm, on_leg, on_trunk, trunk_form
from recipes.figures.human import HUMAN, colors
from recipes.figures.shapes import blade, blob, decal, spike


@dataclass(frozen=True)
class Style:
    rank: int  # How much plate there is, from 0 to 2.
    shell: np.ndarray
    under: np.ndarray
    cloth: np.ndarray
    trim: np.ndarray


STYLES = {
    "B": Style(0, p.LEATHER, p.rgb("#587447"), p.rgb("#42663f"), p.WOOD_LIGHT),
    "G": Style(1, p.rgb("#a3adb8"), p.rgb("#636b77"), p.BLUE, p.CREAM),
    "R": Style(2, p.rgb("#dde3e8"), p.CHARCOAL, p.RED, p.GOLD),
}


def helmet(style):
    def band(y, out, radius):
        return tube([head.scalp(angle, y, out) for angle in range(0, 361, 30)], radius, 4)

    if style.rank == 0:
        return {"Head": hood(style)}

    dome = head.cap([1.735, 1.735, 1.72, 1.56, 1.54, 1.53, 1.53], 0.026, hang=0.8).paint(style.shell)
    if style.rank == 1:
        brim = lathe([(0.17, 1.745), (0.255, 1.715), (0.255, 1.727), (0.17, 1.78)], 12).paint(style.shell)
        crown = band(1.785, 0.032, 0.015).paint(style.cloth) + spike([(0, 1.86, -0.01), (0, 1.95, -0.01)], 0.035).paint(
            style.shell
        )
        return {"Head": (dome.paint(style.under, lambda x, y, z: y < 1.72) + brim + crown).bind("Head")}

    nasal = blade([(1.66, 0, 0, 0), (1.75, -0.03, 0.03, 0.012), (1.87, 0, 0, 0)]).turn(y=90).move(z=0.182)
    cheek = spike([head.scalp(74, 1.73, 0.02), head.scalp(68, 1.61, 0.022), head.scalp(42, 1.52, 0.03)], (0.022, 0.07))
    wing = join(
        spike([(0.17, 1.74, 0.02), (0.21, 1.74 + y * 0.5, -z * 0.4), (0.23, 1.74 + y, -z)], (0.012, 0.04))
        for y, z in ((0.22, 0.08), (0.15, 0.16), (0.06, 0.2))
    )
    plume = tube(
        [(0, 1.86, 0.05), (0, 1.96, -0.02), (0, 1.96, -0.16), (0, 1.84, -0.27), (0, 1.66, -0.29)],
        [0.02, (0.035, 0.06), (0.04, 0.065), (0.03, 0.05), 0],
        6,
    )
    gilt = (band(1.745, 0.026, 0.016) + nasal + wing.both_sides()).paint(style.trim)
    return {"Head": (dome + cheek.paint(style.shell).both_sides() + gilt + plume.paint(style.cloth)).bind("Head")}


def hood(style):
    """Leather over the crown, the ears and the nape, open from the brow to the chin, and a cowl round the neck that
    closes under the chin."""
    # The edge's height every 30 degrees from the nose: over the brow, down the cheeks to the jaw, then round the nape.
    edge = [1.765, 1.75, 1.5, 1.43, 1.42, 1.41, 1.41]
    shell = head.cap(edge, 0.034, hang=0.6)

    def hem(x, y, z):
        angle = np.degrees(np.arctan2(np.abs(x), z))
        return (angle < 80) & (y < np.interp(angle, range(0, 181, 30), edge) + 0.035)

    shell = shell.paint(style.shell).paint(p.LEATHER_DARK, hem)
    cowl = lathe([(0.215, 1.37), (0.212, 1.385), (0.2, 1.4), (0.16, 1.45), (0.105, 1.5), (0.09, 1.53)], 12)
    cowl = cowl.scale(1.15, 1, 0.98)
    cowl = cowl.paint(style.shell).paint(p.LEATHER_DARK, lambda x, y, z: y < 1.385)
    clasp = blob(0.022, 0.026, 0.012, 6, 3).paint(p.BRONZE).move(0, 1.46, 0.15)
    return shell.bind("Head") + (cowl + clasp).bind_along("y", Chest=1.42, Head=1.53)


def cuirass(style, gender):
    girth = body.GIRTH[gender]
    breast = trunk_form(gender, 0.016, 1.02, 1.43)
    torso = trunk_form(gender, 0.004).paint(style.under) + limb([(1.42, 0.118), (1.49, 0.085)], girth).paint(
        style.cloth if style.rank == 0 else style.shell
    )
    if style.rank == 0:
        strap = [
            [(x - 0.025, y), (x + 0.025, y), (x + 0.085, y + 0.09), (x + 0.035, y + 0.09)]
            for x, y in ((-0.11, 1.05), (-0.05, 1.14), (0.01, 1.23), (0.07, 1.32))
        ]
        torso += breast.paint(style.shell) + join(decal(breast, piece, 0.008) for piece in strap).paint(p.LEATHER_DARK)
        torso += decal(breast, [(-0.02, 1.2), (0.03, 1.2), (0.03, 1.25), (-0.02, 1.25)], 0.013).paint(p.BRONZE)
    else:
        torso += breast.paint(style.cloth if style.rank == 1 else style.shell).paint(
            style.shell, lambda x, y, z: y > 1.38
        )
        torso += decal(breast, [(0, 1.36), (0.06, 1.27), (0, 1.14), (-0.06, 1.27)], 0.007).paint(style.trim)
        torso += decal(breast, [(0, 1.31), (0.026, 1.27), (0, 1.215), (-0.026, 1.27)], 0.012).paint(style.cloth)
    if style.rank == 2:
        torso += join(trunk_form(gender, 0.024, y, y + 0.018).paint(style.trim) for y in (1.05, 1.1))

    size = (0.098 + 0.014 * style.rank) * (0.4 + 0.6 * girth)
    lame = lathe([(size, 0), (size * 0.98, 0.016), (size * 0.8, size * 0.55), (size * 0.3, size * 0.85)])
    lame = lame.paint(style.shell).paint(style.trim, lambda x, y, z: y < 0.016)
    pauldron = join(lame.scale(1 - 0.1 * i).turn(z=-16).move(0.012, 1.37 - 0.055 * i, 0) for i in range(style.rank + 1))
    if style.rank == 2:
        pauldron += spike([(0.04, 1.44, 0), (0.1, 1.5, 0), (0.11, 1.57, 0)], 0.035).paint(style.trim)
    sided = {
        "ShoulderAttach": on_arm(pauldron),
        "ArmUpper": on_arm(body.upper_arm(gender, 0.008).paint(style.under).mottle(0.05)),
    }
    return {"Torso": on_trunk(torso) + body.neck(gender) + body.belt(gender, out=0.03)} | left_and_right(sided)


def gauntlets(style):
    bracer = limb([(0.87, 0.048), (0.96, 0.054), (1.06, 0.067)]).paint(style.shell)
    bracer += (limb([(1.045, 0.07), (1.07, 0.073)]) + limb([(0.865, 0.054), (0.89, 0.055)])).paint(style.trim)
    if style.rank:
        bracer += limb([(1.06, 0.064), (1.13, 0.064)]).paint(style.under)
        bracer += spike([(0, 1.09, -0.03), (0, 1.11, -0.08 - 0.025 * style.rank)], 0.055, 5).paint(style.shell)
    glove = body.fist(1.1).paint(style.shell if style.rank == 2 else p.LEATHER_DARK)
    return left_and_right({"ArmLower": on_arm(bracer), "Hand": glove})


def cuisses(style):
    tassets = body.skirt(0.98, 0.79, 0.016, 0.055).paint(style.shell).paint(style.trim, lambda x, y, z: y < 0.825)
    if style.rank == 0:  # Worn over the tunic, which stays.
        return {"Hips": tassets}
    hem = 0.68 - 0.06 * style.rank
    tails = body.skirt(0.98, hem, 0, 0.06).paint(style.cloth).paint(style.trim, lambda x, y, z: y < hem + 0.07)
    return {"Hips": body.trousers().paint(style.under) + tails + tassets.keep(lambda x, y, z: np.abs(x) > 0.07)}


def greaves(style):
    shell = style.shell if style.rank else p.LEATHER_DARK
    straps = join(limb([(y, r), (y + 0.022, r + 0.002)]) for y, r in ((0.15, 0.064), (0.27, 0.074))).paint(style.trim)
    cop = blob(0.064, 0.07, 0.045, 6, 4).paint(style.shell).move(0, 0.5, 0.055)
    if style.rank == 2:
        cop += spike([(0, 0.5, 0.08), (0, 0.6, 0.115)], 0.04).paint(style.trim)
    return left_and_right({"Leg": body.boot(shell, style.shell, 1.08) + on_leg(straps), "KneeAttach": on_leg(cop)})


def cloak(color, trim, hem):
    def row(share):
        y, wide, back = 1.44 + (hem - 1.44) * share, 0.12 + 0.17 * share**0.4, -0.09 - 0.15 * share**0.4
        outer = [
            (wide * u, y, back + 0.07 * u * u - 0.022 * share * (i % 2)) for i, u in enumerate(np.linspace(-1, 1, 9))
        ]
        return outer + [(x, y - 0.002, z + 0.008) for x, y, z in outer[::-1]]

    cloth = loft([row(share) for share in (0, 0.08, 0.3, 0.6, 0.93, 1)], caps=False).paint(color)
    cloth = cloth.paint(trim, lambda x, y, z: y < hem + (1.44 - hem) * 0.07)
    mantle = lathe([(0.15, 1.41), (0.135, 1.46), (0.09, 1.485)], 10).scale(1.1, 1, 0.95).paint(color)
    clasp = box(0.04, 0.04, 0.02, 0.008).turn(z=45).paint(trim).move(0, 1.43, 0.14)
    return cloth.bind_along("y", Chest=1.44, Cape=1.25, CapeTip=0.8) + (mantle + clasp).bind("Chest")


def pieces(style, gender):
    """The end of each piece's model id, and its meshes by body part."""
    return {
        "0103": helmet(style),
        "0204": cuirass(style, gender),
        "0304": gauntlets(style),
        "0404": cuisses(style),
        "0504": greaves(style),
        "0603": {"BackAttachment": cloak(style.cloth, style.trim, 0.8 - 0.19 * style.rank)},
    }


def is_worn_over(style, part):
    """Whether the body's own part stays under this piece."""
    return part.startswith("ArmLower") or (part == "Hips" and style.rank == 0)


def picture(code, parts):
    if code == "0304":  # The pair is brought together to fill the picture.
        return render(
            join(mesh.move(x=-0.14 if part.endswith("Right") else 0.14) for part, mesh in parts.items()).turn(z=200),
            128,
        )
    return render(join(parts.values()), 128, 200 if code == "0603" else 25, slots=colors(skin="#3d3840"))


def make(out):
    pictures = out / "New Item Sprite/Equipment_Sheet"
    pictures.mkdir(parents=True)
    for letter, style in STYLES.items():
        male, female = pieces(style, "Male"), pieces(style, "Female")
        for code, parts in male.items():
            model = f"E{letter}{code}"
            cuts = {"M": parts, "F": female[code]} if "Torso" in parts else {"A": parts}
            for cut, meshes in cuts.items():
                named = {f"Chr_{part}_{model}": mesh for part, mesh in meshes.items()}
                write_glb(out / f"FBX/FBX_Equipments/{model}_{cut}.glb", named, colors(), HUMAN)
            picture(code, parts).save(pictures / f"{model}.png")
