"""What scenes rely on when they place things on the island."""

import sys
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools/art"))
sys.dont_write_bytecode = True

from ground import nearest_obstacle
from kit.space import rotation
from recipes.world.land import Land


def footing(shape):
    """For a box or capsule collider: how far each of some points lies outside it, and points across its top."""
    ((kind, measures),) = shape.items()
    centre = np.array(measures["center"])
    if kind == "capsule":
        radius, reach = measures["radius"], measures["height"] / 2 - measures["radius"]

        def out(points):
            along = np.clip(points[:, 1] - centre[1], -reach, reach)
            return np.maximum(np.linalg.norm(points - centre - np.outer(along, (0, 1, 0)), axis=1) - radius, 0)

        return out, lambda: [(centre[0], centre[2], centre[1] + reach + radius)]
    half, turn = np.array(measures["size"]) / 2, rotation(y=measures.get("yaw", 0))

    def out(points):
        return np.linalg.norm(np.maximum(np.abs((points - centre) @ turn) - half, 0), axis=1)

    def tops():
        across = np.linspace(-0.8, 0.8, 5)
        return [centre + turn @ (a * half[0], half[1], b * half[2]) for a in across for b in across]

    return out, lambda: [(x, z, y) for x, y, z in tops()]


def drawn_top(triangles, x, z):
    """The height of the highest of the triangles over the point, or -inf."""
    flat = triangles[:, :, ::2] - (x, z)
    a, b, c = flat[:, 0], flat[:, 1], flat[:, 2]
    area = np.cross(b - a, c - a)
    u, v = np.cross(b, c) / np.where(area, area, 1), np.cross(c, a) / np.where(area, area, 1)
    w = 1 - u - v
    over = (area != 0) & (np.minimum(np.minimum(u, v), w) > -1e-6)
    heights = u * triangles[:, 0, 1] + v * triangles[:, 1, 1] + w * triangles[:, 2, 1]
    return heights[over].max(initial=-np.inf)


class IslandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.land = Land("MMO_Tavrel")
        waterside = ("Bridge", "Jetty")
        cls.places = {name: place for name, place in cls.land.layout["places"].items() if name not in waterside}

    def test_no_place_is_tilted_by_its_neighbours_or_the_shore(self):
        angles = np.linspace(0, 2 * np.pi, 24)
        for name, place in self.places.items():
            with self.subTest(name):
                (x, y, z), radius = place["at"], place["radius"] * np.array([[0], [0.4], [0.8]])
                heights = self.land.height_at(x + radius * np.sin(angles), z + radius * np.cos(angles))
                np.testing.assert_allclose(heights, y, atol=0.02)

    def test_there_is_room_to_arrive_and_to_fight(self):
        room = {"H0": 3, "Start": 8, "Camp": 12, "Ground": 20}
        for name, place in self.places.items():
            for needed in (metres for kind, metres in room.items() if kind in name):
                with self.subTest(name):
                    self.assertGreater(nearest_obstacle(self.land, *place["at"][::2])[0], needed)

    def test_the_tutorial_lands_just_above_open_ground(self):
        self.assertTrue(29 < self.land.height_at(640, 717) < 30)
        self.assertGreater(nearest_obstacle(self.land, 640, 717)[0], 5)

    def test_the_goods_by_the_first_chest_cannot_be_walked_into_nor_stand_over_air(self):
        goods = self.land.props["Goods"]
        points = goods.mesh.points.reshape(-1, 3)
        shapes = [footing(shape) for shape in goods.collider]
        # Up to a hand's breadth of a bulging stave may stand out; a whole barrel or crate may not.
        outside = np.min([out(points) for out, _ in shapes], axis=0)
        self.assertLess(outside.max(), 0.1)
        # Nor may a collider's top stand a hand's breadth above what is drawn under it, as one box over the whole heap
        # stood as tall as the top crate over the barrels too.
        for (_, tops), shape in zip(shapes, goods.collider):
            with self.subTest(shape):
                for x, z, top in tops():
                    self.assertLess(top - drawn_top(goods.mesh.points, x, z), 0.1, (x, z))


if __name__ == "__main__":
    unittest.main()
