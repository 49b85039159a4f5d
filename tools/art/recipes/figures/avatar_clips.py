"""Every clip of the player."""

from kit.gltf import write_glb
from recipes.figures import fighting, movement
from recipes.figures.human import HUMAN


def make(out):
    clips = [HUMAN.bake(clip) for clip in (*movement.clips(), *fighting.clips())]
    write_glb(out / "Characters/AvatarClips.glb", {}, skeleton=HUMAN, clips=clips)
