/*
 * Tracks which fighters are inside a monster's attack sphere and turns that into Attack or Chase
 * events. Init_Monster_Attack_Raduis finds the monster, sizes the sphere and subscribes to its
 * events. From then on CheckForTarget weighs state and distance on each of those events and on a
 * timer, while the trigger callbacks raise an event directly when the live target crosses the
 * edge.
 */
#include "game/creatures/behaviour/Monster_Attack_Radius.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "game/creatures/CreatureLayers.h"
#include "game/creatures/companions/NPC_Base.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(Monster_Attack_Radius);

void Monster_Attack_Radius::Init_Monster_Attack_Raduis() {
    monster_Base = GetComponentInParents<Monster_Base>();
    GetComponent<SphereCollider>()->SetRadius(monster_Base->AtkRange());
    monster_Base->OnChangeTarget.Add(this, [this](Monster_Base&) { CheckForTarget(); });
    monster_Base->OnDamage.Add(this, &Monster_Attack_Radius::CheckForTarget);
}

void Monster_Attack_Radius::OnEnable() {
    CallEvery("CheckForTarget", 0, 1, [this] { CheckForTarget(); });
}

void Monster_Attack_Radius::CheckForTarget() {
    // The timer may run before the monster is known or while it has no target, and then nothing is
    // raised.
    if (!monster_Base || !monster_Base->target_GO)
        return;
    const Monster_State state = monster_Base->state;
    // In other states this stays silent, so the timer does not break into them.
    if (state == Monster_State::Idle || state == Monster_State::Chasing)
        (CanAttack() ? Attack : Chase).Raise();
}

bool Monster_Attack_Radius::CanAttack() const {
    const Ref<Object>& target = monster_Base->target_GO;
    // A body can touch the sphere while its position is outside. With a range of 2 and a target at
    // 2.3, it is listed but this gives false.
    return target && std::ranges::count(player_in_attack_range, target) &&
           Distance(Position(), target->Position()) <= monster_Base->base_data->atk_range;
}

bool Monster_Attack_Radius::IsLiveTarget(const Object& object) const {
    return monster_Base->target_GO == &object && monster_Base->state != Monster_State::Dead;
}

void Monster_Attack_Radius::OnTriggerEnter(Collider& other) {
    if (other.Layer() != PlayerLayer)
        return;
    const Ref<Object> object = other.GetObject();
    const bool fighter = other.GetComponent<PlayerComponents>() || other.GetComponent<Tavrin::NPC::NPC_Base>();
    if (fighter && !std::ranges::count(player_in_attack_range, object))
        player_in_attack_range.push_back(object);
    // Unlike CheckForTarget, this asks neither for the distance nor for Idle or Chasing.
    if (IsLiveTarget(*object))
        Attack.Raise();
}

void Monster_Attack_Radius::OnTriggerExit(Collider& other) {
    std::erase(player_in_attack_range, Ref(other.GetObject()));
    if (IsLiveTarget(other.GetObject()))
        Chase.Raise();
}
