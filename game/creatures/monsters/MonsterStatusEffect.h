#pragma once

/// The kinds of crowd control. A member's name also picks the particles shown for it.
enum class MonsterStatusEffect {
    HitStun,
    Stun,
    Paralyzed,
    Burning,
    Knockback,
    Knockup,
    Freezing,
    Slowing,
    Rooting,
    Poison,
    Blinding,
    Curse
};
