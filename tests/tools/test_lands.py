"""What scenes rely on when they place things on the island."""

import sys
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools/art"))
sys.dont_write_bytecode = True

from ground import nearest_obstacle
from recipes.world.land import Land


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

    def test_the_goods_by_the_first_chest_cannot_be_walked_into(self):
        goods = self.land.props["Goods"]
        (box,) = (shape["box"] for shape in goods.collider)
        centre, half = np.array(box["center"]), np.array(box["size"]) / 2
        low, high = np.array(goods.mesh.bounds)
        # Up to a hand's breadth of a bulging stave may stand out; a whole barrel or crate may not.
        np.testing.assert_array_less((centre - half - low)[::2], 0.1)
        np.testing.assert_array_less((high - centre - half)[::2], 0.1)


if __name__ == "__main__":
    unittest.main()
