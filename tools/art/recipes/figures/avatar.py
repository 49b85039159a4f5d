"""Every body mesh that a player can choose, on one skeleton, and the creator's pictures of them."""

from kit.gltf import write_glb
from kit.mesh import join
from kit.raster import render
from recipes.figures import body, head
from recipes.figures.human import HUMAN, colors

PICTURE_SIZE = 128


def numbered(prefix, count, build):
    return {f"{prefix}_{index:02}": build(index) for index in range(count)}


def library():
    meshes = numbered("Chr_Hair", head.HAIRS, head.hair)
    meshes |= numbered("Chr_Beard_Male", head.BEARDS, head.beard)
    meshes |= numbered("Chr_Ear_Ear", head.EARS, head.ears)
    for gender in ("Male", "Female"):
        meshes |= numbered(f"Chr_Face_{gender}", head.FACES, lambda i: head.face(gender, i))
        meshes |= numbered(f"Chr_Eyebrow_{gender}", head.EYEBROWS, lambda i: head.eyebrows(gender, i))
        meshes |= {f"Chr_{part}_{gender}_00": mesh for part, mesh in body.parts(gender).items()}
    return meshes


def write_pictures(meshes, folder):
    male, female = (["Chr_Ear_Ear_00", f"Chr_Face_{g}_00", f"Chr_Eyebrow_{g}_00"] for g in ("Male", "Female"))
    # The picture's prefix: the meshes it shows, what they are shown on, the yaw, height and span.
    choices = {
        "F": ("Chr_Face_Male", [male[0], male[2]], 12, 1.67, 0.42),
        "H": ("Chr_Hair", male, 42, 1.69, 0.64),
        "UM": ("Chr_Eyebrow_Male", male[:2], 0, 1.68, 0.38),
        "UF": ("Chr_Eyebrow_Female", female[:2], 0, 1.68, 0.38),
        "E": ("Chr_Ear_Ear", male[1:], 32, 1.67, 0.58),
        "B": ("Chr_Beard_Male", male, 22, 1.61, 0.54),
    }
    folder.mkdir(parents=True)
    for prefix, (family, others, yaw, height, span) in choices.items():
        for index, name in enumerate(name for name in meshes if name.startswith(family)):
            shown = join(meshes[part] for part in (name, *others))
            picture = render(shown, PICTURE_SIZE, yaw, 4, (0, height, 0), span, colors())
            picture.save(folder / f"{prefix}{index:03}.png")


def make(out):
    meshes = library()
    write_glb(out / "Characters/Avatar.glb", meshes, colors(), HUMAN)
    write_pictures(meshes, out / "New Item Sprite/ModelCustomize_Sheet")
