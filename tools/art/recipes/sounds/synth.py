"""The building blocks of every sound. A sound is an array of samples; a contour is a number or a list of
numbers spread evenly over the sound's length."""

import wave

import numpy as np

RATE = 32000
PEAK = 0.8
LOUDNESS = 0.14  # of a file's loudest tenth of a second; the sound events set the mix from there

random = np.random.default_rng(7)


def times(seconds):
    return np.arange(round(seconds * RATE)) / RATE


def contour(points, count):
    points = np.atleast_1d(points)
    return np.interp(np.linspace(0, 1, count), np.linspace(0, 1, len(points)), points)


def shape(sound, *points):
    return sound * contour(points, len(sound))


def decay(sound, attack=0.002, falls=6.0):
    """A quick rise, then a fall that ends in silence."""
    along = np.linspace(0, 1, len(sound))
    return sound * np.minimum(np.arange(len(sound)) / (attack * RATE), 1) * np.exp(-falls * along) * (1 - along**4)


def band(sound, low, high):
    """Keeps the frequencies between the two. It works round the ends, so a loop stays one."""
    hertz = np.fft.rfftfreq(len(sound), 1 / RATE) + 1e-3
    return np.fft.irfft(np.fft.rfft(sound) / np.sqrt((1 + (low / hertz) ** 4) * (1 + (hertz / high) ** 6)), len(sound))


def noise(seconds, low, high):
    sound = band(random.standard_normal(round(seconds * RATE)), low, high)
    return sound / (3 * sound.std())


def phases(seconds, pitch):
    return 2 * np.pi * np.cumsum(contour(pitch, round(seconds * RATE))) / RATE


def tone(seconds, pitch, harmonics=(1,)):
    phase = phases(seconds, pitch)
    return sum(gain * np.sin(phase * number) for number, gain in enumerate(harmonics, 1))


def mix(*parts):
    """Each part is a sound, or (start in seconds, sound)."""
    parts = [part if isinstance(part, tuple) else (0, part) for part in parts]
    result = np.zeros(max(round(start * RATE) + len(sound) for start, sound in parts))
    for start, sound in parts:
        result[round(start * RATE) :][: len(sound)] += sound
    return result


def series(gap, sounds):
    return mix(*((index * gap, sound) for index, sound in enumerate(sounds)))


def scatter(seconds, count, make):
    """That many sounds at random moments and strengths."""
    return mix(np.zeros(round(seconds * RATE)), *((random.uniform(0, seconds), make() * random.uniform(0.2, 1)) for _ in range(count)))


def looped(sound, seconds):
    """Folds whatever rings on past that length back onto the start."""
    count = round(seconds * RATE)
    return np.pad(sound, (0, -len(sound) % count)).reshape(-1, count).sum(axis=0)


def reverb(sound, seconds=1.0, wet=0.25):
    room = decay(noise(seconds, 150, 5000), attack=0.02)
    count = len(sound) + len(room)
    size = 1 << count.bit_length()
    echo = np.fft.irfft(np.fft.rfft(sound, size) * np.fft.rfft(room / np.linalg.norm(room), size))[:count]
    return mix(sound, echo * wet)


def hertz(note):
    """Of a MIDI note number."""
    return 440 * 2 ** ((note - 69) / 12)


def ring(seconds, pitch, partials):
    """Something struck: (frequency ratio, strength) pairs, of which the higher die sooner."""
    return sum(decay(tone(seconds, pitch * ratio), falls=4 + ratio) * gain for ratio, gain in partials if pitch * ratio < RATE / 2.2)


def bell(note, seconds=0.8):
    return ring(seconds, hertz(note), [(1, 1), (2, 0.3), (3, 0.12), (4.2, 0.06)])


def metal(pitch, seconds=0.4):
    return ring(seconds, pitch, [(1, 1), (1.51, 0.6), (2.37, 0.5), (3.11, 0.3), (4.43, 0.2)]) / 2


def knock(pitch, seconds=0.09):
    return mix(ring(seconds, pitch, [(1, 1), (2.4, 0.4), (3.9, 0.2)]), burst(0.02, pitch, pitch * 6) * 0.4)


def burst(seconds, low, high, attack=0.002):
    return decay(noise(seconds, low, high), attack)


def thud(pitch, seconds=0.2):
    return decay(tone(seconds, [pitch * 2, pitch, pitch * 0.8, pitch * 0.7], (1, 0.3, 0.1)))


def whoosh(seconds, *pitches):
    """Air that swells and sinks while its colour moves through the pitches."""
    along = np.linspace(0, 1, round(seconds * RATE))
    share = lambda index: np.maximum(0, 1 - np.abs(along * (len(pitches) - 1) - index))
    air = sum(noise(seconds, pitch * 0.7, pitch * 1.5) * share(index) for index, pitch in enumerate(pitches))
    return air * np.sin(np.pi * along**0.8) ** 2


def crackle(seconds, count, low, high):
    return scatter(seconds, count, lambda: burst(random.uniform(0.008, 0.03), low, high, attack=0.0005))


def bubble(low=350, high=900):
    pitch = random.uniform(low, high)
    return decay(tone(0.07, [pitch, pitch * 1.8]), falls=3)


VOWELS = {"a": (750, 1200, 2600), "e": (500, 1850, 2500), "i": (300, 2250, 3000), "o": (480, 850, 2500),
          "u": (320, 750, 2300), "m": (250, 400, 900)}


def voice(seconds, pitch, vowels, throat=1.0, rough=0.0):
    """A call that glides through the vowels. A `throat` below 1 is a larger animal's."""
    count = round(seconds * RATE)
    waver = contour(random.standard_normal(max(3, round(seconds * 40))), count)
    fundamental = contour(pitch, count) * (1 + (0.008 + 0.07 * rough) * waver)
    phase = 2 * np.pi * np.cumsum(fundamental) / RATE
    formants = [contour([VOWELS[vowel][index] * throat for vowel in vowels], count) for index in range(3)]
    sound = np.zeros(count)
    for number in range(1, int(4500 * throat / np.max(pitch)) + 2):
        resonance = sum(gain / (1 + ((fundamental * number - formant) / (110 * throat)) ** 2)
                        for formant, gain in zip(formants, (1, 0.6, 0.25)))
        sound += np.sin(phase * number) * (resonance + 0.03) / number**0.6
    sound = sound / np.abs(sound).max() * (1 + 0.7 * rough * np.sin(phase / 3))
    breath = noise(seconds, 400 * throat, 2500 * throat) * (0.02 + 0.3 * rough)
    return shape(sound + breath, 0, 1, 1, 0.9, 0.8, 0.6, 0.3, 0)


def loudness(sound):
    """The level of the loudest tenth of a second."""
    energy = np.cumsum(np.pad((np.atleast_2d(sound) ** 2).mean(axis=0), RATE // 10))
    return np.sqrt((energy[RATE // 10 :] - energy[: -RATE // 10]).max() / (RATE // 10))


def write(file, sound):
    """Writes one channel, or a list of two, at the common loudness. Unless its name says that it is
    a loop, it starts and ends in silence."""
    channels = np.atleast_2d(sound).copy()
    if not file.name.endswith("Loop"):
        channels[:, :32] *= np.linspace(0, 1, 32)
        channels[:, -256:] *= np.linspace(1, 0, 256)
    channels *= min(LOUDNESS / loudness(channels), PEAK / np.abs(channels).max())
    file.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(f"{file}.wav", "wb") as out:
        out.setparams((len(channels), 2, RATE, 0, "NONE", ""))
        out.writeframes((channels.T * 32767).astype("<i2").tobytes())


def write_all(folder, sounds):
    """A list stands for variants, which are numbered from 1."""
    for name, sound in sounds.items():
        if isinstance(sound, list):
            for number, variant in enumerate(sound, 1):
                write(folder / f"{name}{number}", variant)
        else:
            write(folder / name, sound)
