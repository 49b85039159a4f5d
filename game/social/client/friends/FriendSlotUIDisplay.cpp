/*
 * Fills one row of the friends window and decides which of its buttons show. Rows are reused, so
 * ResetSlot has to clear the earlier entry's buttons before the other methods set up a new one.
 */
#include "game/social/client/friends/FriendSlotUIDisplay.h"

#include "engine/content/Registry.h"
#include "game/social/client/friends/FriendManager.h"

REGISTER_COMPONENT(FriendSlotUIDisplay);

void FriendSlotUIDisplay::SetDisplay(const FriendCharacterDetail& entry) {
    // Decided by looking the name up among the online users, not by the entry's own isOnline.
    const bool online = FriendManager::Instance()->IsThisUserOnline(entry.name);
    player_Name_Text->text = entry.name;
    player_Level_Text->text = entry.level;
    description_Text->text = entry.description;
    status_Text->text = online ? "Online" : "Offline";
    status_IMG->color = online ? Color::Green : Color::Gray;
}

void FriendSlotUIDisplay::ResetSlot() {
    for (const Ref<Button>& button : {profile_BTN, delete_BTN, chat_BTN, Add_BTN, Accept_BTN, Invite_BTN, reject_BTN}) {
        button->Clicked.Clear();
        button->SetActive(false);
    }
}

void FriendSlotUIDisplay::SetWithState(EFriendState state) {
    Add_BTN->SetActive(false);
    delete_BTN->SetActive(state == EFriendState::Friend);
    // Chat is only ever hidden here and Accept only ever shown, so both depend on what was set
    // before. After SetSlotOnSearch, Sent leaves Add, delete and Accept all hidden.
    if (state != EFriendState::Friend)
        chat_BTN->SetActive(false);
    if (state == EFriendState::Request)
        Accept_BTN->SetActive(true);
}

void FriendSlotUIDisplay::SetSlotOnSearch() {
    SetActive(true);
    Add_BTN->SetActive(true);
    Accept_BTN->SetActive(false);
    delete_BTN->SetActive(false);
}
