/*
 * Turns the local player's steps into and out of trigger volumes into quest progress, tutorial
 * pop-ups and offers to examine something. The base class filters the collider calls, so the
 * derived classes hear of the local player alone. A hint uses the same single offer in the
 * dialogue as the talking characters, so it waits while that is taken and hands it on when it
 * withdraws.
 */
#include "game/quests/client/interaction/InteractTriggers.h"

#include "engine/content/Registry.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueData.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"

REGISTER_COMPONENT(InteractArea);
REGISTER_COMPONENT(InteractPopup);
REGISTER_COMPONENT(InteractHint);

void LocalPlayerTrigger::OnTriggerEnter(Collider& other) {
    if (IsLocalPlayer(other))
        OnPlayerEnter();
}

void LocalPlayerTrigger::OnTriggerExit(Collider& other) {
    if (IsLocalPlayer(other))
        OnPlayerExit();
}

void InteractArea::OnPlayerEnter() {
    if (is_InteractAreaMonster)
        return;
    const Ref<PlayerComponents> player = LocalPlayer();
    player->RPC->CmdInvestigationProgress(nullptr, GetObject().Name());
    player->CharacterQuest->AreaEntered(GetObject().Name());
}

void InteractPopup::OnPlayerEnter() {
    QuestManager::Instance()->DisplayPopupByID(popUpID);
}

bool InteractHint::StillNeeded() const {
    // A hint without `objectiveDefine` is always needed, and the quest book is not asked.
    return !interactObject->objectiveDefine || LocalPlayer()->CharacterQuest->InteractHintCheck(GetObject().Name());
}

void InteractHint::OnPlayerEnter() {
    const Ref<DialogueManager> dialogue = DialogueManager::Instance();
    if (dialogue->Is_Interact() || !StillNeeded())
        return;
    // This runs at the click, not on entering, so the player is looked up afresh and the hint may
    // have gone by then; the shared pointer keeps the lines alive.
    const auto examine = [dialogue, object = interactObject, hint = Ref(this)] {
        // The lines are the player's own, about what is before them, which the view shows beside them.
        if (const Ref<PlayerComponents> player = LocalPlayer(); player && hint) {
            player->Face(hint->Position());
            player->PlayerCamera->ShowExamined(hint->GetObject());
        }
        dialogue->InteractObject(*object);
    };
    dialogue->InstanceInteractButton(EnterDialogueType::hint, *this, examine);
}

void InteractHint::OnPlayerExit() {
    // False means that the offer is not this hint's, and it is left alone.
    if (!DialogueManager::Instance()->WithdrawOffer(*this))
        return;
    // A character already in reach sends no new enter call, so the talk has to be offered again
    // here.
    if (const auto sensor = PlayerInteractedManagers::Local())
        sensor->OfferTalkInReach();
}

void InteractHint::ReconsiderOffer() {
    const Ref<DialogueManager> dialogue = DialogueManager::Instance();
    // `StillNeeded` below uses the local player without a check of its own.
    if (!dialogue || !LocalPlayer())
        return;
    const Ref<InteractHint> hint = dialogue->Offerer().As<InteractHint>();
    if (!hint || hint->StillNeeded() || !dialogue->WithdrawOffer(*hint))
        return;
    if (const auto sensor = PlayerInteractedManagers::Local())
        sensor->OfferTalkInReach();
}
