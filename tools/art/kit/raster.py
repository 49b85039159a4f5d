"""A small software renderer, for pictures of models and for judging a recipe without the game."""

import numpy as np
from PIL import Image

from kit.mesh import GLOW
from kit.palette import WHITE, to_linear, to_srgb
from kit.space import rotation, unit

SUN = unit((-0.45, 0.7, -0.55))  # As the viewer sees it: over the left shoulder.
SUNLIGHT = np.array([0.78, 0.72, 0.62])
SKYLIGHT = np.array([0.40, 0.41, 0.48])
OVERSAMPLING = 2


def render(mesh, size=256, yaw=25, pitch=12, center=None, span=None, slots=None):
    """A square RGBA picture. At yaw 0 it looks at the mesh's front; `span` is its side in metres."""
    low, high = mesh.bounds
    center = (low + high) / 2 if center is None else np.asarray(center)
    seen = mesh.move(*-center).transform(rotation(pitch, 180 + yaw).T)
    span = span or 2.1 * np.abs(seen.points[..., :2]).max()
    seen = seen.keep(lambda *_: seen.normals[:, 2] < -1e-6)

    side = size * OVERSAMPLING
    points = seen.points * (side / span, -side / span, 1) + (side / 2, side / 2, 0)
    colors = np.hstack([_light(seen, slots or {}), np.ones((len(seen), 1))])
    colors = np.vstack([colors, np.zeros(4)])  # The last row is for uncovered pixels.
    pixels = (colors * 255).round().astype(np.uint8)[_nearest_triangles(points, side)]
    return Image.fromarray(pixels).resize((size, size), Image.Resampling.BOX)


def sheet(pictures, columns, background=(120, 140, 150)):
    """Equally large pictures side by side."""
    width, height = pictures[0].size
    result = Image.new("RGB", (width * columns, height * -(-len(pictures) // columns)), background)
    for i, picture in enumerate(pictures):
        result.paste(picture, (i % columns * width, i // columns * height), picture)
    return result


def _light(mesh, slots):
    names, index = np.unique(mesh.slots, return_inverse=True)
    tints = to_linear([slots.get(name, WHITE) for name in names]).reshape(-1, 3)[index]
    normals = mesh.normals
    light = SKYLIGHT * (1 + 0.3 * normals[:, 1:2]) + SUNLIGHT * np.maximum(normals @ SUN, 0)[:, None]
    light[np.char.startswith(mesh.slots, GLOW)] = 1.3
    return to_srgb(to_linear(mesh.colors) * tints * light)


def _nearest_triangles(points, side):
    """For each pixel the index of the triangle that covers it, or -1."""
    nearest = np.full((side, side), -1)
    depths = np.full((side, side), np.inf)
    lows = np.clip(np.floor(points[..., :2].min(1)), 0, side).astype(int).tolist()
    highs = np.clip(np.ceil(points[..., :2].max(1)), 0, side).astype(int).tolist()
    middles = np.arange(side) + 0.5
    for i, ((ax, ay, az), (bx, by, bz), (cx, cy, cz)) in enumerate(points.tolist()):
        area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay)
        if abs(area) < 1e-9:
            continue
        columns, rows = slice(lows[i][0], highs[i][0]), slice(lows[i][1], highs[i][1])
        x, y = (middles[columns] - ax) / area, (middles[rows, None] - ay) / area
        u, v = x * (cy - ay) - y * (cx - ax), y * (bx - ax) - x * (by - ay)
        depth = az + u * (bz - az) + v * (cz - az)
        covered = (u >= -1e-6) & (v >= -1e-6) & (u + v <= 1 + 1e-6) & (depth < depths[rows, columns])
        depths[rows, columns][covered] = depth[covered]
        nearest[rows, columns][covered] = i
    return nearest
