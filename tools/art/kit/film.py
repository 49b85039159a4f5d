"""Short films: slow pans over still pictures, with captions, fading into one another. The pictures cross-fade, but a
caption fades out before the next one fades in, so that two are never seen over each other.

    write_film(out / "Video/Dawn.mp4", [Shot(picture, "The sun rose."), Shot(other, "Dawn", title=True)])
"""

import subprocess
import textwrap
from dataclasses import dataclass

from PIL import Image, ImageDraw, ImageFilter, ImageFont

from kit.packages import title_font

SIZE = WIDTH, HEIGHT = 1280, 720
FRAME_RATE = 24
FADE_FRAMES = 16


@dataclass(frozen=True)
class Shot:
    """`start` and `end` are (x, y, zoom): x and y run from 0 to 1 across the room that the zoom leaves."""

    picture: Image.Image  # 16 by 9.
    caption: str = ""
    seconds: float = 4.5
    start: tuple = (0.2, 0.5, 1.05)
    end: tuple = (0.8, 0.5, 1.18)
    title: bool = False  # Sets the caption large, in the middle.

    def frames(self, last=False):
        """The caption comes in while the picture fades in from the one before, and goes before the next one's does,
        unless this is the last shot, which fades to black with its caption."""
        lettering, count = self._lettering(), round(self.seconds * FRAME_RATE)
        area = lettering.getbbox() or (0, 0, 1, 1)
        lettering = lettering.crop(area)
        half = FADE_FRAMES // 2
        for i in range(count):
            x, y, zoom = (a + (b - a) * i / count for a, b in zip(self.start, self.end))
            width, height = (side / zoom for side in self.picture.size)
            left, top = x * (self.picture.width - width), y * (self.picture.height - height)
            frame = self.picture.resize(SIZE, Image.Resampling.BILINEAR, (left, top, left + width, top + height))
            shown = min(1, max(0, (i - half + 1) / half), 1 if last else (count - i - 1) / half)
            if shown > 0:
                frame.paste(lettering, area, lettering.getchannel("A").point(lambda alpha: round(alpha * shown)))
            yield frame

    def _lettering(self):
        size, y, color = (130, HEIGHT * 0.42, "#f0c86a") if self.title else (34, HEIGHT * 0.86, "#f7edd6")
        style = {"font": ImageFont.truetype(str(title_font()), size), "anchor": "mm", "align": "center"}
        text, layer = textwrap.fill(self.caption, 44), Image.new("RGBA", SIZE)
        ImageDraw.Draw(layer).multiline_text((WIDTH / 2, y), text, "black", stroke_width=5, **style)
        layer = layer.filter(ImageFilter.GaussianBlur(7))
        ImageDraw.Draw(layer).multiline_text((WIDTH / 2, y), text, color, **style)
        return layer


def write_film(path, shots):
    """Saves the shots as a silent film that comes out of black and goes back into it."""
    write_frames(path, film_frames(shots), SIZE, FRAME_RATE)


def write_frames(path, frames, size, frame_rate):
    path.parent.mkdir(parents=True, exist_ok=True)
    command = f"ffmpeg -v error -y -f rawvideo -pix_fmt rgb24 -s {size[0]}x{size[1]} -r {frame_rate} -i -"
    command += " -c:v libx264 -preset superfast -crf 25 -pix_fmt yuv420p -threads 2 -bitexact"
    with subprocess.Popen([*command.split(), path], stdin=subprocess.PIPE) as encoder:
        for frame in frames:
            encoder.stdin.write(frame.tobytes())
    if encoder.returncode:
        raise RuntimeError(f"ffmpeg could not write {path}")


def film_frames(shots):
    black = last = Image.new("RGB", SIZE)
    for number, shot in enumerate(shots, 1):
        previous = last
        for i, last in enumerate(shot.frames(last=number == len(shots))):
            yield Image.blend(previous, last, i / FADE_FRAMES) if i < FADE_FRAMES else last
    for i in range(FADE_FRAMES):
        yield Image.blend(last, black, (i + 1) / FADE_FRAMES)
