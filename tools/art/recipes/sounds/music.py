"""The music: short tunes for harp, flute, strings and drum.

A tune is a line of notes with their lengths in beats ("D5:2", one beat without; "-" rests), over a chord to each bar.
"""

from functools import cache

import numpy as np

from recipes.sounds.synth import RATE, burst, decay, hertz, looped, mix, noise, reverb, ring, thud, times, tone, write

STEPS = {"C": 0, "C#": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "A": 9, "Bb": 10, "B": 11}


def sustained(sound, attack, release):
    along = np.arange(len(sound)) / RATE
    return sound * np.minimum(along / attack, 1) * np.minimum(along[::-1] / release, 1)


@cache
def harp(note, _seconds):
    return ring(2.2, hertz(note), [(1, 1), (2, 0.45), (3, 0.22), (4, 0.1), (5, 0.05)])


@cache
def lute(note, _seconds):
    return ring(0.9, hertz(note), [(number, 1 / number) for number in range(1, 10)])


@cache
def flute(note, seconds):
    along = times(seconds + 0.08)
    pitch = hertz(note) * (1 + 0.005 * np.sin(2 * np.pi * 5 * along) * np.minimum(along / 0.6, 1))
    sound = tone(seconds + 0.08, pitch, (1, 0.22, 0.1, 0.03)) + noise(seconds + 0.08, hertz(note), hertz(note) * 3) * 0.05
    return sustained(sound, 0.06, 0.14)


@cache
def strings(note, seconds):
    players = (tone(seconds + 0.6, hertz(note) * tuning, (1, 0.45, 0.25, 0.12, 0.06)) for tuning in (0.997, 1, 1.0035))
    return sustained(sum(players) / 3, 0.6, 0.8)


@cache
def horn(note, seconds):
    return sustained(tone(seconds, hertz(note), (1, 0.8, 0.55, 0.35, 0.2, 0.1, 0.05)) / 2, 0.05, 0.08)


DRUMS = {"B": thud(62, 0.5), "t": mix(thud(130, 0.18) * 0.45, burst(0.06, 400, 2500) * 0.2), "s": decay(noise(0.12, 5000, 9000)) * 0.25}


class Piece:
    def __init__(self, tempo, beats, chords):
        self.beat, self.bar = 60 / tempo, beats * 60 / tempo
        self.chords = [self._triad(name) for name in chords.split()]
        self.length = self.bar * len(self.chords)
        self.parts = []

    @staticmethod
    def _triad(name):
        root = 43 + (STEPS[name.rstrip("m")] - 7) % 12
        return root, root + (3 if name.endswith("m") else 4), root + 7

    def _add(self, notes, gain, pan):
        self.parts.append((mix(*notes) * gain, pan))
        return self

    def tune(self, instrument, line, gain):
        notes, moment = [], 0
        for word in line.replace("|", " ").split():
            name, _, beats = word.partition(":")
            seconds = float(beats or 1) * self.beat
            if name != "-":
                notes.append((moment, instrument(12 * (int(name[-1]) + 1) + STEPS[name[:-1]], seconds)))
            moment += seconds
        if abs(moment - self.length) > 1e-6:
            raise ValueError(f"the tune lasts {moment / self.bar} bars, not {len(self.chords)}")
        return self._add(notes, gain, 0.2)

    def figure(self, instrument, pattern, gain):
        """Fills each bar with its chord's notes, counted upwards from the root."""
        step = self.bar / len(pattern)
        notes = [(bar * self.bar + index * step, instrument(chord[place % 3] + 12 * (place // 3), step) * (0.75 if index else 1))
                 for bar, chord in enumerate(self.chords) for index, place in enumerate(pattern)]
        return self._add(notes, gain, -0.3)

    def pad(self, gain):
        notes = [(bar * self.bar, strings(note, self.bar)) for bar, (root, third, fifth) in enumerate(self.chords)
                 for note in (root, fifth, third + 12)]
        return self._add(notes, gain, 0)

    def drums(self, pattern, gain):
        beats = pattern * len(self.chords)
        return self._add([(index * self.bar / len(pattern), DRUMS[beat]) for index, beat in enumerate(beats) if beat != "."], gain, 0)

    def write(self, file):
        sides = [reverb(mix(*(sound * (1 + side * pan) for sound, pan in self.parts)), 2.2, 0.45) for side in (-1, 1)]
        write(file, [looped(side, self.length) for side in sides] if file.name.endswith("Loop") else sides)


def menu():
    return Piece(72, 4, "Dm Bb F C Dm Gm Am Dm Bb F Gm Dm Bb C Am Dm").figure(harp, (0, 2, 3, 4, 5, 4, 3, 2), 0.5).pad(0.16).tune(
        flute, """A4:2 D5 E5 | F5:3 D5 | C5:1.5 D5:.5 C5 A4 | G4:4 | A4:2 D5 F5 | G5:2 F5 D5 | E5:2 C5 E5 | D5:3 - |
                  F5:2 D5 F5 | A5:3 F5 | G5:1.5 F5:.5 D5 Bb4 | A4:4 | Bb4 D5 F5:2 | E5 G5 E5 C5 | A4:2 C5 E5 | D5:3 -""", 0.3)


def world():
    chords = "D G D A Bm G A D G D Em Bm G D A A D G Bm A G Em A A"
    return Piece(80, 4, chords).figure(harp, (0, 2, 3, 5, 4, 3, 5, 2), 0.5).pad(0.13).tune(
        flute, """F#5:2 E5 D5 | B4:3 D5 | A4:2 D5 F#5 | E5:4 | F#5:2 B5 A5 | G5:2 D5 B4 | C#5:2 E5:2 | D5:3 - |
                  B4 D5 G5:2 | F#5:3 A5 | G5:1.5 F#5:.5 E5 G5 | F#5:4 | D5:2 B4 D5 | F#5:2 E5 D5 | E5:6 -:2 | -:32""", 0.24)


def town():
    chords = "G C G D G C D G Em C G D Em C D G " * 2
    tune = """G4 B4 D5 | E5:2 G5 | D5:1.5 C5:.5 B4 | A4:3 | G4 B4 D5 | E5 G5 E5 | D5 C5 A4 | G4:3 |
              B4 E5 F#5 | G5:2 E5 | D5 B4 D5 | F#5:2 D5 | G5:1.5 F#5:.5 E5 | C5 E5 G5 | F#5 D5 A4 | G4:2 - """
    piece = Piece(132, 3, chords).figure(lute, (0, 3, 5, 2, 4, 3), 0.4).pad(0.08).drums("B.s.ts", 0.4)
    return piece.tune(flute, tune + "-:48", 0.3).tune(harp, "-:48 " + tune, 0.7)


def boss():
    """Two layers of one length: the second is brought in as the boss weakens."""
    chords = "Dm Dm Bb A Dm Dm Gm A Bb C Dm Dm Gm Bb A A"
    ground = Piece(126, 4, chords).figure(lute, (0, 0, 3, 0, 0, 2, 0, 3), 0.6).pad(0.25).drums("B..tB.t.", 0.9)
    fury = Piece(126, 4, chords).figure(harp, (6, 5, 4, 5) * 4, 0.15).drums("B.tstsB.Bstst.tt", 0.6).tune(
        horn, """D4:3 E4 | F4:2 A4:2 | Bb4:3 F4 | E4:4 | D4:1.5 F4:.5 A4:2 | D5:3 C5 | Bb4:2 G4:2 | A4:4 |
                 D5:2 Bb4:2 | C5:2 E5:2 | F5:3 E5 | D5:4 | D5:2 Bb4 G4 | F4:2 Bb4:2 | A4:2 E4:2 | C#5:3 -""", 0.6)
    return ground, fury


def story(chords, line):
    return Piece(66, 4, chords).figure(harp, (0, 2, 3, 4, 5, 6, 5, 4), 0.45).pad(0.25).drums("B...", 0.5).tune(flute, line, 0.3)


def make(out):
    ground, fury = boss()
    pieces = {
        "MenuLoop": menu(), "WorldLoop": world(), "TownLoop": town(), "BossLoop": ground, "BossFuryLoop": fury,
        "Intro": story("F Dm Gm Bb A D", "A4:2 C5 F5 | D5:3 A4 | Bb4:2 G4:2 | F4 Bb4 D5 F5 | E5:2 C#5 E5 | F#5:4"),
        "Omen": story("Dm Eb Gm A", "A4:3 D5 | Eb5:2 Bb4:2 | D5:2 Bb4 G4 | A4:4"),
        "Triumph": story("D G A D", "A4 D5 F#5:2 | G5:2 B5:2 | A5:2 E5 C#5 | D5:4"),
    }
    for name, piece in pieces.items():
        piece.write(out / "Music" / name)
