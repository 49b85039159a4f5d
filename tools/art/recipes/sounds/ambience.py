"""Loops for places."""

from recipes.sounds.synth import (bubble, crackle, looped, mix, noise, random, reverb, scatter, series, shape, tone,
                                  write_all)


def swelling(seconds, low, high, swells):
    levels = random.uniform(0.3, 1, swells)
    return shape(noise(seconds, low, high), *levels, levels[0])


def birdsong():
    tune = random.uniform(2300, 4300, 3)
    length = random.uniform(0.06, 0.16)
    return series(length * 1.4, [shape(tone(length, tune), 0, 1, 0.6, 0) for _ in range(random.integers(2, 7))])


def make(out):
    write_all(out / "Sounds/Ambience", {
        "MeadowLoop": looped(mix(swelling(30, 150, 700, 9) * 0.5, reverb(scatter(30, 15, birdsong), 0.8, 0.5) * 0.3), 30),
        "RiverLoop": looped(mix(swelling(8, 400, 3500, 24), scatter(8, 260, lambda: bubble(400, 1500)) * 0.2), 8),
        "SurfLoop": mix(swelling(20, 80, 900, 7), swelling(20, 900, 4500, 7) * 0.35),
        "FireLoop": looped(mix(swelling(6, 60, 400, 20) * 0.4, crackle(6, 70, 900, 6000)), 6),
        "DroneLoop": mix(*(tone(4, pitch, (1, 0.4, 0.2)) * 0.2 for pitch in (73.5, 74, 104)), swelling(4, 200, 800, 5) * 0.4),
    })
