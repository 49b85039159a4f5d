/*
 * Keeps the list behind `CanAttack` up to date as colliders enter and leave the companion's
 * trigger.
 */
#include "game/creatures/companions/NPC_AttackRange.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/quests/InteractObject.h"

REGISTER_COMPONENT(NPC_AttackRange);

void NPC_AttackRange::OnTriggerEnter(Collider& other) {
    // The `CanAttack` test keeps an object with several colliders from being listed twice.
    if (App().IsServer() && !CanAttack(other.GetObject()) &&
        (other.GetComponent<Monster_Base>() || other.GetComponent<InteractObject>()))
        object_in_attack_range.emplace_back(other.GetObject());
}

void NPC_AttackRange::OnTriggerExit(Collider& other) {
    // Losing the target from reach ends the fighting state, though the target itself is kept.
    if (npc->TargetMonster && &npc->TargetMonster->GetObject() == &other.GetObject())
        npc->State = NPCState::Idle;
    std::erase(object_in_attack_range, Ref(other.GetObject()));
}
