"""Modelling helpers for figures and creatures."""

from dataclasses import replace

import numpy as np

from kit.mesh import GLOW, PLAIN, circle, join, loft, sphere, triangles, tube
from kit.palette import INK, WHITE, to_linear, to_srgb


def column(rows, sides=8, caps=True):
    """An upright form from rows of (y, half width, half depth) or (y, half width, half depth, z)."""
    section = circle(sides) / np.abs(circle(sides)).max(0).clip(1e-9)
    return loft([section * (wide, 0, deep) + (0, y, z[0] if z else 0) for y, wide, deep, *z in rows], caps)


def barrel(rows, sides=8):
    """A lying form from rows of (z, y, half width, half height)."""
    return column([(z, wide, high, -y) for z, y, wide, high in rows], sides).turn(x=90)


def blob(x, y, z, sides=8, rows=5):
    return sphere(1, sides, rows).scale(x, y, z)


def spike(path, radius, sides=4):
    """A horn, claw or lock of hair, tapering to a point."""
    taper = np.linspace(1, 0, len(path)) ** 0.6
    return tube(path, [np.multiply(radius, share) for share in taper], sides)


def blade(rows):
    """A diamond-sectioned form from rows of (y, z of the back, z of the edge, half thickness)."""
    return loft([[(0, y, a), (t, y, (a + b) / 2), (0, y, b), (-t, y, (a + b) / 2)] for y, a, b, t in rows])


def oval(x, y, wide, high, slant=0, sides=8):
    """An outline for `decal`; its outer end is raised by `slant` times its width."""
    return [(x + u * wide, y + v * high + u * wide * slant) for u, _, v in circle(sides)]


def decal(surface, outline, lift=0.003):
    """An (x, y) outline laid on the front of a mesh."""
    outline = np.asarray(outline, float)
    pieces = np.stack([np.broadcast_to(outline.mean(0), outline.shape), outline, np.roll(outline, -1, 0)], 1)
    while np.ptp(pieces, axis=1).max() > 0.036:  # Large pieces would sink under the surface's ridges.
        a, b, c = pieces.transpose(1, 0, 2)
        ab, bc, ca = (a + b) / 2, (b + c) / 2, (c + a) / 2
        pieces = np.stack([a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca], 1).reshape(-1, 3, 2)
    fan = triangles([(x, y, front_of(surface, x, y) + lift) for x, y in pieces.reshape(-1, 2)])
    return fan if fan.normals[:, 2].sum() > 0 else fan.inside_out()


def front_of(surface, x, y):
    """The z at which a ray from the front meets the mesh."""
    a, b, c = (surface.points - (x, y, 0)).transpose(1, 0, 2)
    weights = np.stack([p[:, 0] * q[:, 1] - p[:, 1] * q[:, 0] for p, q in ((b, c), (c, a), (a, b))], 1)
    met = (weights >= -1e-12).all(1) & (weights.sum(1) > 1e-12)
    return ((weights * surface.points[..., 2]).sum(1)[met] / weights.sum(1)[met]).max()


def bead_eye(radius, color=INK):
    """An animal's eye with a glint, on the creature's right."""
    glint = sphere(radius * 0.36, 4, 3).paint(WHITE).move(radius * 0.55, radius * 0.42, radius * 0.45)
    return sphere(radius, 6, 4).paint(color) + glint


def dyed(meshes, slots):
    """One mesh with the slots' colours painted in, which takes fewer draws."""
    mesh = join(meshes)
    tints = to_linear([slots.get(slot, WHITE) for slot in mesh.slots])
    plain = np.where(np.char.startswith(mesh.slots, GLOW), mesh.slots, PLAIN)
    return replace(mesh, colors=to_srgb(to_linear(mesh.colors) * tints), slots=plain)
