#pragma once

#include <array>

#include "engine/input/InputActionAsset.h"
#include "game/core/Engine.h"

// The actions of each map, by the names that they have in the asset.
// clang-format off
#define PLAYER_ACTIONS(X)                                                                                         \
    X(Movement) X(Look) X(Zoom) X(Crouch) X(Jump) X(Sprint) X(Fire) X(Dodge) X(Skill_1) X(Skill_2) X(Skill_3)     \
    X(Skill_4) X(Skill_5) X(Ultimate) X(WeaponAction) X(Aimming) X(Ride)
#define DESKTOP_ACTIONS(X) X(CMD)
#define MOBILE_ACTIONS(X) X(TouchPress) X(TouchLook)
#define SYSTEM_ACTIONS(X)                                                                                         \
    X(OpenOption) X(DebugCommand) X(OpenHelp) X(SendChat) X(OpenInventory) X(Interaction) X(Escape) X(OpenMap)    \
    X(OpenChat) X(LeftItem) X(RightItem) X(EnableMouse) X(Unstuck) X(SwapWeapon) X(SwapSkill) X(Potion)
#define CAMERA_ACTIONS(X)                                                                                         \
    X(Movement) X(Look) X(Sprint) X(IncreaseSensitivity) X(DecreaseSensitivity) X(EnableMouse) X(Home) X(Next)    \
    X(Back)
// clang-format on
#define ACTION_MEMBER(Name) InputAction& Name = map.Action(#Name);

/// One map of the asset. What derives from it adds a member for each action.
struct MapActions {
    InputActionMap& map;

    InputActionMap& Get() const { return map; }
    void Enable() const { map.Enable(); }
    void Disable() const { map.Disable(); }
    bool enabled() const { return map.IsEnabled(); }
};

/// What the desktop and the mobile map have in common.
struct PlayerActions : MapActions {
    PLAYER_ACTIONS(ACTION_MEMBER)
};

struct DesktopPlayerActions : PlayerActions {
    DESKTOP_ACTIONS(ACTION_MEMBER)
};

struct MobilePlayerActions : PlayerActions {
    MOBILE_ACTIONS(ACTION_MEMBER)
};

struct SystemActions : MapActions {
    SYSTEM_ACTIONS(ACTION_MEMBER)
};

struct CameraActions : MapActions {
    CAMERA_ACTIONS(ACTION_MEMBER)
};

#undef ACTION_MEMBER

/// A private copy of the asset "PlayerInputAction", with its actions by name: `DesktopPlayer.Jump.Disable()`.
/// It starts disabled. Construction throws if the asset lacks one of them.
class PlayerInputAction {
public:
    static constexpr const char* AssetPath = "PlayerInputAction";

    PlayerInputAction();

    InputActionAsset asset;
    DesktopPlayerActions DesktopPlayer{{{asset.Map("DesktopPlayer")}}};
    MobilePlayerActions MobilePlayer{{{asset.Map("MobilePlayer")}}};
    SystemActions System{{asset.Map("System")}};
    CameraActions Camera{{asset.Map("Camera")}};

    void Enable() { asset.Enable(); }
    void Disable() { asset.Disable(); }
    /// The desktop map, then the mobile one: `for (PlayerActions* map : PlayerMaps()) map->Jump.Enable();`.
    std::array<PlayerActions*, 2> PlayerMaps() { return {&DesktopPlayer, &MobilePlayer}; }

    const InputControlScheme& MouseKeyboardScheme() const { return Scheme("MouseKeyboard"); }
    const InputControlScheme& GamepadScheme() const { return Scheme("Gamepad"); }

private:
    const InputControlScheme& Scheme(std::string_view name) const;
};
