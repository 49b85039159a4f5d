"""Footsteps, blows, spells and work."""

from recipes.sounds.synth import (bell, bubble, burst, crackle, decay, knock, metal, mix, noise, random, reverb, scatter,
                                  series, shape, thud, tone, whoosh, write_all)


def about(value):
    return value * random.uniform(0.88, 1.12)


def splash(seconds, high):
    return mix(burst(seconds, 500, high, attack=0.03), scatter(seconds * 0.8, round(seconds * 24), bubble) * 0.3)


STEPS = {
    "Dirt": lambda: mix(thud(about(75), 0.09), burst(0.13, 300, 1800, 0.008), crackle(0.08, 5, 900, 3000) * 0.3),
    "Grass": lambda: mix(thud(about(65), 0.08) * 0.6, burst(0.2, 1500, 5500, 0.025), crackle(0.12, 8, 2500, 7000) * 0.3),
    "Mud": lambda: mix(thud(about(60), 0.1), burst(0.2, 200, 900, 0.02), (0.08, bubble(160, 260) * 0.6)),
    "Sand": lambda: mix(burst(0.24, 700, 3000, 0.04), crackle(0.16, 40, 1500, 5000) * 0.2),
    "Stone": lambda: mix(knock(about(420), 0.045), burst(0.06, 1500, 6000), (0.035, burst(0.05, 900, 4000) * 0.5)),
    "ShallowWater": lambda: splash(0.35, 6000),
    "Wood": lambda: mix(knock(about(150), 0.16), (0.04, knock(about(230)) * 0.4)),
    "DeepWater": lambda: mix(whoosh(0.55, 250, 700, 350), scatter(0.4, 6, lambda: bubble(180, 420)) * 0.3),
}


def swing(pitch=1400, seconds=0.22):
    return whoosh(about(seconds), about(pitch * 0.5), about(pitch * 1.4), about(pitch * 0.6))


def blade():
    return mix(swing(), (0.05, decay(metal(about(2900), 0.25), attack=0.04, falls=1) * 0.15))


def impact():
    return mix(thud(about(110), 0.16), burst(0.11, 300, 2600) * 1.2)


def slam():
    return reverb(mix(thud(about(60), 0.6), burst(0.7, 60, 900), shape(crackle(0.6, 30, 400, 3000), 0.6, 0)), 0.8)


def make(out):
    write_all(out / "Sounds/Steps", {name: [step() for _ in range(3)] for name, step in STEPS.items()})
    write_all(out / "Sounds/Action", {
        "Swing": [swing(900) for _ in range(3)],
        "Blade": [blade() for _ in range(3)],
        "Heavy": [mix(swing(550, 0.38), swing(1500, 0.34) * 0.4) for _ in range(2)],
        "Hit": [impact() for _ in range(3)],
        "Crack": [mix(knock(about(520)), crackle(0.08, 7, 1200, 6000), impact() * 0.5) for _ in range(2)],
        "Slam": slam(),
        "Flurry": series(0.2, [blade() for _ in range(4)]),
        "Spin": series(0.24, [swing(pitch, 0.34) for pitch in (700, 900, 1150)]),
        "Leap": mix(whoosh(0.6, 400, 1200, 1800) * 0.6, (0.55, blade()), (0.7, slam())),
        "Dash": mix(whoosh(0.4, 300, 900) * 0.7, (0.25, blade()), (0.5, blade())),
        "PowerUp": reverb(mix(shape(tone(0.8, [110, 147, 294], (1, 0.5, 0.3, 0.2)), 0, 0.3, 0.5, 0), whoosh(0.8, 400, 3000), (0.6, bell(74) * 0.6))),
        "Bow": mix(decay(tone(0.2, [210, 165, 160], (1, 0.6, 0.4, 0.2))), (0.03, whoosh(0.22, 3500, 1800) * 0.5)),
        "Cast": reverb(mix(whoosh(0.6, 600, 2500, 1200), shape(tone(0.6, [330, 700, 620]) * tone(0.6, 31), 0, 0.5, 0))),
        "Curse": reverb(mix(*(shape(tone(1.3, [pitch, pitch * 1.4], (1, 0.4)), 0, 0.3, 0.4, 0) for pitch in (147, 156, 208)), whoosh(1.3, 300, 1800)), 1.4),
        "Blast": reverb(mix(thud(80, 0.3), burst(0.5, 200, 3500), shape(crackle(0.4, 20, 2000, 7000), 0.5, 0))),
        "Thunder": reverb(mix(burst(0.25, 500, 7000), decay(shape(noise(2, 40, 350), *random.uniform(0.4, 1.6, 14)), falls=2.5)), 1.5),
        "Bubbles": scatter(1.2, 45, bubble),
        "Cloth": whoosh(0.22, 500, 1300, 700),
        "Roll": mix(whoosh(0.4, 400, 1100, 400), (0.25, STEPS["Dirt"]()), (0.42, STEPS["Dirt"]() * 0.6)),
        "Stroke": [mix(whoosh(0.6, 300, 900, 500), (0.15, splash(0.45, 3500) * 0.5)) for _ in range(2)],
        "Plunge": mix(thud(80, 0.25), splash(1.1, 5000) * 1.5),
        "Chop": [reverb(mix(knock(about(260), 0.14), crackle(0.05, 5, 900, 4000)), 0.5) for _ in range(2)],
        "Timber": mix(shape(crackle(0.7, 50, 400, 2500), 0.3, 1), (0.3, whoosh(0.7, 2500, 1500) * 0.5), (0.8, slam())),
        "Pick": [reverb(mix(metal(about(1900), 0.25), burst(0.08, 600, 4000)), 0.5) for _ in range(2)],
        "Crumble": mix(thud(90, 0.25), shape(scatter(0.7, 28, lambda: knock(random.uniform(250, 900), 0.06)), 1, 0.1)),
        "Pluck": mix(whoosh(0.3, 2000, 4500), crackle(0.25, 14, 2000, 6000) * 0.4, (0.24, bubble(380, 420))),
        "Pour": shape(mix(noise(1.2, 1500, 6000) * 0.3, scatter(1.2, 50, lambda: bubble(700, 1600)) * 0.4), 0, 1, 1, 0),
        "Creak": mix(knock(330), (0.08, shape(tone(0.55, [62, 95, 88, 130], [0, 0, 0] + [0.1] * 12), 0, 1, 0.7, 1, 0)), (0.62, knock(170, 0.2))),
    })
