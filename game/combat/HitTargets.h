#pragma once

#include "game/combat/Element.h"
#include "game/core/Engine.h"

namespace engine {
class Collider;
}

/// The monsters that one kind of damage has touched, as the attacker's client reports them.
struct HitTargets {
    Element element = Element::NONE;
    List<Text> target_ids;
    FIELDS(element, target_ids)

    static HitTargets Of(Element element, const std::vector<Ref<Collider>>& colliders);
};

/// The server's verdict on one target, for the attacker's damage numbers.
struct DamagedStruct {
    Text targetId;
    /// Before the monster's defence; 0 for a miss.
    float damage = 0;
    bool IsCrit = false;
    bool IsMiss = false;
    Color color;
    FIELDS(targetId, damage, IsCrit, IsMiss, color)
};

/// The id in the name of a monster's object, which is its second piece between underscores; empty if there is none.
std::string MonsterIdOf(std::string_view objectName);
