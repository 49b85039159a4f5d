#pragma once

/// The weapons, then from `Cuirass` on the armour.
enum class Equipable_type {
    Hand,
    Axe,
    Lance,
    Sword,
    Book,
    Bow,
    Dagger,
    Flail,
    Hammer,
    Mace,
    Shield,
    Staff,
    TwoHandAxe,
    Cuirass,
    Cuisses,
    Gauntlets,
    Greaves,
    Helm,
    Veil
};
