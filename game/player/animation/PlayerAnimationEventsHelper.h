/*
 * Passes the events of animation clips on to code. A clip's event reaches a handler, and the
 * handler raises the matching event for whoever has subscribed, so clips and listeners need not
 * know each other. Nothing is kept here besides the subscriptions.
 */
#pragma once

#include "game/core/Engine.h"

/// Turns the events of the player's clips into events for code. Only the owner's parts listen.
class PlayerAnimationEventsHelper : public Component {
public:
    // These carry the text that the handler was given, unchanged.
    Event<const std::string&> OnAttackHit, OnCastItem, OnCastVFX;
    Event<> OnDie, OnSkillHit, OnResetSkill;
    Event<> OnClimbToTop, OnCrouchToStand, OnDisableCharacterController, OnEnableCharacterController;
    Event<> OnAutoSetAnimSpeed, OnResetMovement;

    void OnPlayerAttackHit(const std::string& text) { OnAttackHit.Raise(text); }
    void OnPlayerCastItem(const std::string& text) { OnCastItem.Raise(text); }
    void OnPlayerCastVFX(const std::string& text) { OnCastVFX.Raise(text); }
    void OnPlayerDie() { OnDie.Raise(); }
    void OnPlayerClimpToTop() { OnClimbToTop.Raise(); }
    void OnPlayerCrouchToStand() { OnCrouchToStand.Raise(); }
    void OnPlayerDisableCharacterController() { OnDisableCharacterController.Raise(); }
    void OnPlayerEnableCharacterController() { OnEnableCharacterController.Raise(); }
    void OnPlayerAutoSetAnimSpeed() { OnAutoSetAnimSpeed.Raise(); }
    void OnPlayerSkillHit() { OnSkillHit.Raise(); }
    void OnPlayerResetSkill() { OnResetSkill.Raise(); }
    void OnPlayerResetMovement() { OnResetMovement.Raise(); }
    // Does nothing, yet is listed below like the others, so that an event of this name finds a
    // handler.
    void OnAnimatorDebug() {}

    // Names every handler above, the empty one included; a new handler has to be added here too.
    OPERATIONS(OnPlayerAttackHit, OnPlayerCastItem, OnPlayerCastVFX, OnPlayerDie, OnPlayerClimpToTop,
               OnPlayerCrouchToStand, OnPlayerDisableCharacterController, OnPlayerEnableCharacterController,
               OnPlayerAutoSetAnimSpeed, OnPlayerSkillHit, OnPlayerResetSkill, OnPlayerResetMovement, OnAnimatorDebug)
};
