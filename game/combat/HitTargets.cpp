/*
 * Turns the colliders that a blow touched into the monster ids to report for it.
 */
#include "game/combat/HitTargets.h"

#include "engine/base/Strings.h"
#include "engine/physics/Collider.h"

HitTargets HitTargets::Of(Element element, const std::vector<Ref<Collider>>& colliders) {
    HitTargets hit{element, List<Text>::Empty()};
    for (const Ref<Collider>& collider : colliders)
        if (std::string id = MonsterIdOf(collider->GetObject().Name()); !id.empty())
            hit.target_ids.emplace_back(std::move(id));
    return hit;
}

std::string MonsterIdOf(std::string_view objectName) {
    // "Monster_m12_3" gives "m12"; a name without an underscore gives an empty id, which Of skips.
    const std::vector<std::string> pieces = Split(objectName, '_');
    return pieces.size() > 1 ? pieces[1] : "";
}
