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
    """For each pixel the index of the triangle that covers its middle, or -1."""
    x, y = points[..., 0] - 0.5, points[..., 1] - 0.5
    closeness = points[..., 2].max() + 1 - points[..., 2]  # Positive, and greatest nearest the eye.
    nearest_, covered = nearest(x, y, closeness, side, side)
    return np.where(covered > 0, nearest_, -1)


def nearest(x, y, closeness, width, height):
    """Each pixel's nearest triangle, and its closeness there (0 where none covers it).

    The triangles are given by their corners' pixel coordinates `x` and `y` (each of shape (triangles, 3)),
    with the whole numbers at the pixels, and by a closeness that varies linearly across the screen, is
    positive, and is greatest nearest the eye. Only triangles that turn clockwise on the screen are drawn.
    """
    dx, dy, dw = (values[:, 1:] - values[:, :1] for values in (x, y, closeness))
    area = dx[:, 0] * dy[:, 1] - dx[:, 1] * dy[:, 0]
    top, bottom = np.ceil(y.min(1)).clip(0, height), np.ceil(y.max(1)).clip(0, height)
    triangle, row = _expand(top, np.where((area > 1e-6) & (x.max(1) > 0) & (x.min(1) < width), bottom, top))

    x, y, w, dx, dy, dw, area = (values[triangle] for values in (x, y, closeness, dx, dy, dw, area))
    next_x, next_y = np.roll(x, -1, 1), np.roll(y, -1, 1)
    crosses = (y <= row[:, None]) != (next_y <= row[:, None])
    crossing = x + (next_x - x) * (row[:, None] - y) / np.where(crosses, next_y - y, 1)
    left, right = np.where(crosses, crossing, width).min(1), np.where(crosses, crossing, 0).max(1)
    span, column = _expand(np.ceil(left).clip(0, width), np.ceil(right).clip(0, width))

    per_column = (dw[:, 0] * dy[:, 1] - dw[:, 1] * dy[:, 0]) / area
    per_row = (dw[:, 1] * dx[:, 0] - dw[:, 0] * dx[:, 1]) / area
    at_row_start = w[:, 0] + per_row * (row - y[:, 0]) - per_column * x[:, 0].astype(float)
    fragment = at_row_start[span] + per_column[span] * column

    # Positive floats sort as their bits do, so one maximum finds both the closeness and its triangle.
    keys = fragment.clip(1e-5).astype(np.float32).view(np.int32).astype(np.int64) << 32 | triangle[span]
    best = _greatest(np.zeros(width * height, np.int64), (row * width)[span] + column, keys).reshape(height, width)
    return best & 0xFFFFFFFF, (best >> 32).astype(np.int32).view(np.float32)


def _greatest(best, index, values):
    """Raises `best` at each index to the greatest of its values there.

    A plain assignment keeps one value of each index; what beats it goes round again. A few rounds leave
    little, which the slower exact maximum finishes.
    """
    for _ in range(4):
        best[index] = np.maximum(best[index], values)
        higher = values > best[index]
        index, values = index[higher], values[higher]
    np.maximum.at(best, index, values)
    return best


def _expand(starts, ends):
    """Every whole number of every range, with the index of its range."""
    counts = (ends - starts).clip(0).astype(int)
    owner = np.repeat(np.arange(len(counts)), counts)
    return owner, np.arange(len(owner)) + (starts.astype(int) - counts.cumsum() + counts)[owner]
