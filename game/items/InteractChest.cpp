/*
 * Offers a chest to the local player while they stand in its trigger, and asks the server to open
 * it when they accept. Entering and staying both run through `OnTriggerStay`, which makes or
 * withdraws the offer by the player's state. `isInteractedPanelOpened` records whether this
 * chest's offer is out, so that it is made and taken back once. The tutorial's chest replaces only
 * the condition and what opening does.
 */
#include "game/items/InteractChest.h"

#include "engine/content/Registry.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/items/CharacterChest.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(InteractChest);
REGISTER_COMPONENT(TutorialChest);

void InteractChest::SetChestAnimation(bool active) {
    chestAnimator->SetBool("interact", active);
}

bool InteractChest::IsReadyLocalPlayer(const Collider& other) {
    return IsLocalPlayer(other) && LocalPlayer()->CharacterChest->IsReady();
}

// The fallen are offered nothing; risen where they fell, they are offered the chest again as though they had walked up.
void InteractChest::OnTriggerStay(Collider& other) {
    if (!IsReadyLocalPlayer(other))
        return;
    if (LocalPlayer()->PlayerCombat()->IsDie) {
        if (isInteractedPanelOpened)
            TryDestroyInterActedbutton();
    } else if (!isInteractedPanelOpened && CanBeOpened()) {
        // `CanBeOpened` is asked only while no offer stands; if it turns false later, this method
        // does not withdraw the offer.
        OfferOpening();
    }
}

void InteractChest::OnTriggerExit(Collider& other) {
    if (IsLocalPlayer(other))
        TryDestroyInterActedbutton();
}

void InteractChest::OfferOpening() {
    isInteractedPanelOpened = true;
    CharacterChest& chests = *LocalPlayer()->CharacterChest;
    chests.SetInteractChest(true, GetObject().Name());
    chests.ShowOpenButton([chest = Ref(this)] {
        chest->SetChestAnimation(true);
        chest->Open();
    });
}

void InteractChest::TryDestroyInterActedbutton() {
    SetChestAnimation(false);
    // Clears the flag as it reads it. Leaving after a fall, or walking past without an offer,
    // therefore ends here and does not remove a button or a chest name that this chest did not
    // set.
    if (!std::exchange(isInteractedPanelOpened, false))
        return;
    CharacterChest& chests = *LocalPlayer()->CharacterChest;
    chests.RemoveOpenButton();
    chests.SetInteractChest(false, GetObject().Name());
}

void InteractChest::Open() {
    LocalPlayer()->RPC->CMDGlobalChestOpen(GetObject().Name());
}

bool TutorialChest::CanBeOpened() const {
    const int step = LocalPlayer()->CharacterChest->TutorialStep();
    return step == CharacterChest::OpenChestStep || step == CharacterChest::TakeSwordStep;
}

void TutorialChest::Open() {
    LocalPlayer()->CharacterChest->CheckProgressQuestWhenOpen(TutorialChestId);
}
