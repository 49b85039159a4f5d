// The client's side of working a node. Picking is over as soon as the server has answered; cutting and mining
// wait for the weapon to be put away, and then run a bar that moving or acting cancels.

#include "engine/animation/Animator.h"
#include "engine/base/NumberFormat.h"
#include "engine/netcode/NetworkAnimator.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/ItemScriptable.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/player/client/movement/QuickTurn.h"
#include "game/quests/InteractObject.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/sound/PlayerInteractSound.h"

// The button is registered under the name of the node's object, the same key by which leaving the
// trigger removes it and `IsOffered` looks it up. An item id that the database does not know
// offers nothing.
void PlayerInteractedManagers::HandleInteractableItem(Ref<InteractObject> inter) {
    const auto item = TavrinsDataBase::Instance()->GetItemDatabyitemID(inter->ItemID());
    if (!item)
        return;
    const Ref<UIInteractButton> button = CreatedInteractedButton(inter->type, item->itemName);
    if (inter->type == InteractType::Pick)
        button->button->Clicked.Add(this, [=, this] { AddPickAction(button, inter); });
    if (inter->type == InteractType::Cutting || inter->type == InteractType::Mining)
        button->button->Clicked.Add(this, [=, this] { AddGatherAction(button, inter); });
    RegisInteractChoiceForNPC(inter->GetObject().Name(), {button}, Ref(&inter->GetObject()));
}

void PlayerInteractedManagers::AddPickAction(Ref<UIInteractButton> button, Ref<InteractObject> inter) {
    AskForGatheringTime(inter, [=, this] {
        if (!IsOffered(inter))
            return;
        // This goes first because it sets `_currentinteractObject` and `currentKey`, which
        // `OnGetheringComplete` reads. A pick runs no bar, so both happen in the same call.
        HandleGatherDefaultAction(button, inter);
        OnGetheringComplete();
    });
}

void PlayerInteractedManagers::AddGatherAction(Ref<UIInteractButton> button, Ref<InteractObject> inter) {
    AskForGatheringTime(inter, [=, this] {
        // `ProcessGethering` cancels as soon as it sees this flag, so one left over from walking
        // up would end the work on its first frame.
        Player->MovementStateMachine->isMoving = false;
        StartGethering(button, inter);
    });
}

// Only one action is kept, so a second request before the answer replaces the first. It is stored
// before the request goes out, so that the answer finds it.
void PlayerInteractedManagers::AskForGatheringTime(Ref<InteractObject> inter, std::function<void()> action) {
    if (!inter || Player->TavrinStateMachine->onSkill ||
        Player->MovementStateMachine->movementStateIndex != PlayerMovementState::GROUNDED)
        return;
    _gatherAction = std::move(action);
    inter->RequestGatheringTime(Player);
}

void PlayerInteractedManagers::NoticeTargetProcessGather(float time) {
    // Taking the action out makes it run once at most, and an answer that finds none waiting is
    // ignored.
    const auto action = std::exchange(_gatherAction, nullptr);
    if (!action)
        return;
    // The old work has to end before the new action starts, since both use the same current node,
    // key, time and bar.
    if (gathering.IsRunning())
        OnCancelGathering();
    _gatherTime = time;
    action();
}

// Each wait on the way to the work leaves time to walk off, or for somebody else to take the node.
bool PlayerInteractedManagers::IsOffered(Ref<InteractObject> inter) const {
    // Being in the registry stands for being within reach, because `OnTriggerExit` takes the key
    // out.
    return inter && !inter->IsInValid && _interactedObjects.contains(inter->GetObject().Name());
}

void PlayerInteractedManagers::StartGethering(Ref<UIInteractButton> button, Ref<InteractObject> inter) {
    if (Player->TavrinStateMachine->combatState != CombatState::IDLE)
        Player->TavrinStateMachine->SwitchCombatState(CombatState::IDLE);
    // The callback may come after this component or the node has gone, so it holds a `Ref` to each
    // and asks again before it starts.
    Player->PlayerOutfit()->StartWaitHangWeapon([self = Ref(this), button, inter] {
        if (!self || !self->IsOffered(inter))
            return;
        self->HandleGatherDefaultAction(button, inter);
        self->DisplayProgressionContents(self->_currentGatheringitemData->itemName);
        // Keeping the routine here is what lets `IsRunning` and `Stop` act on it later.
        self->gathering = self->ProcessGethering(self->_gatherTime);
    });
}

void PlayerInteractedManagers::HandleGatherDefaultAction(Ref<UIInteractButton> button, Ref<InteractObject> inter) {
    HandlePlayerAnimation(*inter);
    _currentinteractObject = inter;
    currentKey = inter->GetObject().Name();
    _currentGatheringitemData = TavrinsDataBase::Instance()->GetItemDatabyitemID(inter->ItemID());
    // The button is only hidden and stays registered, so that `OnCancelGathering` can bring it
    // back by its key.
    button->PlayInteractedAnimation([button] { button->SetActive(false); });
}

void PlayerInteractedManagers::HandlePlayerAnimation(const InteractObject& inter) {
    constexpr float Fade = 0.1f;
    constexpr int ArmsLayer = 2;
    // Stays set until `EndGathering` clears it, whichever way the work ends.
    Player->Animator->SetBool("IsInteract", true);
    if (inter.type == InteractType::Pick)
        Player->NetworkAnimator->CrossFadeInFixedTime("Gather_Item", Fade, ArmsLayer);
    else if (inter.type == InteractType::Mining)
        Player->NetworkAnimator->CrossFadeInFixedTime("Mining_Start", Fade, 0);
    else
        Player->NetworkAnimator->CrossFadeInFixedTime("Cutting_Start", Fade, 0);
    TurnTowards(inter.Position());
}

// Takes one step of the turn a frame until `Step` returns false.
Routine PlayerInteractedManagers::TurnTowards(Vec3 point) {
    Object& body = Player->GetObject();
    for (QuickTurn turn(body, point); turn.Step(body);)
        co_await NextFrame();
}

void PlayerInteractedManagers::DisplayProgressionContents(const std::string& itemName) {
    HudView().interacted_progression_bar->fill = 1;
    HudView().interacted_progression_text->text = "Gathering " + itemName;
    HudView().interacted_progression_contents->SetActive(true);
}

// Counts down to a fixed end time, so uneven frames do not stretch the work. With 4 seconds in all
// and 1 left, the bar's fill is 0.25.
Routine PlayerInteractedManagers::ProcessGethering(float getheringTime) {
    const double end = Time().now + getheringTime;
    while (true) {
        co_await NextFrame();
        // The order of the checks decides the outcome: a node that is gone gives nothing even when
        // the time is up, while work whose time is up counts even if the player moves in that same
        // frame.
        if (!IsOffered(_currentinteractObject))
            co_return ForceCancelGathering();
        const auto remaining = static_cast<float>(end - Time().now);
        // A time of zero also ends here, before the division below.
        if (remaining <= 0)
            co_return OnGetheringComplete();
        if (Player->MovementStateMachine->isMoving || Player->TavrinStateMachine->IsOnAction())
            co_return OnCancelGathering();

        HudView().interacted_progression_bar->fill = remaining / getheringTime;
        HudView().interacted_progression_text->text =
            fmt::format("Gathering {} {}", _currentGatheringitemData->itemName, FormatFixed(remaining, 1));
    }
}

// `EndGathering` comes last because it clears `_currentinteractObject`, which the item and the
// sound still need.
void PlayerInteractedManagers::OnGetheringComplete() {
    _currentinteractObject->GiveItem(Player);
    PlayGetherSound();
    RemoveObjectFromList(currentKey);
    EndGathering();
}

void PlayerInteractedManagers::PlayGetherSound() {
    if (!PlayerInteractSound)
        return;
    if (_currentinteractObject->type == InteractType::Pick)
        PlayerInteractSound->Interact_Harvest();
    else if (_currentinteractObject->type == InteractType::Cutting)
        PlayerInteractSound->Interact_CuttingComplate();
    else if (_currentinteractObject->type == InteractType::Mining)
        PlayerInteractSound->Interact_Mining_complete();
}

// The node is still there to be worked, so its buttons are restored for another try.
void PlayerInteractedManagers::OnCancelGathering() {
    EnableInteractChoice(currentKey);
    HandlePlayerOnCancelGathering();
}

// For a node that is no longer on offer, or when the whole list is being emptied: its buttons are
// removed, not restored.
void PlayerInteractedManagers::ForceCancelGathering() {
    RemoveObjectFromList(currentKey);
    HandlePlayerOnCancelGathering();
}

void PlayerInteractedManagers::HandlePlayerOnCancelGathering() {
    Player->PlayerOutfit()->PlaySwitchWeapon(SwapAnimationOperation::HangPickAxe);
    EndGathering();
}

// Every ending comes through here, after a pick as well, when no bar has been shown. It can be
// called from within `ProcessGethering` itself, so `Stop` is the last step.
void PlayerInteractedManagers::EndGathering() {
    HudView().interacted_progression_contents->SetActive(false);
    Player->Animator->SetBool("IsInteract", false);
    _currentinteractObject = nullptr;
    gathering.Stop();
}
