#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/creatures/companions/NPC_Base.h"

/// A trigger below a companion that lists, on the server, the monsters and gatherables within its reach.
class NPC_AttackRange : public Component, public TriggerListener {
public:
    FIELDS()

    bool CanAttack(Object& object) const { return std::ranges::count(object_in_attack_range, Ref(object)) > 0; }
    int ObjectInAttackRangeCount() const { return int(object_in_attack_range.size()); }

private:
    void OnCreate() override { npc = GetComponentInParents<Tavrin::NPC::NPC_Base>(); }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Ref<Tavrin::NPC::NPC_Base> npc;
    std::vector<Ref<Object>> object_in_attack_range;
};
