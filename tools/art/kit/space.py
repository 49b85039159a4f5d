"""Vectors and rotations in the game's axes: +X right, +Y up, +Z forward, metres and degrees."""

import math

import numpy as np


def vec(*values):
    return np.array(values, dtype=float)


def unit(vectors):
    vectors = np.asarray(vectors, dtype=float)
    return vectors / np.maximum(np.sqrt((vectors * vectors).sum(-1, keepdims=True)), 1e-12)


def cross(a, b):
    """Of two single vectors, for which numpy's own is very slow."""
    return vec(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def rotation(x=0, y=0, z=0):
    """Rolls about Z (+X rises), then pitches about X (+Z dips), then yaws about Y (+Z to +X)."""
    (sx, cx), (sy, cy), (sz, cz) = ((math.sin(a), math.cos(a)) for a in map(math.radians, (x, y, z)))
    return np.array(
        [
            [cy * cz + sy * sx * sz, sy * sx * cz - cy * sz, sy * cx],
            [cx * sz, cx * cz, -sx],
            [cy * sx * sz - sy * cz, sy * sz + cy * sx * cz, cy * cx],
        ]
    )


def basis(along, side=(1, 0, 0)):
    """The rotation that turns +Y to `along`, and +X as near to `side` as it can."""
    y = unit(along)
    z = cross(side, y)
    z = unit(z if z @ z > 1e-8 else cross((0, -y[0], 1e-3), y))
    return np.array([cross(y, z), y, z]).T


def quaternions(matrices):
    """The xyzw quaternions of a sequence of rotations, each on the same side as the one before."""
    (xx, xy, xz), (yx, yy, yz), (zx, zy, zz) = np.moveaxis(np.asarray(matrices), 0, -1)
    candidates = np.array(
        [
            [1 + xx - yy - zz, xy + yx, xz + zx, zy - yz],
            [xy + yx, 1 - xx + yy - zz, yz + zy, xz - zx],
            [xz + zx, yz + zy, 1 - xx - yy + zz, yx - xy],
            [zy - yz, xz - zx, yx - xy, 1 + xx + yy + zz],
        ]
    )
    best = np.einsum("iin->in", candidates).argmax(0)
    result = unit(candidates[best, :, np.arange(len(best))])
    flips = np.where((result[1:] * result[:-1]).sum(1) < 0, -1, 1)
    result[1:] *= np.cumprod(flips)[:, None]
    return result
