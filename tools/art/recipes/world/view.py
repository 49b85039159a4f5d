"""Paints a land in perspective, for loading pictures and films."""

import numpy as np
from PIL import Image

from kit.mesh import GLOW
from kit.raster import nearest
from kit.palette import WHITE, mix, rgb, to_linear, to_srgb
from kit.space import unit
from recipes.world.fields import ease, noise, sample
from recipes.world.land import CELL, SUNBEAM, TEXELS, place_copies

NEAR = 0.4
OVERSAMPLING = 1.5
FOCAL_LENGTH = 0.85  # In picture widths.

# Zenith, horizon, sunlight, skylight, and the distance at which haze hides two thirds of a thing.
WEATHERS = {
    "day": ("#4f93d6", "#d3e6ea", (0.85, 0.76, 0.6), (0.42, 0.46, 0.55), 950),
    "evening": ("#4c6fae", "#f8cf9a", (1.0, 0.68, 0.38), (0.36, 0.35, 0.46), 800),
    "gloom": ("#211c40", "#8d6f9f", (0.6, 0.55, 0.75), (0.33, 0.33, 0.5), 300),
}


class Painter:
    def __init__(self, land):
        self.land = land
        self.ground = np.asarray(land.ground_picture())
        self.linear = to_linear(np.arange(256) / 255).astype(np.float32)
        self.clouds = noise((1024, 1024), 70, 4, 4)
        z, x = np.mgrid[: land.length + 1 : CELL, : land.width + 1 : CELL]
        grid = np.stack([x, land.heights[::CELL, ::CELL], z], -1).astype(np.float32)
        a, b, c, d = grid[:-1, :-1], grid[:-1, 1:], grid[1:, :-1], grid[1:, 1:]
        self.terrain = np.stack([a, c, b, b, c, d], 2).reshape(-1, 3, 3)

    def paint(self, eye, target, weather="day", size=(1600, 900)):
        eye = np.array(eye, np.float32)
        forward = unit(target - eye)
        right = unit(np.cross((0, 1, 0), forward))
        axes = np.array([right, np.cross(right, forward), forward], np.float32)  # The second points down.
        width, height = (round(side * OVERSAMPLING) for side in size)
        focal = FOCAL_LENGTH * width

        points, colors, glows = self._gather(eye, forward)
        seen = (points - eye) @ axes.T
        nearest, closeness = rasterise(seen, focal, width, height)
        rows, columns = np.mgrid[:height, :width].astype(np.float32)
        rays = np.stack([(columns - width / 2) / focal, (rows - height / 2) / focal, np.ones_like(rows)], -1) @ axes
        depth = 1 / np.maximum(closeness, 1e-5)

        zenith, horizon, sunlight, skylight, haze = WEATHERS[weather]
        zenith, horizon = to_linear([rgb(zenith), rgb(horizon)]).astype(np.float32)
        normals = unit(np.cross(points[:, 1] - points[:, 0], points[:, 2] - points[:, 0]))
        light = skylight * (1 + 0.3 * normals[:, 1:2]) + sunlight * (normals @ -SUNBEAM).clip(0)[:, None]
        light[glows] = 1.3
        pixels = (light * colors).astype(np.float32)[nearest]
        on_ground = (nearest < len(self.terrain)) & (closeness > 0)
        spots = (eye + rays[on_ground] * depth[on_ground, None]) * TEXELS - 0.5
        pixels[on_ground] *= self._ground_at(spots[:, 0], spots[:, 2])

        self._flood(pixels, depth, eye, rays, horizon, np.add(sunlight, skylight))
        pixels += (horizon - pixels) * (1 - np.exp(-((depth / haze) ** 1.5)))[..., None]
        sky = (closeness == 0) & (rays[..., 1] >= 0)
        pixels[sky] = self._sky(rays[sky], zenith, horizon)
        encode = (to_srgb(np.linspace(0, 1, 4096)) * 255).round().astype(np.uint8)
        return Image.fromarray(encode[(pixels.clip(0, 1) * 4095).astype(np.int16)]).resize(
            size, Image.Resampling.LANCZOS
        )

    def _gather(self, eye, forward):
        """The terrain's triangles and then those of the props ahead, with their colours."""
        points, colors, glows = [self.terrain], [np.ones((len(self.terrain), 3))], [np.zeros(len(self.terrain), bool)]
        for name, rows in self.land.instances.items():
            prop, offsets = self.land.props[name], rows[:, :3] - eye
            distance = np.linalg.norm(offsets, axis=1)
            shown = (offsets @ forward > distance * 0.8 - 60) & (distance < prop.draw_distance * 2)
            for mesh, chosen in ((prop.mesh, distance < 170), (prop.far or prop.mesh, distance >= 170)):
                copies = rows[shown & chosen]
                points.append(place_copies(mesh.points, copies).astype(np.float32))
                colors.append(np.tile(to_linear(mesh.colors), (len(copies), 1)))
                glows.append(np.tile(np.char.startswith(mesh.slots, GLOW), len(copies)))
        return map(np.concatenate, (points, colors, glows))

    def _ground_at(self, x, z):
        (column, u), (row, v) = np.divmod(x, 1), np.divmod(z, 1)
        a, b, c, d = (self.linear[sample(self.ground, column + i, row + j)] for j in (0, 1) for i in (0, 1))
        return mix(mix(a, b, u[:, None]), mix(c, d, u[:, None]), v[:, None])

    def _flood(self, pixels, depth, eye, rays, horizon, light):
        to_water = (eye[1] - self.land.water) / np.maximum(-rays[..., 1], 1e-6)
        wet = to_water < depth
        dip, reach = -rays[wet][:, 1:2], to_water[wet][:, None]
        x, _, z = (eye + rays[wet] * reach).T
        ripples = sample(self.clouds, x * 14 % 1023, z * 30 % 1023)[:, None] / (1 + reach / 60)
        water = mix(to_linear(rgb("#2f8cab")) * light, horizon, ((1 - dip) ** 12 * 0.5 + ripples * 0.08).clip(0, 1))
        under = (depth[wet][:, None] - reach) * dip
        pixels[wet] = mix(
            mix(pixels[wet], water, ease(under, -0.9, 2)), WHITE * light * 0.8, ease(under, 0.09, 0.03) * 0.5
        )
        depth[wet] = to_water[wet]

    def _sky(self, rays, zenith, horizon):
        up = rays[:, 1:2]
        x, _, z = (rays / (up + 0.16) * 75 + 512).T
        cloud = ease(sample(self.clouds, x, z)[:, None], 0.15, 0.6) * ease(up, 0.02, 0.14)
        return mix(mix(horizon, zenith, ease(up, -0.1, 0.42)), horizon * 1.2 + 0.05, cloud * 0.8)


def rasterise(seen, focal, width, height):
    """For each pixel the nearest of the triangles, given in the eye's space, and 1 / its depth (0 for none)."""
    chosen = np.flatnonzero(seen[..., 2].min(1) > NEAR)
    w = 1 / seen[chosen, :, 2]
    x, y = seen[chosen, :, 0] * w * focal + width / 2, seen[chosen, :, 1] * w * focal + height / 2
    triangle, closeness = nearest(x, y, w, width, height)
    return chosen[triangle], closeness
