"""What the screens sound like: wood, paper, coins and small bells, all in D major."""

from recipes.sounds.synth import (bell, bubble, burst, crackle, decay, hertz, knock, looped, metal, mix, noise, random,
                                  reverb, scatter, series, shape, thud, tone, whoosh, write_all)


def chime(gap, *notes):
    return reverb(series(gap, [bell(note) for note in notes]))


def horn(note, seconds):
    return shape(tone(seconds, hertz(note), (1, 0.7, 0.45, 0.25, 0.12, 0.05)), 0, 1, 0.8, 0.8, 0.7, 0.5, 0)


def fanfare(lead_in, chord):
    calls = series(0.13, [horn(note, 0.15) for note in lead_in])
    held = mix(*(horn(note, 0.9) for note in chord)) * 0.6
    return reverb(mix(calls, (0.13 * len(lead_in), mix(held, chime(0.07, 86, 90, 93) * 0.3))), 1.4)


def coin():
    return metal(random.uniform(2300, 3300), 0.25)


def quill():
    return burst(random.uniform(0.04, 0.07), 1500, 4500, attack=0.012) * random.uniform(0.5, 1)


def make(out):
    write_all(out / "Sounds/Interface", {
        "Click": knock(720, 0.07),
        "Key": knock(1150, 0.05),
        "Confirm": mix(knock(600), series(0.06, [bell(81, 0.3), bell(86, 0.4)]) * 0.6),
        "Cancel": series(0.07, [knock(560), knock(400, 0.12)]),
        "Page": mix(whoosh(0.2, 1800, 3500, 2500), crackle(0.15, 6, 2000, 6000) * 0.3),
        "Unroll": mix(whoosh(0.5, 900, 2500, 3500, 1500), crackle(0.45, 30, 1500, 5000) * 0.35),
        "Bag": mix(whoosh(0.25, 400, 1100, 700), (0.16, metal(1900, 0.15) * 0.3)),
        "Equip": mix(thud(130, 0.12), whoosh(0.22, 2500, 5000) * 0.5, (0.08, metal(1250, 0.35))),
        "Lock": series(0.07, [metal(1500, 0.06), mix(metal(820, 0.14), knock(300))]),
        "Coins": scatter(0.3, 8, coin),
        "Dice": mix(*((moment, knock(random.uniform(900, 1500), 0.05)) for moment in (0, 0.09, 0.16, 0.21, 0.25, 0.33))),
        "Warning": reverb(series(0.16, [horn(57, 0.15), horn(53, 0.3)]), 0.5),
        "Notice": chime(0.12, 74, 81),
        "Sparkle": chime(0.05, 86, 90, 93),
        "Success": chime(0.09, 74, 78, 81, 86),
        "Failure": reverb(series(0.2, [horn(note, 0.3) for note in (57, 56, 53)]), 0.6),
        "LevelUp": fanfare((62, 66, 69), (66, 69, 74)),
        "QuestDone": fanfare((69, 69, 71), (62, 69, 78)),
        "Depart": reverb(mix(thud(70, 0.7), horn(50, 1.3) * 0.5, (0.25, horn(57, 1.2) * 0.5)), 1.6),
        "Heal": mix(chime(0.11, 69, 74, 78, 81, 86), whoosh(1.1, 1500, 5000) * 0.2),
        "Potion": mix(series(0.14, [bubble(200, 300) for _ in range(3)]), (0.4, chime(0.06, 81, 86) * 0.4)),
        "Anvil": reverb(series(0.38, [mix(metal(1050, 0.6), knock(260)) for _ in range(3)]), 0.6),
        "Sizzle": shape(mix(noise(2, 3000, 8000) * 0.35, crackle(2, 160, 1500, 7000)), 0, 1, 1, 1, 0.7, 0),
        "Boil": shape(mix(noise(2, 100, 500) * 0.3, scatter(2, 60, bubble)), 0, 1, 1, 1, 0.7, 0),
        "Teleport": reverb(mix(whoosh(1.1, 300, 1200, 5000), (0.3, chime(0.06, 74, 76, 81, 86, 88, 93) * 0.5))),
        "Kindle": mix(whoosh(0.9, 150, 700, 300), (0.3, crackle(1.2, 30, 900, 5000) * 0.4), (0.5, chime(0.15, 62, 69, 74) * 0.4)),
        "Critical": mix(thud(85, 0.25), burst(0.1, 800, 6000), decay(metal(1700, 0.5), falls=1) * 0.8),
        "QuillLoop": looped(series(0.09, [quill() for _ in range(20)]), 1.8),
        "QuillEnd": mix(quill(), (0.04, knock(1300, 0.04) * 0.4)),
        "RatchetLoop": looped(series(0.08, [knock(1400 + 100 * (tooth % 2), 0.03) for tooth in range(10)]), 0.8),
    })
