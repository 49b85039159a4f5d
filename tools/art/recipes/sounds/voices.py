"""The calls of creatures, and the wordless lines of townspeople with the events that choose between them."""

import numpy as np
import yaml

from recipes.sounds.synth import crackle, knock, mix, noise, random, reverb, series, shape, voice, write, write_all

# (pitch, throat)
SPEAKERS = {"girl": (320, 1.3), "boy": (270, 1.25), "teenMan": (145, 1.04), "teenWoman": (245, 1.18),
            "man": (112, 0.98), "woman": (205, 1.14), "oldMan": (98, 0.94), "oldWoman": (178, 1.08)}

# In the order of the parameter "VoiceOverEmotion": syllables of (seconds, pitch contour, vowels, roughness).
EMOTIONS = {
    "Hurt": [(0.3, [1.6, 1.1], "au", 0.3)],
    "Angry": [(0.6, [1.1, 1.4, 1.0], "aao", 0.7)],
    "Ahhaa": [(0.15, [1.1], "a", 0), (0.4, [1.6, 1.2], "aa", 0)],
    "Happy": [(0.2, [1.2, 1.5], "uo", 0), (0.35, [1.9, 1.6], "uu", 0)],
    "Hey": [(0.35, [1.3, 1.5, 1.1], "eei", 0)],
    "Hi": [(0.35, [1.5, 1.5, 1.2], "aai", 0)],
    "Hmmm": [(0.6, [1.1, 0.95, 1.15], "m", 0)],
    "Laugh": [(0.13, [pitch, pitch * 0.9], "a", 0.15) for pitch in (1.6, 1.5, 1.35, 1.2)],
    "No": [(0.4, [1.2, 1.2, 0.85], "moou", 0)],
    "Sad": [(0.7, [1.25, 1.0, 0.85], "aom", 0)],
    "Thank": [(0.2, [1.4, 1.35], "eam", 0), (0.25, [1.15, 0.95], "iu", 0)],
    "Yes": [(0.3, [1.0, 1.4, 1.1], "iee", 0)],
    "Scream": [(0.8, [2.2, 2.7, 2.5, 1.9], "a", 0.35)],
    "Shout": [(0.4, [1.6, 1.9, 1.5], "ooi", 0.3)],
}


def line(syllables, pitch, throat):
    return np.concatenate([voice(seconds, np.multiply(tune, pitch), vowels, throat, rough) for seconds, tune, vowels, rough in syllables])


def townspeople(out):
    events = {}
    for speaker, (pitch, throat) in SPEAKERS.items():
        layers = events.setdefault(speaker, {"layers": []})["layers"]
        for value, (emotion, syllables) in enumerate(EMOTIONS.items()):
            path = f"Sounds/People/{speaker}{emotion}"
            write(out / path, line(syllables, pitch, throat))
            layers.append({"files": [path], "when": {"VoiceOverEmotion": value}})
    defaults = {"type": "SoundEvent", "groups": ["vca:/MasterVCA", "vca:/SFXVCA", "vca:/MuteForCutScene"], "range": [5, 30], "volume": 0.6}
    (out / "Sound").mkdir(exist_ok=True)
    (out / "Sound/Voice.yaml").write_text(yaml.safe_dump({"defaults": defaults, "bundle": events}, sort_keys=False))


def chatter(pitch, throat, count, rough):
    return series(0.13, [voice(0.13, pitch * random.uniform(0.85, 1.25, 2), random.choice(list("aeiou"), 2), throat, rough) for _ in range(count)])


def make(out):
    townspeople(out)
    write_all(out / "Sounds/Creatures", {
        "Growl": voice(0.9, [75, 88, 70], "ouo", 0.8, 1),
        "Bark": voice(0.24, [260, 340, 170], "uao", 0.9, 0.7),
        "Yelp": voice(0.2, [600, 900, 550], "iau", 1.3, 0.15),
        "Whine": voice(0.9, [720, 640, 500, 330], "iuu", 1.2, 0.1),
        "Howl": reverb(voice(2, [230, 420, 450, 440, 400, 290], "uoouu", 0.9, 0.05), 1.6, 0.4),
        "Roar": reverb(voice(1.0, [80, 125, 115, 70], "oaao", 0.7, 1), 0.6),
        "Grunt": [voice(0.25, [pitch, pitch * 0.7], "ou", 0.75, 0.8) for pitch in (105, 125)],
        "Groan": voice(1.2, [130, 110, 80, 55], "aou", 0.7, 0.7),
        "Chatter": [chatter(290, 1.3, count, 0.5) for count in (3, 5)],
        "Yell": voice(0.35, [300, 430, 330], "iaa", 1.3, 0.6),
        "Ouch": [voice(0.2, [460, 310], vowels, 1.3, 0.5) for vowels in ("ea", "au")],
        "Shriek": voice(0.8, [520, 560, 380, 190], "aaou", 1.3, 0.5),
        "Cackle": reverb(series(0.15, [voice(0.14, [pitch, pitch * 0.85], "ea", 1.2, 0.35) for pitch in (520, 560, 500, 450, 410, 350)]), 1.2, 0.4),
        "Wail": reverb(voice(1.7, [480, 720, 620, 420, 240], "aaaou", 1.2, 0.25), 1.8, 0.5),
        "Chitter": [series(0.045, [knock(random.uniform(1300, 2300), 0.025) for _ in range(count)]) for count in (6, 10)],
        "Hiss": shape(mix(noise(0.5, 2500, 7000), crackle(0.5, 25, 1500, 5000) * 0.5), 0, 1, 0.7, 0.3, 0),
        "Snap": series(0.09, [knock(950, 0.05), mix(knock(700), crackle(0.03, 4, 2000, 7000))]),
        "Squeak": voice(0.16, [1500, 2100, 1600], "i", 2, 0.1),
        "Squeal": voice(0.55, [650, 950, 880, 520], "iie", 1.2, 0.55),
        "Cluck": series(0.17, [voice(seconds, [pitch, pitch * 1.3, pitch], "oao", 1.5, 0.4) for seconds, pitch in ((0.08, 380), (0.08, 390), (0.22, 480))]),
        "Bleat": shape(voice(0.6, [370, 400, 310], "mee", 1.1, 0.2), *[1, 0.45] * 6),
    })
