#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

class Monster_Base;

/// The sphere of a monster's reach, on the server. It says whether to attack or to chase when the target crosses
/// its edge or changes, when the monster is hit, and once a second.
class Monster_Attack_Radius : public Component, public TriggerListener {
public:
    FIELDS()

    Event<> Attack, Chase;

    void Init_Monster_Attack_Raduis();
    int PlayerInAttackRangeCount() const { return int(player_in_attack_range.size()); }
    /// Whether the target's own position is in range, and not just a part of its body.
    bool CanAttack() const;
    void CheckForTarget();

private:
    void OnEnable() override;
    void OnDisable() override { CancelAllCalls(); }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool IsLiveTarget(const Object& object) const;

    Ref<Monster_Base> monster_Base;
    std::vector<Ref<Object>> player_in_attack_range;
};
