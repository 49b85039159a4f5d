"""Raises, paints and plants a land from its layout in tools/art/lands/."""

from collections import defaultdict
from pathlib import Path

import numpy as np
import yaml
from PIL import Image, ImageDraw, ImageFilter

from kit.palette import DIRT, GRASS, SAND, STONE, STONE_DARK, mix, rgb
from kit.space import rotation, unit
from recipes.props import buildings, furniture, nature
from recipes.world.fields import FAR, blur, curve, distance_to, ease, near, noise, sample

LAYOUTS = Path(__file__).resolve().parents[2] / "lands"
MODELS = {"Props/Nature": nature, "Props/Buildings": buildings, "Props/Furniture": furniture}
LAYERS = {"Grass": GRASS, "Dirt": mix(DIRT, SAND, 0.35), "Sand": SAND, "Stone": STONE, "Mud": rgb("#5f553c")}
SUNBEAM = unit((0.45, -0.75, 0.48))
SEED = 3
CELL = 2  # Metres between the terrain's height samples.
TEXELS = 2  # Of the ground's picture, per metre.
ROAD_HALF_WIDTH = 2.3
SHADOW_OPACITY = 64  # Light, because the game adds true shadows near the camera.
NEED_NO_SOIL = ("Palm", "Boulder")
WATER_PLANTS = {"Reeds": (900, -0.5, 0.35), "Lily": (160, -2.5, -0.5)}  # Density; least and most height above water.


class Land:
    """The ground and all that stands on it. Every place of the layout is level, at exactly its height."""

    def __init__(self, name):
        self.name = name
        self.layout = defaultdict(list, yaml.safe_load((LAYOUTS / f"{name}.yaml").read_text()))
        self.width, self.length = self.layout["size"]
        self.water = self.layout["water"]
        self.shape = (self.length + 1, self.width + 1)
        self.places = list(self.layout["places"].values())
        self.props, self.models = {}, {}
        for model, recipe in MODELS.items():
            props = recipe.props()
            self.props |= props
            self.models |= dict.fromkeys(props, model)

        self._survey()
        self._raise()
        self._paint()
        self.instances = defaultdict(list)  # By prop: rows of x, y, z, yaw, scale.
        self._furnish()
        self._plant()
        self.instances = {name: np.array(rows) for name, rows in self.instances.items() if rows}

    def height_at(self, x, z):
        """The height of the terrain's own triangles."""
        corners = self.heights[::CELL, ::CELL]
        (column, u), (row, v) = (np.divmod(np.asarray(at) / CELL, 1) for at in (x, z))
        a, b, c, d = (sample(corners, column + i, row + j) for j in (0, 1) for i in (0, 1))
        return np.where(u + v < 1, a + (b - a) * u + (c - a) * v, d + (c - d) * (1 - u) + (b - d) * (1 - v))

    def ground_picture(self):
        """The ground's colours with the props' shadows on them."""
        size = (self.width * TEXELS, self.length * TEXELS)
        picture = Image.fromarray((self.colors.clip(0, 1) * 255).astype(np.uint8))
        picture = picture.resize(size, Image.Resampling.BILINEAR, (0.5, 0.5, self.width + 0.5, self.length + 0.5))
        shadows = Image.new("L", size)
        pen = ImageDraw.Draw(shadows)
        for name, rows in self.instances.items():
            if self.props[name].shadow:
                corners = self._shadow_casters(self.props[name], rows)
                for triangle in (corners * TEXELS).reshape(-1, 6).tolist():
                    pen.polygon(triangle, SHADOW_OPACITY)
        picture.paste((18, 40, 52), mask=shadows.filter(ImageFilter.GaussianBlur(1)))
        return picture

    def _shadow_casters(self, prop, rows):
        mesh = prop.far or prop.mesh
        points = place_copies(mesh.points, rows)
        points = points[np.cross(points[:, 1] - points[:, 0], points[:, 2] - points[:, 0]) @ SUNBEAM < -0.02]
        ground = sample(self.heights, points[..., 0], points[..., 2])
        reach = np.maximum(points[..., 1] - ground, 0) / -SUNBEAM[1]
        return (points + reach[..., None] * SUNBEAM)[..., ::2]

    def _noise(self, wavelength, octaves=3):
        return noise(self.shape, wavelength, round(wavelength * 10) + SEED, octaves)

    def _around(self, at, reach):
        window, dx, dz = near(self.shape, at[0], at[-1], reach)
        return window, np.hypot(dx, dz)

    def _survey(self):
        """Measures how far each sample is from the roads, the places and the shores."""
        self.ragged = self._noise(45)
        self.to_road = distance_to(self.shape, map(curve, self.layout["roads"]), 30)
        self.to_river = distance_to(self.shape, map(curve, self.layout["rivers"]))
        self.to_place = np.full(self.shape, FAR, np.float32)
        for place in self.places:
            window, distance = self._around(place["at"], place["radius"] + FAR)
            np.minimum(self.to_place[window], distance - place["radius"], out=self.to_place[window])

        self.to_lake = np.full(self.shape, FAR, np.float32)
        for x, z, radius in self.layout["lakes"]:
            window, distance = self._around((x, z), radius + FAR + 10)
            np.minimum(self.to_lake[window], distance - radius + self.ragged[window] * 5, out=self.to_lake[window])

        self.inland = np.full(self.shape, FAR, np.float32)  # Negative out at sea.
        if coast := self.layout["coast"]:
            line = curve(coast + coast[:1], 15)
            island = Image.new("1", self.shape[::-1])
            ImageDraw.Draw(island).polygon(line.ravel().tolist(), 1)
            self.inland = distance_to(self.shape, [line]) * np.where(island, 1, -1).astype(np.float32) + self.ragged * 7

    def _lie_of_the_land(self):
        """A slow swell that passes near the height of every place."""
        z, x = np.ogrid[: self.shape[0] : 8, : self.shape[1] : 8]
        spots = np.array([place["at"] for place in self.places])
        weights = np.array([((x - px) ** 2 + (z - pz) ** 2 + 900.0) ** -2 for px, _, pz in spots])
        coarse = Image.fromarray((np.tensordot(spots[:, 1], weights, 1) / weights.sum(0)).astype(np.float32))
        return blur(np.asarray(coarse.resize(self.shape[::-1], Image.Resampling.BICUBIC)), 8)

    def _raise(self):
        wild = ease(self.to_place, 0, 45) * (0.4 + 0.6 * ease(self.to_road, 0, 30))
        heights = self._lie_of_the_land() + wild * (self._noise(95) * 6 + 1.5)
        ridges, crags = 1 - np.abs(self._noise(75, 4)), np.abs(self._noise(16, 2))
        for x, z, radius, height in self.layout["hills"]:
            window, distance = self._around((x, z), radius)
            profile = np.maximum(1 - distance / radius, 0) ** 1.4
            heights[window] += height * profile * (0.55 + 0.55 * ridges[window]) * wild[window]
            heights[window] += np.sqrt(profile) * crags[window] * height * 0.14 * wild[window]

        shore = self.water + 1
        heights = np.maximum(heights, shore + 0.3)
        heights = mix(shore + 1, heights, ease(np.minimum(self.to_lake + 8, self.to_river), 8, FAR - 10))
        heights = mix(shore + 0.5, heights, ease(self.inland, 15, FAR - 8))
        heights = mix(blur(self._level(heights), 5), heights, ease(self.to_road, 4, 24))
        heights = self._level(heights)

        beds = [
            self.water - 2.4 + np.maximum(self.to_river - 4, 0) * 0.55 + ease(self.to_river, 14, 50) * 90,
            self.water + np.maximum(self.to_lake * 0.3, -7) + ease(self.to_lake, 8, 60) * 90,
            self.water
            + np.maximum(self.inland * np.where(self.inland > 0, 0.09, 0.2), -10)
            + ease(self.inland, 20, 70) * 120,
        ]
        self.heights = np.minimum.reduce([heights, *beds]).astype(np.float32)
        self.slope = np.hypot(*np.gradient(self.heights))

    def _level(self, heights):
        heights = heights.copy()
        for place in self.places:
            radius = place["radius"] + CELL
            window, distance = self._around(place["at"], radius + 20)
            heights[window] = mix(place["at"][1], heights[window], ease(distance, radius, radius + min(8 + radius, 20)))
        return heights

    def _cover(self, layer, amount, color=None, window=np.s_[:, :]):
        """Lays one kind of ground over what is there."""
        color = LAYERS[layer] if color is None else color
        colors, weights, touched = self.colors[window], self.weights[window], amount > 0.004
        share = amount[touched][:, None]
        colors[touched] = mix(colors[touched], color, share)
        weights[touched] = mix(weights[touched], np.array(list(LAYERS)) == layer, share)

    def _paint(self):
        self.colors = mix(rgb("#6c9c45"), rgb("#9ab856"), ease(self._noise(60, 4), -0.8, 0.8)[..., None]).astype(
            np.float32
        )
        self.weights = np.zeros((*self.shape, len(LAYERS)), np.float32)
        self.weights[..., 0] = 1
        self.region = np.zeros(self.shape, int)  # 0 is the meadow; the layout's regions follow.
        self.bare = np.zeros(self.shape, bool)  # Where nothing grows wild.
        fray = self._noise(7, 2)

        for number, region in enumerate(self.layout["regions"], 1):
            window, distance = self._around(region["at"], region["radius"] + 50)
            outside = distance - region["radius"] + self.ragged[window] * 24
            self.region[window][outside + fray[window] * 8 < 0] = number
            self._cover(region.get("layer", "Grass"), ease(outside, 18, -18) * 0.85, rgb(region["color"]), window)

        above_water = self.heights - self.water
        rocky = np.maximum(ease(self.slope + fray * 0.15, 0.62, 0.76), ease(self.heights + fray * 5, 68, 80))
        self._cover("Stone", rocky)
        self._cover(
            "Stone", rocky * ease(np.sin(self.heights * 0.7 + self.ragged * 4 + fray), 0, 0.6) * 0.6, STONE_DARK
        )
        self._cover("Stone", ease(self.heights + fray * 6, 92, 96), rgb("#f1f1f4"))
        self._cover(
            "Sand",
            np.maximum(
                ease(above_water + fray * 0.2, 0.9, 0.5), ease(self.inland + fray * 3 + self._noise(130) * 12, 20, 16)
            ),
        )
        dry = ease(above_water, 0.3, 1)
        self._cover("Dirt", ease(self.to_road + fray * 0.6, ROAD_HALF_WIDTH + 0.7, ROAD_HALF_WIDTH - 0.5) * dry)
        for place in self.places:
            if "floor" in place:
                layer, radius, *color = place["floor"]
                window, distance = self._around(place["at"], radius + 6)
                self._cover(
                    layer,
                    ease(distance + fray[window] * 2, radius + 1.5, radius - 1.5),
                    *map(rgb, color),
                    window=window,
                )
                self.bare[window] |= distance < radius
            # Ground worn bare along a way, in patches that neither level nor raise the land as a place does.
            for dx, dz, radius in place.get("worn", []):
                window, distance = self._around((place["at"][0] + dx, 0, place["at"][2] + dz), radius + 6)
                self._cover("Dirt", ease(distance + fray[window] * 2, radius + 1.5, radius - 1.5), window=window)
                self.bare[window] |= distance < radius
        self._cover("Sand", ease(above_water, 0.2, -5), rgb("#2f6f7c"))
        self.colors *= (1 + fray * 0.035 + self._noise(1.5, 1) * 0.035)[..., None]

    def _furnish(self):
        """Sets out each place's `props` and `rings`."""
        for place in self.places:
            for name, *stand in place.get("props", []):
                self._stand(place, name, *stand)
            for name, radius, bearings, *scale in place.get("rings", []):
                evenly = isinstance(bearings, int)
                for bearing in np.arange(bearings) * 360 / bearings if evenly else bearings:
                    dx, _, dz = rotation(y=bearing) @ (0, 0, radius)
                    if not evenly or sample(self.to_road, place["at"][0] + dx, place["at"][2] + dz) > 7:
                        self._stand(place, name, dx, dz, bearing + 180, *scale)

    def _stand(self, place, name, dx, dz, yaw=0, scale=1, lift=None):
        x, level, z = np.add(place["at"], (dx, 0, dz))
        self.instances[name].append([x, float(self.height_at(x, z)) if lift is None else level + lift, z, yaw, scale])
        if self.props[name].in_the_way:
            self._reserve(self.props[name].mesh.scale(scale).turn(y=yaw).move(x, 0, z))

    def _reserve(self, mesh):
        """Keeps wild plants from growing through a prop."""
        (left, _, near_side), (right, _, far_side) = np.rint(mesh.bounds).clip(0).astype(int)
        self.bare[near_side : far_side + 1, left : right + 1] = True

    def _plant(self):
        grassy = self.weights[..., 0] + self.weights[..., list(LAYERS).index("Mud")] > 0.6
        dry = (self.heights > self.water + 0.7) & (self.to_road > ROAD_HALF_WIDTH + 0.4)
        untouched = blur(self.bare.astype(np.float32), 1) < 0.01
        roomy = dry & untouched & (self.to_road > 6) & (self.to_place > 2) & (self.slope < 0.7) & (self.heights < 82)
        for number, region in enumerate([self.layout["meadow"], *self.layout["regions"]]):
            for name, density in region["plants"].items():
                prop = self.props[name]
                fit = (dry & ~self.bare if not prop.in_the_way and not prop.shadow else roomy) & (
                    self.region == number
                )
                self._sow(name, density, fit if name in NEED_NO_SOIL else fit & grassy)
        fresh = (self.inland > 45) & ~self.bare
        for name, (density, low, high) in WATER_PLANTS.items():
            self._sow(name, density, fresh & (self.heights > self.water + low) & (self.heights < self.water + high))
        for place in self.places:
            for name, density in place.get("plants", {}).items():
                fit = np.zeros(self.shape, bool)
                window, distance = self._around(place["at"], place["radius"])
                fit[window] = (distance < place["radius"]) & (distance > 3.5)
                self._sow(name, density, fit & dry, clumped=False)

    def _sow(self, name, density, fit, clumped=True):
        """Scatters about `density` plants a hectare wherever they `fit`, never two in one spot."""
        rows, columns = np.flatnonzero(fit.any(1)), np.flatnonzero(fit.any(0))
        if not len(rows):
            return
        spacing = 100 / np.sqrt(density * (2 if clumped else 1))
        random = np.random.default_rng([SEED, *f"{name}{density}".encode()])
        grid = np.mgrid[columns[0] : columns[-1] + 1 : spacing, rows[0] : rows[-1] + 1 : spacing].reshape(2, -1)
        x, z = grid + random.uniform(-0.4, 0.4, grid.shape) * spacing
        kept = sample(fit, x, z)
        if clumped:
            clumps = noise((self.shape[0] // 4, self.shape[1] // 4), 2 + spacing / 2, random.integers(1 << 30), 1)
            kept &= sample(clumps, x / 4, z / 4) > random.uniform(-0.45, 0.45, len(x))
        x, z = x[kept], z[kept]
        y = np.full(len(x), self.water + 0.02) if name == "Lily" else self.height_at(x, z)
        yaw, scale = random.uniform(0, 360, len(x)), random.uniform(0.8, 1.4, len(x))
        self.instances[name] += np.stack([x, y, z, yaw, scale], 1).tolist()


def place_copies(points, rows):
    """The triangles of a mesh, once for each row of x, y, z, yaw and scale."""
    yaw, scale = np.radians(rows[:, 3, None, None]), rows[:, 4, None, None]
    x, y, z = np.moveaxis(points, -1, 0)
    turned = np.stack(
        [(x * np.cos(yaw) + z * np.sin(yaw)) * scale, y * scale, (z * np.cos(yaw) - x * np.sin(yaw)) * scale], -1
    )
    return (turned + rows[:, None, None, :3]).reshape(-1, 3, 3)
