/*
 * The kinds of weapon, with `None` for no weapon.
 */
#pragma once

enum class WeaponType { None, Axe, Book, Bow, Dagger, Flail, Hammer, Lance, Mace, TwoHandAxe, Shield, Staff, Sword };
