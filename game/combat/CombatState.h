/*
 * The combat states that a player's figure can be in.
 */
#pragma once

enum class CombatState { IDLE, PREPARE, BATTLE, CROWNEDCONTROL, DIE };
