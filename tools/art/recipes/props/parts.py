"""What the prop recipes share: how a prop stands in the world, and a few building blocks."""

from dataclasses import dataclass, replace

import numpy as np

from kit.gltf import write_glb
from kit.mesh import Mesh, box, sphere, tube
from kit.palette import STONE, WOOD_DARK


# Left out of every query that names no layers, and touching nothing: only the view asks after it by name.
FOLIAGE = "IgnoreRaycast"


@dataclass(frozen=True)
class Prop:
    """A mesh that faces +Z with its foot on the origin, and how a terrain draws and collides it."""

    mesh: Mesh
    collider: object = "none"  # Or "mesh", or a list of shapes, as `solid` and `post` make them, and its hull.
    draw_distance: float = 120
    far: Mesh = None  # A cheaper mesh for the distance.
    layer: str = "Default"
    tag: str = None  # The surface that footsteps hear.
    shadow: bool = True
    # Metres from its bounds within which a view leaves it out of the picture: for what hangs at the height of the eye
    # beside a street, such as a banner or an awning, which so near would fill half of it with one colour.
    hidden_within: float = 0
    close: Mesh = None  # What is drawn instead within `hidden_within`, as a stall's counter without its awning.
    # Tall, but standing alone about a place rather than making its walls: a view looks past it by the eye as past a
    # stone, as through an arch's piers, where a house or the town wall as tall stays in the picture.
    stands_alone: bool = False
    # A tower of the town wall or the gate between two, which a view never looks through, as it may a house at the
    # player's back: it comes in before it instead.
    kept_whole: bool = False

    @property
    def in_the_way(self):
        """Whether it stops everything that walks, and keeps wild plants off its ground: foliage has a collider for the
        view to keep out of, and a bush's leaves stop only players."""
        return self.collider != "none" and self.layer != FOLIAGE


def write_props(path, props):
    meshes = {name: prop.mesh for name, prop in props.items()}
    write_glb(
        path,
        meshes
        | {f"{name}Far": prop.far for name, prop in props.items() if prop.far}
        | {f"{name}Close": prop.close for name, prop in props.items() if prop.close},
    )


def solid(x, y, z, bottom=0):
    """A box collider from `bottom` up to `y`, over the origin."""
    return [{"box": {"center": [0, (bottom + y) / 2, 0], "size": [x, y - bottom, z]}}]


def post(radius, height):
    """A capsule collider, sunk far enough that its side meets the ground."""
    return [{"capsule": {"center": [0, (height - radius) / 2, 0], "radius": radius, "height": height + radius}}]


def block(x, y, z, color, bevel=0):
    """A box that stands on the origin."""
    return box(x, y, z, bevel).move(y=y / 2).paint(color)


def beam(start, end, width=0.2, color=WOOD_DARK):
    return tube([start, end], width * 0.7, 4).paint(color)


def lump(radius, seed=0, sides=7, rows=4):
    return sphere(radius, sides, rows).turn(y=seed * 47).roughen(radius * 0.14, seed)


def stone(radius, seed=0, color=STONE):
    return lump(radius, seed, 5, 3).scale(1.15, 0.75, 1).move(y=radius * 0.3).paint(color).mottle(0.06, seed)


def graded(mesh, low, high):
    """Paints a mesh from one colour at its bottom to another at its top."""
    heights = mesh.centers[:, 1:2]
    share = (heights - heights.min()) / max(np.ptp(heights), 1e-6)
    return replace(mesh, colors=low * (1 - share) + high * share)


def facing_up(mesh, color, above=0.75):
    """Paints what faces the sky, for moss, grass and snow."""
    return mesh.paint(color, lambda *_: mesh.normals[:, 1] > above)
