#pragma once

#include "game/player/PlayerElements.h"
#include "game/player/client/input/PlayerInputAction.h"

/// Passes the owner's input to its state machines and camera, and lets other parts block groups of it.
/// A switch is not counted: the last one holds, whoever made it.
class PlayerInputManager : public PlayerElements {
public:
    /// It exists as soon as the component does.
    std::unique_ptr<::PlayerInputAction> PlayerInputAction;

    /// All four maps.
    void SetInputEnable() { PlayerInputAction->Enable(); }
    void SetInputDisable() { PlayerInputAction->Disable(); }
    /// The two player maps.
    void SetPlayerInputEnable() { SwitchPlayerMaps(true); }
    void SetPlayerInputDisable() { SwitchPlayerMaps(false); }
    /// Crouch, dodge, jump, movement and sprint.
    void SetMovementInputEnable() { SwitchMovement(true); }
    void SetMovementInputDisable() { SwitchMovement(false); }
    /// The attack, the four skills and the weapon action.
    void SetCombatEnable() { SwitchCombat(true); }
    void SetCombatDisable() { SwitchCombat(false); }
    void ActiveJumpInput(bool IsActive);

private:
    void OnCreate() override;

    void SwitchPlayerMaps(bool on);
    void SwitchMovement(bool on);
    void SwitchCombat(bool on);

    void BindCombat();
    void BindCamera();
    void BindMovement();
    void BindUtility();

    /// Whether the interact key has a button on the display to press.
    bool InteractKeyHasAButton() const;
    void OnEnableMouse();
    void OnCMD();
};
