/*
 * Lists the kinds of buff, None being the zero value.
 */
#pragma once

enum class Buff { None, Bonfire, BuffSkill, PET, PATK, PDEF, CRIT_RATE, CRIT_DMG, ATK_SPD, MOV_SPD, EVA };
