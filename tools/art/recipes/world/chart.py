"""Paints a land from above, for the world map and the minimap."""

import numpy as np
from PIL import Image, ImageDraw

from kit.palette import CREAM, WOOD_DARK, mix, rgb
from kit.space import unit
from recipes.world.fields import blur, ease, noise
from recipes.world.land import place_copies

# The square that the picture covers. It reaches past the land as far as the map's camera can see.
LEFT, BOTTOM, SIDE = -220, -150, 1400
PIXELS = 2800
LEAN = 0.55  # Things are drawn leaning north by this share of their height, to show their fronts.
LIGHT = unit((-0.5, 0.75, -0.4))


def paint_chart(land):
    """North is up."""
    margins = ((-BOTTOM, SIDE + BOTTOM - land.length), (-LEFT, SIDE + LEFT - land.width))
    heights = np.pad(land.heights, margins, constant_values=land.water - 10)
    colors = mix(np.pad(land.colors, (*margins, (0, 0))), CREAM, 0.14)

    north, east = np.gradient(blur(heights, 1))
    colors *= np.clip(1 + (east - north * 0.6) * 0.3, 0.65, 1.25)[..., None]
    depth = blur(land.water - heights, 1)
    water = mix(rgb("#8ccbc4"), rgb("#3b7f9c"), ease(blur(depth, 6), 0, 10)[..., None])
    water += (ease(np.abs(depth % 2.6 - 1.3), 0.22, 0) * (depth < 6) * 0.05)[..., None]
    colors = mix(colors, water, ease(depth, -0.1, 0.1)[..., None])
    colors = mix(colors, WOOD_DARK, ease(np.abs(depth), 0.2, 0)[..., None] * 0.45)
    colors *= (1 + noise(heights.shape, 40, 1, 4) * 0.025)[..., None]

    picture = Image.fromarray((colors.clip(0, 1) * 255).astype(np.uint8))
    picture = picture.resize((PIXELS, PIXELS), Image.Resampling.BICUBIC)
    draw_props(ImageDraw.Draw(picture), land)
    return picture.transpose(Image.Transpose.FLIP_TOP_BOTTOM)


def draw_props(pen, land):
    points, colors = [], []
    for name, rows in land.instances.items():
        prop = land.props[name]
        if prop.draw_distance > 150:
            mesh = prop.far or prop.mesh
            points.append(place_copies(mesh.points, rows * (1, 0, 1, 1, 1)))
            colors.append(np.tile(mesh.colors, (len(rows), 1)))
    points, colors = np.concatenate(points), np.concatenate(colors)
    points[..., 1] = points[..., 1].clip(0)

    normals = unit(np.cross(points[:, 1] - points[:, 0], points[:, 2] - points[:, 0]))
    colors = mix(colors, CREAM, 0.08) * (0.72 + 0.36 * (normals @ LIGHT).clip(0))[:, None]
    towards_eye = np.array([0, 1, -LEAN])
    seen = np.flatnonzero(normals @ towards_eye > 0)
    order = seen[np.argsort(points[seen].mean(1) @ towards_eye)]
    flat = np.stack([points[..., 0] - LEFT, points[..., 2] + points[..., 1] * LEAN - BOTTOM], -1) * PIXELS / SIDE
    for corners, color in zip(
        flat[order].reshape(-1, 6).tolist(), (colors[order].clip(0, 1) * 255).astype(int).tolist()
    ):
        pen.polygon(corners, tuple(color))
