/*
 * Names the elements, their buffs and the kinds of elemental stat.
 */
#pragma once

enum class Element { NONE, PHYSICAL, MAGICAL, FIRE, EARTH, WATER, WIND, THUNDER, NATURE, LIGHT, DARK };
enum class ElementalBuff { none, fire_burn, fire_aoe };
enum class ElementStatType { DMG, RES, CHANCE };
