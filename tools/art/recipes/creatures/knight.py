"""The knight who fights at a player's side."""

from dataclasses import replace

from kit import palette as p
from kit.mesh import prism
from recipes.creatures.humanoid import Build
from recipes.figures import armour, fighting, movement, townsfolk, weapons
from recipes.figures.human import SHOULDER_X, STAND, right


def shield():
    outline = [(-0.2, 0.26), (0, 0.3), (0.2, 0.26), (0.2, -0.05), (0, -0.36), (-0.2, -0.05)]
    field = prism(outline, 0.04).scale(0.86, 0.86, 1).paint(p.BLUE)
    charge = prism([(0, 0.17), (0.08, 0), (0, -0.19), (-0.08, 0)], 0.055)
    board = field + (prism(outline, 0.025) + charge).paint(p.GOLD)
    return board.turn(z=-90).turn(y=-90).move(-SHOULDER_X - 0.09, 0.95, 0).bind("Forearm_L")


def action(clip, *events):
    return clip.raising(*events, (clip.length - 0.15, "FinishAction"))


def make(out):
    build = Build(1.0, 1.0, 1.0, walk=movement.WALK_SPEED, run=movement.RUN_SPEED)
    livery = replace(armour.STYLES["R"], shell=p.STEEL, cloth=p.BLUE)
    arms = [shield(), townsfolk.in_hand(weapons.sword(weapons.QUALITIES["G"]))]
    mesh = townsfolk.person("Male", 2, None, 4, 1, arms, livery, hair="#c9a15a")

    style = replace(fighting.SWORD, pace=1.3)
    at_ease = STAND | right(0.1, -0.46, 0.12, (28, 12, 0))
    first, (first_lands,) = style.attack("Attack", [fighting.FOREHAND])
    second, (second_lands,) = style.attack("Attack2", [fighting.CHOP])
    clips = [
        *build.common(at_ease, style.carry),
        movement.idle("Battle_Idle", style.guard, 1.4, 1.6),
        action(first, (0.05, "StartCombo"), (first_lands, "Attack")),
        action(second, (0.05, "EndCombo"), (second_lands, "Attack")),
        action(fighting.rally("Skill1", style.guard), (0.55, "Taunt")),
        action(movement.hit("Dodge", style.block)),
        action(movement.gather_item()),
    ]
    build.write(out, "Knight", mesh, clips)
