"""Creatures on the player's skeleton, in their own proportions."""

from dataclasses import dataclass
from functools import cached_property

from kit.mesh import join
from kit.motion import added, cycle, smooth, wave
from recipes.creatures.creature import write_creature
from recipes.figures import fighting, movement, weapons
from recipes.figures.human import HUMAN, STAND, hands, trunk
from recipes.figures.shapes import dyed


@dataclass(frozen=True)
class Build:
    """Sizes relative to a person's, and speeds in metres a second."""

    wide: float
    tall: float
    head: float
    walk: float
    run: float

    @cached_property
    def rig(self):
        return HUMAN.scaled(self.wide, self.tall)

    def assemble(self, body, head, slots, weapon=None):
        """From parts built at a person's size. The head and the weapon keep their shapes."""
        head = join(head).move(*-HUMAN.head_of("Head")).scale(self.head).move(*self.rig.head_of("Head")).bind("Head")
        parts = [join(body).scale(self.wide, self.tall, self.wide), head]
        if weapon:
            parts.append(weapons.held(weapon).move(*self.rig.head_of("WeaponHolder_R")).bind("Hand_R"))
        return dyed(parts, slots)

    def common(self, stance, carry=None, hunch=0):
        """Everything but attacks. `carry` is how the hands are held on the move."""

        def posture(pose):
            return added(pose, Spine=(hunch * 0.4, 0, 0), Chest=(hunch * 0.6, 0, 0), Head=(-hunch, 0, 0))

        def watching(t):
            glance = smooth(t * 6 - 1) - 2 * smooth(t * 6 - 2.8) + smooth(t * 6 - 4.8)
            return added(movement.breathing(stance, t * 3, 1.6), Head=(0, 24 * glance, 0))

        carry = carry or {}
        yield cycle("Idle", 6.0, watching)
        walk = movement.walk("Walk").changed(lambda pose: posture(pose | carry))
        yield walk.slowed(movement.WALK_SPEED * self.tall / self.walk)
        yield fighting.armed_run("Run", carry).changed(posture).slowed(movement.RUN_SPEED * self.tall / self.run)
        yield movement.hit("Hit", stance)
        yield cycle(
            "Stun",
            1.4,
            lambda t: STAND
            | trunk(24 + 6 * wave(t, 0.25), 0, 0.1, tilt=12 * wave(t), look=35)
            | hands(0.08, -0.49, 0.05),
        )
        yield movement.death("Die", stance)

    def write(self, out, name, mesh, clips, *voice):
        write_creature(out, name, [mesh], self.rig, clips, *voice)
