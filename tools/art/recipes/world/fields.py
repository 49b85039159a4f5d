"""Smooth quantities over the ground, as arrays of one sample a metre (row = z, column = x)."""

import numpy as np
from PIL import Image

FAR = 80  # Distances to lines are known up to here.


def ease(values, start, end):
    """0 at `start` and 1 at `end`, with no corner at either."""
    t = np.clip((values - start) / (end - start), 0, 1)
    return t * t * (3 - 2 * t)


def noise(shape, wavelength, seed, octaves=3):
    """Rolling values between about -1 and 1."""
    random, total = np.random.default_rng(seed), np.zeros(shape, np.float32)
    for octave in range(octaves):
        knots = [int(side * 2**octave / wavelength) + 2 for side in shape]
        coarse = Image.fromarray(random.uniform(-1, 1, knots).astype(np.float32))
        total += np.asarray(coarse.resize(shape[::-1], Image.Resampling.BICUBIC)) * 0.8 * 0.45**octave
    return total


def sample(field, x, z):
    return field[
        np.clip(np.rint(z), 0, field.shape[0] - 1).astype(int), np.clip(np.rint(x), 0, field.shape[1] - 1).astype(int)
    ]


def near(shape, x, z, reach):
    """The window of a field around a point, and each of its samples' offset from the point."""
    rows, columns = (slice(max(int(at - reach), 0), min(int(at + reach) + 2, side)) for at, side in zip((z, x), shape))
    dz, dx = np.ogrid[rows, columns]
    return (rows, columns), (dx - x).astype(np.float32), (dz - z).astype(np.float32)


def curve(points, step=6):
    """A smooth line through (x, z) points, as points about `step` apart."""
    points = np.array([points[0], *points, points[-1]], float)
    pieces = []
    for a, b, c, d in zip(points, points[1:], points[2:], points[3:]):
        t = np.linspace(0, 1, int(np.linalg.norm(c - b) / step) + 1, endpoint=False)[:, None]
        pieces.append(b + 0.5 * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a))))
    return np.concatenate([*pieces, points[-1:]])


def distance_to(shape, lines, reach=FAR):
    """How far each sample is from the nearest of some lines."""
    distances = np.full(shape, reach, np.float32)
    for line in lines:
        for start, (run_x, run_z) in zip(line, np.diff(line, axis=0)):
            window, dx, dz = near(shape, *start, reach + np.hypot(run_x, run_z))
            along = np.clip((dx * run_x + dz * run_z) / (run_x**2 + run_z**2), 0, 1)
            np.minimum(distances[window], np.hypot(dx - along * run_x, dz - along * run_z), out=distances[window])
    return distances


def blur(field, radius):
    """Close to a Gaussian, by averaging twice along each axis."""
    for _ in range(4):
        sums = np.pad(field, ((radius + 1, radius), (0, 0)), "edge").cumsum(0, dtype=float)
        field = ((sums[2 * radius + 1 :] - sums[: -2 * radius - 1]) / (2 * radius + 1)).T
    return field.astype(np.float32)
