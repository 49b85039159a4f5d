"""Clips: poses (see kit.rig) over time, with the events that they raise."""

import bisect
import math
from dataclasses import dataclass, replace
from typing import Callable

import numpy as np

EVENT_ARGUMENTS = {int: "int", float: "float", str: "text"}


@dataclass(frozen=True)
class Clip:
    name: str
    length: float
    pose_at: Callable[[float], dict]
    events: tuple = ()  # Each is (seconds, name) or (seconds, name, argument).
    loop: bool = False
    root_motion: bool = False

    def raising(self, *events):
        return replace(self, events=(*self.events, *events))

    def changed(self, change):
        """The same clip with every pose passed through `change`."""
        return replace(self, pose_at=lambda time: change(self.pose_at(time)))

    def slowed(self, factor):
        events = tuple((time * factor, *rest) for time, *rest in self.events)
        return replace(
            self, length=self.length * factor, pose_at=lambda time: self.pose_at(time / factor), events=events
        )

    def extras(self):
        events = [
            {"time": round(time, 3), "name": name} | {EVENT_ARGUMENTS[type(a)]: a for a in argument}
            for time, name, *argument in sorted(self.events, key=lambda event: event[0])
        ]
        if any(not 0 <= event["time"] <= self.length for event in events):
            raise ValueError(f"{self.name} has an event outside its {self.length} s")
        return {"loop": self.loop, "rootMotion": self.root_motion, "events": events}


def keyed(name, keys, *events, **options):
    """Eases through {seconds: pose} without overshooting. A foot that has to move takes a step."""
    times = sorted(keys)
    shapes = {channel: np.shape(value) for time in times for channel, value in keys[time].items()}
    curves = {
        channel: np.array([keys[time].get(channel, np.zeros(shape)) for time in times], float)
        for channel, shape in shapes.items()
    }
    slopes = {channel: _slopes(times, values) for channel, values in curves.items()}

    def pose_at(time):
        i = min(bisect.bisect_right(times, time), len(times) - 1) - 1
        span = times[i + 1] - times[i]
        s = (time - times[i]) / span
        pose = {}
        for channel, values in curves.items():
            change = values[i + 1] - values[i]
            swerve = span * s * (1 - s) * (slopes[channel][i] * (1 - s) - slopes[channel][i + 1] * s)
            pose[channel] = values[i] + change * smooth(s) + swerve
            if channel.startswith("Foot") and channel.endswith("_at") and not change[1]:
                pose[channel][1] += min(math.hypot(change[0], change[2]) * 0.4, 0.1) * math.sin(math.pi * s)
        return pose

    return Clip(name, times[-1], pose_at, events, **options)


def cycle(name, length, pose_at_phase, *events, **options):
    """A loop whose pose is a function of the phase, 0 to 1. Its events are timed by phase too."""
    timed = tuple((phase * length, *rest) for phase, *rest in events)
    return Clip(name, length, lambda time: pose_at_phase(time / length), timed, loop=True, **options)


def added(pose, **changes):
    """The pose with these channels increased."""
    return pose | {channel: np.add(pose.get(channel, 0), change) for channel, change in changes.items()}


def wave(phase, lag=0):
    return math.sin(2 * math.pi * (phase - lag))


def smooth(s):
    s = min(max(s, 0), 1)
    return s * s * (3 - 2 * s)


def footfall(phase, stride, duty, lift):
    """(height, forward) of a foot that lands at phase 0 and stays put for the share `duty` of a
    cycle in which the body covers `stride`."""
    phase %= 1
    half = stride * duty / 2
    if phase < duty:
        return 0, half - stride * phase
    s = (phase - duty) / (1 - duty)
    # It leaves and meets the ground moving backwards, as it does while planted.
    carry = min(stride * (1 - duty), 3 * half) * s * (1 - s) * (1 - 2 * s)
    return lift * math.sin(math.pi * s**0.8), half * (2 * smooth(s) - 1) - carry


def gait(phase, landings, stride, duty, lift):
    """The channels of several feet, each landing at its phase in {foot: phase}."""
    return {foot + "_at": (0, *footfall(phase - landing, stride, duty, lift)) for foot, landing in landings.items()}


def _slopes(times, values):
    """Level at the ends and wherever a channel turns back; elsewhere the harmonic mean."""
    secants = (np.diff(values, axis=0).T / np.diff(times)).T
    before, after = secants[:-1], secants[1:]
    slopes = np.zeros_like(values)
    np.divide(2 * before * after, before + after, out=slopes[1:-1], where=before * after > 0)
    return slopes
