#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

class Monster_Base;
class PlayerComponents;

/// The sphere in which a monster notices players, on the server. While it holds some and the monster has no
/// target, it looks about once a second and offers the nearest one in plain view.
class Monster_Sight : public Component, public TriggerListener {
public:
    /// The widest angle from the monster's facing at which it sees.
    float scan_angle = 180;
    /// It sees half this far above and below itself.
    float scan_height = 3;
    float scan_delay = 1;
    float distance_weight = 1;
    FIELDS(scan_angle, scan_height, scan_delay, distance_weight)

    void Init_Monster_Sight();
    const std::vector<Ref<PlayerComponents>>& NearbyTargets() const { return nearby_targets; }

    void StartScanning();
    void StopScanning();
    bool IsInSight(const Object& object) const;
    /// Higher for a nearer player.
    float CalculateScore(const PlayerComponents& player) const;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Scan();
    void ClearInvalidMemory();
    void OutOfTarget();
    void OnTargetDead();

    Ref<Object> eye_ref_point;
    Ref<Monster_Base> monster_base;
    float scan_distance = 15;
    std::vector<Ref<PlayerComponents>> nearby_targets;
};
