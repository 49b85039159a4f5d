"""Skeletons, and the solver that turns a pose into the turn of every bone.

A pose is a dictionary of channels, all zero when left out:

    Bone       (pitch, yaw, roll) in degrees, from its parent
    Bone_at    its displacement from rest

Every rig starts with "Root", which only root motion moves, and "Body", which carries the whole
figure with its feet. The last bone of a limb is placed by `_at` and turned in Body's axes, and the
two bones above it bend to suit: so a foot stays planted whatever the trunk does.
"""

import copy
from dataclasses import dataclass, replace

import numpy as np

from kit.space import basis, cross, rotation, unit, vec

FRAME_RATE = 30
ZERO = (0, 0, 0)


@dataclass(frozen=True)
class Leg:
    """`_at` counts from where the foot rests. The knee points to `bend` while the leg is along
    `line`; by default both are as the leg is built."""

    end: str
    bend: tuple = None
    line: tuple = None


@dataclass(frozen=True)
class Arm(Leg):
    """`_at` counts from the shoulder. The hand follows the forearm, or with `_aim` at 1 takes its
    own channel's turn. `_grip` (weight, distance) lays it on what the hand `partner` holds."""

    partner: str = None


@dataclass(frozen=True)
class BakedClip:
    name: str
    extras: dict
    times: np.ndarray
    rotations: np.ndarray  # (frames, bones, 3, 3), from the parent
    positions: np.ndarray  # (frames, bones, 3), from the parent


class Rig:
    """Bones, none of them turned at rest, given as {name: (parent, position)} with parents first.

    A bone or limb whose name ends in "_R" gets a mirrored twin in "_L".
    """

    def __init__(self, bones, limbs=(), pivot=ZERO):
        bones = {"Root": (None, ZERO), "Body": ("Root", pivot)} | bones
        for name, (parent, head) in list(bones.items()):
            if name.endswith("_R"):
                bones.setdefault(_twin(name), (_twin(parent), _mirrored(head)))
        self.names = list(bones)
        self.parents = [self.names.index(parent) if parent else -1 for parent, _ in bones.values()]
        self.limbs = {limb.end: limb for limb in limbs}
        for limb in limbs:
            twin = replace(limb, end=_twin(limb.end), bend=_mirrored(limb.bend), line=_mirrored(limb.line))
            self.limbs.setdefault(twin.end, twin)
        self.heads = np.array([head for _, head in bones.values()], float)
        self.size = 1.0

    @property
    def offsets(self):
        return self.heads - np.vstack([self.heads, ZERO])[self.parents]

    def scaled(self, wide, tall):
        """The same rig in other proportions. It takes the same poses, which grow with its height."""
        result = copy.copy(self)
        result.heads, result.size = self.heads * (wide, tall, wide), self.size * tall
        return result

    def head_of(self, bone):
        return self.heads[self.names.index(bone)]

    def bake(self, clip):
        times = np.linspace(0, clip.length, max(round(clip.length * FRAME_RATE), 1) + 1)
        rotations, positions = zip(*(self._solve(clip.pose_at(time)) for time in times))
        return BakedClip(clip.name, clip.extras(), times, np.array(rotations), np.array(positions))

    def _chain(self, end):
        last = self.names.index(end)
        return self.parents[self.parents[last]], self.parents[last], last

    def _reach(self, end):
        return np.linalg.norm(np.diff(self.heads[list(self._chain(end))], axis=0), axis=1).sum()

    def _solve(self, pose):
        turns = np.array([rotation(*pose.get(name, ZERO)) for name in self.names])
        shifts = np.array([pose.get(name + "_at", ZERO) for name in self.names]) * self.size
        positions = self.offsets + shifts * [[name not in self.limbs] for name in self.names]
        frames, places = turns.copy(), positions.copy()
        for bone, parent in list(enumerate(self.parents))[1:]:
            frames[bone] = frames[parent] @ turns[bone]
            places[bone] = places[parent] + frames[parent] @ positions[bone]

        goals = {}
        for end, limb in self.limbs.items():
            upper, _, last = self._chain(end)
            start = (
                places[upper] if isinstance(limb, Arm) else places[1] + frames[1] @ (self.heads[last] - self.heads[1])
            )
            aim = pose.get(end + "_aim", 0) if isinstance(limb, Arm) else 1
            goals[end] = _Goal(start + frames[1] @ shifts[last], frames[1] @ turns[last], aim)
        for end, limb in self.limbs.items():
            if end + "_grip" in pose:
                shoulder = places[self._chain(end)[0]]
                _share_grip(goals[end], goals[limb.partner], shoulder, self._reach(end), *pose[end + "_grip"])
        for end, limb in self.limbs.items():
            chain = list(self._chain(end))
            turns[chain] = self._bend(limb, goals[end], frames[self.parents[chain[0]]], places[chain[0]])
        return turns, positions

    def _bend(self, limb, goal, parent_frame, origin):
        """The turns of a limb's three bones that bring its end as near to the goal as it gets."""
        top, joint, tip = self.heads[list(self._chain(limb.end))]
        line = unit(limb.line or tip - top)
        bend = vec(*(limb.bend or joint - top))
        bend = unit(bend - line * (bend @ line))

        def bend_along(direction):
            return bend - (line + direction) * (bend @ direction) / (1 + line @ direction + 1e-9)

        offset = parent_frame.T @ (goal.place - origin)
        a, b = np.linalg.norm(joint - top), np.linalg.norm(tip - joint)
        distance = np.clip(np.linalg.norm(offset), abs(a - b) + 0.01, (a + b) * 0.999)
        direction, rest = unit(offset), unit(tip - top)
        along = (a * a - b * b + distance * distance) / (2 * distance)
        knee = direction * along + bend_along(direction) * np.sqrt(max(a * a - along * along, 0))
        hinge, rest_hinge = cross(direction, bend_along(direction)), cross(rest, bend_along(rest))
        upper = basis(knee, hinge) @ basis(joint - top, rest_hinge).T
        lower = basis(direction * distance - knee, hinge) @ basis(tip - joint, rest_hinge).T
        return upper, upper.T @ lower, _blend(np.eye(3), lower.T @ parent_frame.T @ goal.frame, goal.aim)


@dataclass
class _Goal:
    """Where a limb's end should be, how it should be turned, and how much that turn counts."""

    place: np.ndarray
    frame: np.ndarray
    aim: float


def _share_grip(second, first, shoulder, reach, weight, distance):
    """Lays the second hand on the first one's haft, drawing both in if that is out of its reach."""
    place = first.place + first.frame[:, 2] * distance
    pull = unit(shoulder - place) * max(np.linalg.norm(shoulder - place) - reach * 0.97, 0) * weight
    first.place = first.place + pull
    second.place = second.place + (place + pull - second.place) * weight
    second.frame = _blend(second.frame, first.frame, weight)
    second.aim = max(second.aim, weight)


def _blend(a, b, amount):
    """Part of the shortest way from one rotation to another."""
    if not 0 < amount < 1:
        return a if amount <= 0 else b
    step = a.T @ b
    axis = unit(vec(step[2, 1] - step[1, 2], step[0, 2] - step[2, 0], step[1, 0] - step[0, 1]))
    frame = basis(axis) if axis.any() else np.eye(3)
    angle = np.degrees(np.arccos(np.clip((np.trace(step) - 1) / 2, -1, 1)))
    return a @ frame @ rotation(y=angle * amount) @ frame.T


def _twin(name):
    return name[:-2] + "_L" if name.endswith("_R") else name


def _mirrored(point):
    return point and (-point[0], point[1], point[2])
