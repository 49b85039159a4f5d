/*
 * Creates the owner's private input asset and routes its actions to the movement machine, the
 * combat machine and the camera. OnCreate makes the asset, binds the handlers group by group and
 * enables the maps last. Most handlers come from the To overloads, which look their target up
 * through PlayerComponents at each event; those for combat and the camera also drop input until
 * the character data has loaded. The Switch methods later turn whole maps or groups of actions on
 * and off, alike for desktop and mobile.
 */
#include "game/player/client/input/PlayerInputManager.h"

#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/devtools/client/DeveloperContoller.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/input/Platform.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/ui/client/CursorManager.h"

namespace {

using Combat = PlayerTavrinStateMachine;
using Movement = PlayerMovementStateMachine;
using Handler = std::function<void(const InputContext&)>;

// For targets that must hear the release as well as the press.
void BindAllPhases(InputAction& action, const Handler& handler) {
    action.Started.Add(handler);
    action.Performed.Add(handler);
    action.Cancelled.Add(handler);
}

// The machine is looked up when the event comes, not when the handler is bound, so it need not
// exist yet in OnCreate.
Handler To(Ref<PlayerComponents> player, void (Movement::*input)(const InputContext&)) {
    return [=](const InputContext& context) { (*player->MovementStateMachine.*input)(context); };
}

/// For parts that cannot act before the character has arrived.
Handler OnceLoaded(Ref<PlayerComponents> player, Handler handler) {
    // The test runs at each event: earlier input is dropped, not queued, and the handler starts
    // working after loading without being bound again.
    return [=](const InputContext& context) {
        if (player->CharacterData->IsLoaded())
            handler(context);
    };
}

Handler To(Ref<PlayerComponents> player, void (Combat::*input)(const InputContext&)) {
    return OnceLoaded(player, [=](const InputContext& context) { (*player->TavrinStateMachine.*input)(context); });
}

Handler To(Ref<PlayerComponents> player, void (PlayerCamera::*input)()) {
    return OnceLoaded(player, [=](const InputContext&) { (*player->PlayerCamera.*input)(); });
}

Handler ToSkill(Ref<PlayerComponents> player, int index) {
    return OnceLoaded(player,
                      [=](const InputContext& context) { player->TavrinStateMachine->SkillInput(index, context); });
}

}  // namespace

void PlayerInputManager::OnCreate() {
    PlayerInputAction = std::make_unique<::PlayerInputAction>();
    BindCombat();
    BindCamera();
    BindMovement();
    BindUtility();
    // The asset starts disabled and is enabled only now, so no action fires while its handlers are
    // half bound.
    PlayerInputAction->Enable();
}

void PlayerInputManager::BindCombat() {
    ::PlayerInputAction& input = *PlayerInputAction;
    for (PlayerActions* map : input.PlayerMaps()) {
        map->Aimming.Started.Add(To(Player(), &Combat::AimmingTrigger));
        // Skill_1 passes 0 and Skill_4 passes 3; the count starts again for the second map.
        int index = 0;
        for (InputAction* skill : {&map->Skill_1, &map->Skill_2, &map->Skill_3, &map->Skill_4})
            BindAllPhases(*skill, ToSkill(Player(), index++));
    }
    // Fire and the weapon action have different handlers on desktop and mobile, so they stay
    // outside the loop over both maps.
    BindAllPhases(input.DesktopPlayer.Fire, To(Player(), &Combat::FireInput));
    BindAllPhases(input.MobilePlayer.Fire, To(Player(), &Combat::MobileFireInput));
    BindAllPhases(input.DesktopPlayer.WeaponAction, To(Player(), &Combat::WeaponActionInput));
    BindAllPhases(input.MobilePlayer.WeaponAction, To(Player(), &Combat::MobileWeaponActionInput));
}

void PlayerInputManager::BindCamera() {
    ::PlayerInputAction& input = *PlayerInputAction;
    // Bound to the start alone, so one press makes one call.
    input.Camera.IncreaseSensitivity.Started.Add(To(Player(), &PlayerCamera::GetIncreaseSensitivity));
    input.Camera.DecreaseSensitivity.Started.Add(To(Player(), &PlayerCamera::GetDecreaseSensitivity));
    BindAllPhases(input.DesktopPlayer.Look, To(Player(), &Movement::LookInput));
    BindAllPhases(input.MobilePlayer.Look, To(Player(), &Movement::MobileLookInput));
    BindAllPhases(input.MobilePlayer.TouchLook, To(Player(), &Movement::MobileLookDeltaInput));
}

void PlayerInputManager::BindMovement() {
    for (PlayerActions* map : PlayerInputAction->PlayerMaps()) {
        BindAllPhases(map->Movement, To(Player(), &Movement::MoveInput));
        BindAllPhases(map->Dodge, To(Player(), &Movement::DodgeInput));
        // Jump and sprint hear a single phase each, so their handlers are not told of the release.
        map->Jump.Performed.Add(To(Player(), &Movement::JumpInput));
        map->Sprint.Started.Add(To(Player(), &Movement::SprintInput));
    }
    // The desktop's ride key is the interact key too, and a press does one thing: it gets a rider down from the horse;
    // on foot it presses the button that the display marks with it, and only where nothing is offered does it get on
    // the horse. The horse's own button on the display always gets on or off.
    const Handler ride = To(Player(), &Movement::SwitchRidingInput);
    PlayerInputAction->DesktopPlayer.Ride.Started.Add([this, ride](const InputContext& context) {
        // When this test fails, the press is left to InteractInput, which BindUtility binds to
        // System.Interaction.
        if (Player()->MovementStateMachine->InTheSaddle() || !InteractKeyHasAButton())
            ride(context);
    });
    PlayerInputAction->MobilePlayer.Ride.Started.Add(ride);
}

bool PlayerInputManager::InteractKeyHasAButton() const {
    // With the interaction action disabled a shown button does not count, and the ride key gets
    // the player on the horse.
    return PlayerInputAction->System.Interaction.IsEnabled() && Player()->TavrinStateMachine->InteractButton;
}

void PlayerInputManager::BindUtility() {
    ::PlayerInputAction& input = *PlayerInputAction;
    input.System.Interaction.Started.Add(To(Player(), &Combat::InteractInput));
    // A press reports two phases and a release one, so the cursor flips once, at the release.
    BindAllPhases(input.System.EnableMouse, [this](const InputContext&) { OnEnableMouse(); });
    input.DesktopPlayer.CMD.Started.Add([this](const InputContext&) { OnCMD(); });
}

void PlayerInputManager::OnEnableMouse() {
    // Without a cursor manager, or in a phone build, the key does nothing.
    if (const auto cursor = CursorManager::Instance(); cursor && !IsMobilePlatform)
        cursor->ToggleFreedByKey();
}

void PlayerInputManager::OnCMD() {
    if (const auto console = DeveloperContoller::Instance())
        console->isShowCMD = !console->isShowCMD;
}

// The System and Camera maps keep their state, so interaction and the mouse key are not affected.
void PlayerInputManager::SwitchPlayerMaps(bool on) {
    for (PlayerActions* map : PlayerInputAction->PlayerMaps())
        on ? map->Enable() : map->Disable();
}

// Both maps are switched whatever the platform, so callers need not know which one is in use.
void PlayerInputManager::SwitchMovement(bool on) {
    for (PlayerActions* map : PlayerInputAction->PlayerMaps())
        for (InputAction* action : {&map->Crouch, &map->Dodge, &map->Jump, &map->Movement, &map->Sprint})
            action->SetEnabled(on);
}

// Aimming, Skill_5 and Ultimate are not in this group and keep their state.
void PlayerInputManager::SwitchCombat(bool on) {
    for (PlayerActions* map : PlayerInputAction->PlayerMaps())
        for (InputAction* action :
             {&map->Fire, &map->Skill_1, &map->Skill_2, &map->Skill_3, &map->Skill_4, &map->WeaponAction})
            action->SetEnabled(on);
}

// Jump is in the movement group too, so a later SwitchMovement(true) also lifts a block made here.
void PlayerInputManager::ActiveJumpInput(bool IsActive) {
    for (PlayerActions* map : PlayerInputAction->PlayerMaps())
        map->Jump.SetEnabled(IsActive);
}
