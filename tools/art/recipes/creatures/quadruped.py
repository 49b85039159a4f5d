"""The skeleton, legs and clips of anything that goes on four feet."""

from dataclasses import dataclass
from functools import cached_property

import numpy as np

from kit.mesh import tube
from kit.motion import added, cycle, gait, keyed, smooth, wave
from kit.rig import Leg, Rig
from recipes.figures.shapes import barrel

WALK = {"FootFore_R": 0, "FootHind_L": 0.12, "FootFore_L": 0.5, "FootHind_R": 0.62}
TROT = {"FootFore_R": 0, "FootHind_L": 0, "FootFore_L": 0.5, "FootHind_R": 0.5}
GALLOP = {"FootHind_L": 0, "FootHind_R": 0.1, "FootFore_L": 0.42, "FootFore_R": 0.54}


@dataclass(frozen=True)
class Quadruped:
    """Points are (y, z), on the middle plane."""

    leg: float  # Height of the shoulders and hips.
    reach: float  # From the middle to either pair of legs.
    track: float  # From the middle to either side's legs.
    neck: tuple
    head: tuple
    tail: tuple
    jaw: tuple = None

    @cached_property
    def rig(self):
        leg, reach, track = self.leg, self.reach, self.track
        bones = {
            "Hips": ("Body", (0, leg, -reach)),
            "Chest": ("Hips", (0, leg, 0)),
            "Neck": ("Chest", (0, *self.neck)),
            "Head": ("Neck", (0, *self.head)),
            "Jaw": ("Head", (0, *(self.jaw or self.head))),
            "Tail": ("Hips", (0, *self.tail)),
            "Shoulder_R": ("Chest", (track, leg, reach)),
            "Knee_R": ("Shoulder_R", (track, leg * 0.48, reach + leg * 0.035)),
            "FootFore_R": ("Knee_R", (track, leg * 0.1, reach)),
            "Haunch_R": ("Hips", (track, leg, -reach)),
            "Hock_R": ("Haunch_R", (track, leg * 0.45, -reach - leg * 0.16)),
            "FootHind_R": ("Hock_R", (track, leg * 0.1, -reach - leg * 0.07)),
        }
        return Rig(bones, [Leg("FootFore_R"), Leg("FootHind_R")], pivot=(0, leg, 0))

    def trunk(self, mesh):
        return mesh.bind_along("z", Hips=-self.reach * 0.6, Chest=self.reach * 0.6)

    def legs(self, thick, slim, coat, shin, foot, toe=1.2):
        """All four: `thick` at the body, `slim` at the ankle, with feet `toe` ankles long."""
        mesh = None
        for names, girth in ((("Shoulder_R", "Knee_R", "FootFore_R"), 1), (("Haunch_R", "Hock_R", "FootHind_R"), 1.3)):
            top, joint, ankle = map(self.rig.head_of, names)
            path = [
                top + (-thick * 0.4, thick * 1.3, 0),
                top,
                top * 0.5 + joint * 0.5,
                joint,
                ankle,
                ankle - (0, ankle[1] * 0.5, 0),
            ]
            radii = [
                thick * 0.5,
                (thick * 0.8, thick * girth),
                (thick * 0.62, thick * girth * 0.75),
                slim * 1.25,
                slim,
                slim,
            ]
            leg = tube(path, radii, 6).paint(coat).paint(shin, lambda x, y, z: y < joint[1])
            leg = leg.bind_along("y", **{names[0]: joint[1] * 1.15, names[1]: joint[1] * 0.85})
            high = ankle[1] * 0.55
            paw = barrel(
                [
                    (-slim * 1.2, high, slim, high),
                    (slim * 0.4, high, slim * 1.3, high),
                    (slim * (0.5 + toe), high * 0.6, slim, high * 0.6),
                ],
                6,
            )
            leg += paw.paint(foot).move(ankle[0], 0, ankle[2]).bind(names[2])
            mesh = leg + mesh if mesh else leg
        return mesh.both_sides()

    def at(self, up=0, forward=0):
        """The trunk's displacement, in leg lengths."""
        return {"Hips_at": (0, up * self.leg, forward * self.leg)}

    def idle(self):
        def pose_at(t):
            glance = smooth(t * 6 - 1) - 2 * smooth(t * 6 - 2.8) + smooth(t * 6 - 4.8)
            return self.at(-0.012 + 0.01 * wave(t * 3)) | {
                "Neck": (2 * wave(t * 3, 0.2), 14 * glance, 0),
                "Head": (0, 18 * glance, 4 * glance),
                "Tail": (0, 16 * wave(t * 4), 0),
            }

        return cycle("Idle", 6.0, pose_at)

    def graze(self):
        def down(nibble):
            return self.at(-0.05) | {
                "Hips": (5, 0, 0),
                "Neck": (78, 0, 0),
                "Head": (nibble - 30, 0, 0),
                "Tail": (0, nibble * 3, 0),
            }

        return keyed("Graze", {0: {}} | {0.8 + 0.3 * i: down(5 * (-1) ** i) for i in range(7)} | {3.4: {}})

    def moving(self, name, speed, period, landings):
        """At `speed` metres a second no foot slides."""
        stride = speed * period
        travel = min(stride * 0.6, self.leg * 0.95)
        sink = 0.17 * (travel / self.leg) ** 2
        bounding = landings is GALLOP

        def pose_at(t):
            rock = wave(t, 0.3) if bounding else 0.25 * wave(t * 2)
            pose = gait(t, landings, stride, travel / stride, travel * 0.23)
            for foot in landings:
                pose[foot] = (pose[foot + "_at"][1] / travel * 240, 0, 0)
            pose |= self.at(-sink + (0.03 + 0.06 * rock if bounding else 0.05 * rock))
            return pose | {
                "Hips": (4 * rock, 0, 0),
                "Chest": (4 * rock, 0, 0),
                "Neck": (16 * bounding + 5 - 9 * rock, 0, 0),
                "Head": (-12 * bounding, 0, 0),
                "Tail": (25 * bounding - 14 * rock, 9 * wave(t), 0),
            }

        return cycle(name, period, pose_at)

    def attack(self, toss=0):
        """A lunge that lands at 0.55 s, with a bite or a `toss` of the head.

        The beast rocks back to gather itself and drives forward only as far as it stood: the snout never reaches past
        the front of its body at rest, where its collider ends, so that it strikes at whoever stands against it from
        outside them rather than from inside.
        """

        def forefeet(up, forward):
            return {f"FootFore_{side}_at": (0, up * self.leg, forward * self.leg) for side in "RL"}

        coiled = self.at(-0.2, -0.4) | {
            "Hips": (6, 0, 0),
            "Neck": (18, 0, 0),
            "Head": (toss * 0.6 - 18, 0, 0),
            "Jaw": (14, 0, 0),
            "Tail": (30, 0, 0),
        }
        leaping = (
            self.at(-0.04, -0.02)
            | forefeet(0.45, 0.75)
            | {"Hips": (-14, 0, 0), "Neck": (22, 0, 0), "Head": (-26, 0, 0), "Jaw": (42, 0, 0)}
        )
        landed = self.at(-0.14, -0.1) | forefeet(0, 0.6) | {"Neck": (20 - toss, 0, 0), "Head": (-toss, 0, 14)}
        return keyed(
            "Attack", {0: {}, 0.36: coiled, 0.5: leaping, 0.6: landed, 0.75: landed | {"Head": (0, 0, -12)}, 1.15: {}}
        )

    def reactions(self, half_width):
        """Hit, Stun and Die."""
        flinch = self.at(-0.12, -0.18) | {
            "Chest": (-5, 8, 0),
            "Neck": (-18, 14, 0),
            "Jaw": (20, 0, 0),
            "Tail": (-25, 0, 0),
        }
        yield keyed("Hit", {0: {}, 0.08: flinch, 0.4: {}})
        yield cycle(
            "Stun",
            1.2,
            lambda t: self.at(-0.14)
            | {
                "Hips": (2, 0, 5 * wave(t)),
                "Neck": (30, 14 * wave(t), 0),
                "Head": (0, 0, 16 * wave(t, 0.25)),
                "Jaw": (14, 0, 0),
                "Tail": (-25, 0, 0),
            },
        )
        limp = {
            foot + "_at": np.array([-half_width * 0.5, 0.15 * self.leg, self.leg * (0.25 - landing * 0.7)])
            for foot, landing in WALK.items()
        }
        fallen = limp | {
            "Body_at": (0.1, half_width - self.leg, 0),
            "Body": (0, 0, 88),
            "Neck": (25, -10, 0),
            "Jaw": (18, 0, 0),
        }
        buckled = self.at(-0.35) | {"Body": (0, 0, 12), "Neck": (25, 0, 0)}
        yield keyed(
            "Die",
            {
                0: {},
                0.15: flinch,
                0.5: buckled,
                0.8: fallen,
                0.92: added(fallen, Body_at=(0, 0.04, 0), Body=(0, 0, 8)),
                1.2: fallen,
            },
        )
