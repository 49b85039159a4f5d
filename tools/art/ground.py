#!/usr/bin/python3
"""Tells where the ground is, for placing things in a scene by hand."""

import argparse

import numpy as np

from recipes.world.fields import sample
from recipes.world.land import Land


def nearest_obstacle(land, x, z):
    return min(
        (np.hypot(rows[:, 0] - x, rows[:, 2] - z).min(), name)
        for name, rows in land.instances.items()
        if land.props[name].in_the_way
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--land", default="MMO_Tavrel")
    parser.add_argument("points", nargs="+", metavar="X,Z", type=lambda text: [float(n) for n in text.split(",")])
    arguments = parser.parse_args()

    land = Land(arguments.land)
    for x, z in arguments.points:
        y = float(land.height_at(x, z))
        distance, name = nearest_obstacle(land, x, z)
        footing = "under water" if y < land.water else f"slope {np.degrees(np.arctan(sample(land.slope, x, z))):.0f}"
        print(f"[{x:g}, {y:.2f}, {z:g}]  {footing}, {distance:.1f} m from the middle of a {name}")


if __name__ == "__main__":
    main()
