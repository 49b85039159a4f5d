#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

namespace engine {
class Animator;
}

/// Turns a townsperson's head towards the local player who stands near and in front, and lets it speak in a bubble.
class NPC_IKManager : public Component, public TriggerListener {
public:
    bool _ikActive = true;
    /// The point looked at, and an object that is kept facing it.
    Ref<Object> _objTarget, _objPivot;
    FIELDS(_ikActive, _objTarget, _objPivot)
    OPERATIONS(StartImprecation)

    float LookWeight() const { return _lookWeight; }
    void ActivateLookingPlayer() { Watch(true); }
    void DeactivateLookingPlayer() { Watch(false); }

    void RandomDialog(const std::vector<std::string>& dialogues);
    void StartImprecation() {}

private:
    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Watch(bool watching);
    Routine ChangeLookWeight(float target, float duration);

    Ref<Animator> _animator;
    Ref<Object> _playerCharacter;
    float _lookWeight = 0;
    bool _activePlayerLooking = false;
    Routine fade;
};
