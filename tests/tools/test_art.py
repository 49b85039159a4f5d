"""The art maker's bookkeeping, and the promises that clips make to the game."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np

ART = Path(__file__).resolve().parents[2] / "tools/art"
sys.path.insert(0, str(ART))
sys.dont_write_bytecode = True

from kit.film import Shot, film_frames
from kit.gltf import write_glb
from preview import Model
from recipes.creatures.crawlers import SPIDER
from recipes.creatures.quadruped import GALLOP, Quadruped
from recipes.figures import fighting, movement
from recipes.figures.human import HUMAN
from recipes.props import buildings, furniture, nature


class InScratch(unittest.TestCase):
    def setUp(self):
        self.scratch = Path(self.enterContext(tempfile.TemporaryDirectory()))


class MakeTest(InScratch):
    def setUp(self):
        super().setUp()
        self.recipes = self.scratch / "tools/art/recipes"
        self.recipes.mkdir(parents=True)
        shutil.copy(ART / "make.py", self.recipes.parent)
        self.write("names", "NAME = 'old'")
        self.write("first", "from recipes.names import NAME\ndef make(out): (out / NAME).touch()")
        self.write("second", "def make(out): (out / 'other').touch()")

    def write(self, module, source):
        (self.recipes / f"{module}.py").write_text(source)

    def make(self, out="out", cache="", jobs=None):
        """The exit code, the recipes that ran and the files that are there afterwards."""
        command = [sys.executable, self.recipes.parent / "make.py", "--out", self.scratch / out]
        command += ["--jobs", str(jobs)] if jobs else []
        done = subprocess.run(command, capture_output=True, text=True, env=os.environ | {"TAVRIN_ART_CACHE": cache})
        ran = sorted(line.split()[1] for line in done.stdout.splitlines())
        return done.returncode, ran, sorted(file.name for file in (self.scratch / out).glob("[!.]*"))

    def test_runs_only_what_changed_and_clears_what_is_no_longer_made(self):
        self.assertEqual(self.make(), (0, ["first", "second"], ["old", "other"]))
        self.assertEqual(self.make(), (0, [], ["old", "other"]))
        self.write("names", "NAME = 'new'")
        self.assertEqual(self.make(), (0, ["first"], ["new", "other"]))
        (self.recipes / "second.py").unlink()
        self.assertEqual(self.make(), (0, [], ["new"]))

    def test_a_recipe_in_parts_runs_each_part_once(self):
        self.write("second", "PARTS = 2\ndef make(out, part): (out / f'part{part}').touch()")
        self.assertEqual(self.make(), (0, ["first", "second#0", "second#1"], ["old", "part0", "part1"]))
        self.assertEqual(self.make(), (0, [], ["old", "part0", "part1"]))

    def test_a_recipe_does_not_see_what_an_earlier_one_left_in_memory(self):
        self.write("names", "import random\nNAME = random.Random(1)")
        for module in ("first", "second"):
            source = f"from recipes.names import NAME\ndef make(out): (out / '{module}').write_text(str(NAME.random()))"
            self.write(module, source)
        self.assertEqual(self.make(jobs=1)[0], 0)
        self.assertEqual((self.scratch / "out/first").read_text(), (self.scratch / "out/second").read_text())

    def test_shares_results_but_never_those_of_a_failure(self):
        cache = str(self.scratch / "cache")
        self.write("second", "def make(out): (out / 'half').touch(); raise ValueError")
        self.assertEqual(self.make("one", cache), (1, ["first"], ["old"]))
        self.assertEqual(self.make("two", cache), (1, [], ["old"]))


class PropTest(unittest.TestCase):
    """What a camera, which stops only at colliders, relies on."""

    @staticmethod
    def solid_shapes():
        for kind in (buildings, furniture, nature):
            for name, prop in kind.props().items():
                if isinstance(prop.collider, list):
                    # Not the balls of a tree's crown, on a layer that stops nothing.
                    for shape in prop.collider:
                        if "layer" not in shape:
                            yield name, prop, *shape.items()

    @staticmethod
    def stacked_top(measures, shapes):
        """The top of a box, or of the shapes stacked on it over its middle, as the steps of a sloping roof are."""
        middle = np.array(measures["center"])[::2]
        top = measures["center"][1] + measures["size"][1] / 2
        spans = []
        for shape in shapes:
            ((kind, other),) = shape.items()
            centre = np.array(other["center"])
            if kind == "box":
                half = np.array(other["size"]) / 2
                covers = np.all(np.abs(middle - centre[::2]) <= half[::2])
            else:
                half = np.array([other["radius"], other["height"] / 2, other["radius"]])
                covers = np.linalg.norm(middle - centre[::2]) <= other["radius"]
            if covers:
                spans.append((centre[1] - half[1], centre[1] + half[1]))
        for bottom, high in sorted(spans):
            if bottom <= top + 0.05:
                top = max(top, high)
        return top

    def test_a_box_holds_the_roof_or_awning_over_it(self):
        for name, prop, (shape, measures) in self.solid_shapes():
            # The chapel's belfry rises out of the box of its nave, as a tower would out of its walls.
            if shape != "box" or name == "Chapel":
                continue
            with self.subTest(name):
                centre, half = np.array(measures["center"]), np.array(measures["size"]) / 2
                points = prop.mesh.points.reshape(-1, 3)
                over = np.all(np.abs(points - centre)[:, ::2] <= half[::2], axis=1)
                # A chimney or the tip of a pole may stand out; a roof may not.
                self.assertLess(np.percentile(points[over, 1], 97), self.stacked_top(measures, prop.collider) + 0.3)

    def test_a_tree_post_reaches_the_crown(self):
        for name in ("Oak", "Birch", "DeadTree"):
            with self.subTest(name):
                prop = nature.props()[name]
                # The trunk, under the balls of its crown, which are on a layer of their own.
                (capsule,) = (shape["capsule"] for shape in prop.collider if "layer" not in shape)
                top = capsule["center"][1] + capsule["height"] / 2
                points = prop.mesh.points.reshape(-1, 3)
                trunk = points[np.hypot(points[:, 0], points[:, 2]) < capsule["radius"]]
                self.assertGreater(top, np.percentile(trunk[:, 1], 90) - 0.5)


class ClipTest(InScratch):
    def track(self, rig, clip, bone, point=(0, 0, 0)):
        """The times, and where a point of a bone then is according to the written file."""
        baked = rig.bake(clip)
        write_glb(self.scratch / "clip.glb", {}, skeleton=rig, clips=[baked])
        model = Model(self.scratch / "clip.glb")
        frames = [model.bones(model.json["animations"][0], time)[rig.names.index(bone)] for time in baked.times]
        return baked.times, (np.array(frames) @ (*point, 1))[:, :3]

    def test_a_planted_foot_does_not_slide(self):
        beast = Quadruped(1.0, 0.5, 0.17, neck=(1.2, 0.5), head=(1.8, 1), tail=(1.3, -0.8))
        toes = (0, -0.1, 0.15)
        for rig, clip, speed, bone, point, planted in [
            (HUMAN, movement.walk("Walk"), movement.WALK_SPEED, "Foot_R", toes, (0.12, 0.55)),
            (HUMAN, movement.run("Run"), movement.RUN_SPEED, "Foot_L", toes, (0.55, 0.79)),
            (beast.rig, beast.moving("Gallop", 9, 0.5, GALLOP), 9, "FootHind_L", (0, 0, 0), (0, 0.21)),
            (SPIDER.rig.scaled(3, 3), SPIDER.moving("Crawl", 0.42, 1), 1.26, "Foot0_R", (0, 0, 0), (0, 0.54)),
        ]:
            with self.subTest(clip.name):
                times, places = self.track(rig, clip, bone, point)
                on_ground = (times >= planted[0] * clip.length) & (times <= planted[1] * clip.length)
                in_world = places + np.outer(times, (0, 0, speed))
                self.assertLess(np.ptp(in_world[on_ground], axis=0).max(), 0.025)

    def test_a_blow_lands_with_the_weapon_ahead(self):
        for style in (fighting.SWORD, fighting.AXE, fighting.TWO_HAND_AXE, fighting.LANCE):
            for clip in fighting.weapon_clips(style):
                for moment in [time for time, name, *_ in clip.events if name == "OnPlayerAttackHit"]:
                    with self.subTest(clip.name):
                        times, points = self.track(HUMAN, clip, "WeaponHolder_R", (0, 0, 0.8))
                        self.assertGreater(np.interp(moment, times, points[:, 2]), 1.0)

    def test_loops_end_as_they_begin(self):
        for clip in (clip for clip in (*movement.clips(), *fighting.clips()) if clip.loop):
            with self.subTest(clip.name):
                baked = HUMAN.bake(clip)
                np.testing.assert_allclose(baked.rotations[0], baked.rotations[-1], atol=1e-3)
                np.testing.assert_allclose(baked.positions[0, 1:], baked.positions[-1, 1:], atol=1e-3)


class FilmTest(unittest.TestCase):
    def test_a_caption_is_gone_before_the_next_one_shows(self):
        from PIL import Image

        # Shots of one still grey, so that whatever differs from the film without words is lettering; a title stands
        # higher than a caption, so that each has pixels that neither shot beside it touches.
        still = Image.new("RGB", (160, 90), "#606060")
        shots = [Shot(still, words, 1.2, title=words == "Tavrin") for words in ("The fires went out.", "Tavrin", "Dawn")]
        bare = [np.asarray(frame, dtype=float) for frame in film_frames([Shot(still, "", 1.2) for _ in shots])]
        touched = [np.abs(np.asarray(list(shot.frames())[20], dtype=float) - bare[40]).max(axis=2)
                   for shot in shots]
        beside = [touched[max(i - 1, 0) : i] + touched[i + 1 : i + 2] for i in range(len(shots))]
        own = [(mine > 40) & ~np.logical_or.reduce([other > 0 for other in near]) for mine, near in zip(touched, beside)]
        for pixels in own:
            self.assertGreater(pixels.sum(), 200)
        seen = np.array([[np.abs(np.asarray(frame, dtype=float) - ground).max(axis=2)[pixels].mean() > 4
                          for pixels in own] for frame, ground in zip(film_frames(shots), bare)])
        self.assertTrue(seen.any(axis=0).all(), "every caption shows")
        both = [frame for frame, row in enumerate(seen) if any(row[:-1] & row[1:])]
        self.assertEqual(both, [], "frames with two captions at once")


if __name__ == "__main__":
    unittest.main()
