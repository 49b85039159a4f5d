"""A preview of each skill: the avatar performing its clip, with a trail behind the weapon."""

import tempfile
from pathlib import Path

import numpy as np
import yaml
from PIL import Image, ImageChops, ImageDraw, ImageFilter

from kit.film import write_frames
from kit.gltf import write_glb
from kit.mesh import join
from kit.raster import render
from kit.shared import shared
from kit.space import rotation
from preview import Model, skinned
from recipes.figures import avatar, body, fighting, weapons
from recipes.figures.human import HUMAN, colors
from recipes.world.vistas import vista

INPUTS = ["content/SkillScriptableObject/*.yaml"]
PARTS = 3
SKILLS = Path(__file__).resolve().parents[4] / "content/SkillScriptableObject"

SIZE = WIDTH, HEIGHT = 528, 320
FRAME_RATE = 20
PAUSE_FRAMES = 10
YAW, PITCH, CENTER, SPAN = 55, 10, np.array([0, 1.55, 0.3]), 4.6
SIDE = 400  # Of the square that the figure is drawn in.
CORNER = (WIDTH - SIDE) // 2, (HEIGHT - SIDE) // 2
TRAIL_SECONDS = 0.14
TRAIL_MARGIN = 40  # Pixels round the trail that its glow reaches.

WEAPONS = {"Sword": weapons.sword, "Axe": weapons.axe, "Lance": weapons.lance}
GLOWS = {"FIRE": (255, 120, 30), "WATER": (60, 170, 255), "THUNDER": (255, 225, 60), "EARTH": (215, 150, 80)}
PLAIN_GLOW, BUFF_GLOW = (170, 205, 255), (255, 205, 90)


def skills():
    for file in sorted(SKILLS.glob("*.yaml")):
        document = yaml.safe_load(file.read_text())
        yield from document.get("bundle", {"": document}).values()


def performer():
    return shared(__name__, "Performer", written_performer)


def written_performer():
    """The model is written and read back, which gives its bones as matrices."""
    meshes = avatar.library()
    names = ["Chr_Face_Male_00", "Chr_Eyebrow_Male_00", "Chr_Ear_Ear_00", "Chr_Hair_01"]
    names += [f"Chr_{part}_Male_00" for part in body.parts("Male")]
    clips = [HUMAN.bake(clip) for clip in fighting.skill_clips()]
    with tempfile.TemporaryDirectory() as folder:
        file = Path(folder) / "Performer.glb"
        write_glb(file, {name: meshes[name] for name in names}, colors(), HUMAN, clips)
        return Model(file)


def on_screen(point):
    x, y, _ = rotation(PITCH, 180 + YAW).T @ (point[:3] * (-1, 1, 1) - CENTER)
    return CORNER[0] + SIDE * (0.5 + x / SPAN), CORNER[1] + SIDE * (0.5 - y / SPAN)


def stage():
    picture = vista("Glade").convert("RGB").resize(SIZE, Image.Resampling.LANCZOS).filter(ImageFilter.GaussianBlur(3))
    x, y = on_screen(np.zeros(3))
    ImageDraw.Draw(picture, "RGBA").ellipse((x - 60, y - 11, x + 60, y + 13), (0, 0, 0, 90))
    return picture.point(lambda level: level * 0.6)


def trail(model, clip, time, hand, length, glow):
    """The band that the outer half of the weapon has just swept, and the box of the frame that it lights."""
    moments = np.linspace(max(time - TRAIL_SECONDS, 0), time, 6)
    grips = [model.bones(clip, moment)[hand] for moment in moments]
    edges = np.array([[on_screen(grip @ (0, 0, length * reach, 1)) for reach in (0.55, 1.05)] for grip in grips])
    low, high = np.floor(edges.min((0, 1))) - TRAIL_MARGIN, np.ceil(edges.max((0, 1))) + TRAIL_MARGIN
    box = (*np.maximum(low, 0).astype(int), *np.minimum(high, SIZE).astype(int))
    if box[0] >= box[2] or box[1] >= box[3]:
        return Image.new("RGB", (1, 1)), (0, 0, 1, 1)
    light = Image.new("RGB", (box[2] - box[0], box[3] - box[1]))
    edges -= box[:2]
    corners = [[tuple(edge) for edge in pair] for pair in edges.tolist()]
    for age, (older, newer) in enumerate(zip(corners, corners[1:]), 1):
        ImageDraw.Draw(light).polygon(older + newer[::-1], tuple(level * age // len(edges) for level in glow))
    return ImageChops.add(light.filter(ImageFilter.GaussianBlur(1)), light.filter(ImageFilter.GaussianBlur(9))), box


def frames(model, skill, background):
    hand = [node["name"] for node in model.json["nodes"]].index("WeaponHolder_R")
    weapon = weapons.held(WEAPONS[skill["requireWeaponType"]](weapons.QUALITIES["G"]))
    figure = join(map(model.mesh, model.named("meshes", ".*")))
    figure += weapon.scale(-1, 1, 1).move(*model.rest()[hand, :3, 3]).bind(str(hand))
    (clip,) = model.named("animations", skill["skillAnimName"])
    hits = skill.get("skillDamageModifier")
    glow = GLOWS.get(hits[-1].get("element"), PLAIN_GLOW) if hits else BUFF_GLOW

    for time in np.arange(0, model.length(clip), 1 / FRAME_RATE):
        posed = skinned(figure, model.bones(clip, time) @ np.linalg.inv(model.rest()))
        drawn = render(posed.scale(-1, 1, 1), SIDE, YAW, PITCH, CENTER, SPAN)
        light, box = trail(model, clip, time, hand, weapon.bounds[1][2], glow)
        frame = background.copy()
        frame.paste(ImageChops.screen(background.crop(box), light), box)
        frame.paste(drawn, CORNER, drawn)
        yield frame
    yield from [frame] * PAUSE_FRAMES


def make(out, part):
    model, background = performer(), stage()
    for skill in list(skills())[part::PARTS]:
        write_frames(out / f"Video_Skill/{skill['skillName']}.mp4", frames(model, skill, background), SIZE, FRAME_RATE)
