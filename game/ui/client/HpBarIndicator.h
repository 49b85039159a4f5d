#pragma once

#include <limits>

#include "game/core/Singleton.h"

class Monster_Base;

/// The bar of the boss that the local player fights. It also drives the boss music by the boss's health.
class HpBarIndicator : public Singleton<HpBarIndicator> {
public:
    /// Seconds that the bar stays after it was last set.
    float displayTime = 30;

    Ref<Monster_Base> Target() const { return target; }
    /// Starts or prolongs the bar; an empty reference, or a dead player, ends it.
    void SetTarget(Ref<Monster_Base> value);
    void ResetTarget();

private:
    static constexpr float NoFight = std::numeric_limits<float>::lowest();

    void Update() override;
    void ShowBar(bool value);
    void FollowHealth();
    void EndBossBGM();
    Routine EndFightLater();

    Ref<Monster_Base> target;
    /// Tells a target that has gone from none at all.
    bool shown = false;
    /// The highest phase sent in this fight.
    float curr_phase = NoFight;
    Routine endRoutine;
};
