#pragma once

// What the monsters with skills of their own have in common.

#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "game/creatures/monsters/MonsterRegistration.h"
#include "game/player/PlayerComponents.h"

/// Plays an effect for those who can see it.
inline void ShowEffect(Ref<ParticleSystem> effect) {
    if (!App().IsServer())
        effect->Play();
}

inline void ToggleEffect(Ref<ParticleSystem> effect, bool on) {
    if (on)
        ShowEffect(effect);
    else
        effect->Stop();
}

/// Plays the warning that belongs to a skill, if it has one.
inline void ShowWarning(MonsterSkillName skill,
                        std::initializer_list<std::pair<MonsterSkillName, Ref<ParticleSystem>>> warnings) {
    for (const auto& [name, warning] : warnings)
        if (name == skill)
            ShowEffect(warning);
}

/// A trigger below a monster that is switched on while it charges, and hits each player that it runs into.
class ChargeCollider : public Component, public TriggerListener {
public:
    explicit ChargeCollider(int skillIndex) : skill_index(skillIndex) {}

    int skill_index;
    FIELDS(skill_index)

protected:
    void OnCreate() override { monster = GetComponentInParents<Monster_Base>(); }

    void OnTriggerEnter(Collider& other) override {
        if (App().IsServer() && other.GetComponent<PlayerComponents>())
            monster->HitWithSkill(other.GetObject(), monster->GetSkill(skill_index));
    }

    Ref<Monster_Base> monster;
};
