"""What all creatures share: where they are written, and the events of their common clips."""

from dataclasses import dataclass

from kit.gltf import write_glb
from kit.mesh import join

# The numbers by which ShowSkillIndicator knows the skills.
SKILL_NUMBERS = {
    name: number
    for number, name in enumerate(
        "CrabSmash CrabSpin CrabSpray SpiderWeb SpiderVenomBite WerewolfEarthSpike WerewolfHowl WerewolfPounce "
        "ForestWitchLaser ForestWitchPhase ForestWitchSoulReap WitchQueenOrb WitchQueenGrasp WitchQueenWrath "
        "OrcSlam OrcTackle".split(),
        1,
    )
}


@dataclass(frozen=True)
class Voice:
    """The operations of a creature's sound component; None where it has none."""

    idle: str = "IdleSound"
    attack: str = "AtkSound"
    dead: str = "DeadSound"
    steps: str = "FootSteps"

    def added_to(self, clip):
        if clip.name in ("Walk", "Run"):
            cues = [(clip.length * phase, self.steps) for phase in (0.03, 0.53)]
        elif clip.name == "Attack":
            cues = [(min(event[0] for event in clip.events) - 0.15, self.attack)]
        else:
            cues = [(0.1, {"Idle": self.idle, "Die": self.dead}.get(clip.name))]
        return clip.raising(*[cue for cue in cues if cue[1]])


SILENT = Voice(None, None, None, None)


def striking(clip, moment):
    return clip.raising((moment, "CheckAttackHit", 1.0), (clip.length - 0.15, "ResetAttacking"))


def shooting(clip, moment):
    return clip.raising((moment, "Shoot"), (clip.length - 0.15, "ResetAttacking"))


def skill(clip, name, *events):
    """A clip "Skill<n>" that warns at once, does its work by `events` and then ends the skill."""
    warning = (0.1, "ShowSkillIndicator", SKILL_NUMBERS[name])
    return clip.raising(warning, (0.15, clip.name + "Sound"), *events, (clip.length - 0.15, "FinishSkill"))


def write_creature(out, name, parts, rig, clips, voice=SILENT):
    baked = [rig.bake(voice.added_to(clip)) for clip in clips]
    write_glb(out / f"Creatures/{name}.glb", {name: join(parts)}, skeleton=rig, clips=baked)
