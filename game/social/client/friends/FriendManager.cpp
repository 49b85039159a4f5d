/*
 * Runs the friends window: it opens the window, switches its two tabs, and sends friend requests,
 * answers and removals to the backend. Opening takes two steps: RequestOnlineUser asks the server
 * who is online, and OnCompleteRequestOnlineUser shows the panel and enters a tab. Row presses
 * lead to a backend call whose callback updates the lists shared with the tab objects, then the
 * rows and the count. OnStart has to run first, since it sets the view and creates the tabs that
 * the rest relies on.
 */
#include "game/social/client/friends/FriendManager.h"

#include "engine/content/Registry.h"
#include "game/account/AccountScriptable.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/backend/APIController.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/social/client/ChatWidgets.h"
#include "game/social/client/friends/FriendSlotUIDisplay.h"
#include "game/social/client/friends/UI_Friend_PopUp.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(FriendManager);
REGISTER_COMPONENT(UI_Friend_PopUp);

std::string FriendManager::Token() {
    return ClientAccount()->accountScriptable->token;
}

std::string FriendManager::CharacterId() {
    return ClientAccount()->characterScriptable->character_id;
}

void FriendManager::OnStart() {
    // Set before anything else here, because BindProfile and the bindings below reach their
    // widgets through it.
    view = UI_Manager::Instance()->Friend_PopUp;
    // Only these two states have a tab object. Asking ChangeFriendState for Sent would make its
    // lookup with at() throw.
    friendStateDictionary[EFriendState::Friend] = std::make_unique<FriendState>(*this);
    friendStateDictionary[EFriendState::Request] = std::make_unique<FriendPendingState>(*this);

    view->search_Input->Changed.Add(this, &FriendManager::OnSearchFriendValueChange);
    view->search_Input->FocusChanged.Add(this, SetInputFieldActive);
    view->friendList_BTN->Clicked.Add(this, [this] { ChangeFriendState(EFriendState::Friend); });
    view->friendRequest_BTN->Clicked.Add(this, [this] { ChangeFriendState(EFriendState::Request); });
    view->LeaveButton->Clicked.Add(this, &FriendManager::Close);
    view->search_BTN->Clicked.Add(this, [this] {
        if (activeTab)
            activeTab->SearchFriend();
    });
    BindProfile();
    view->friendRequestNotice_IMG->SetActive(!FriendRequestList.empty());
}

void FriendManager::RequestOnlineUser() {
    OnllineUser = nullptr;
    LocalPlayer()->RPC->CmdRequestOnlineUsers();
}

void FriendManager::OnCompleteRequestOnlineUser() {
    UI_Manager::Instance()->OnActivePanel(true, TavrinsDataBase::Instance()->Friend_BG);
    ShowLists(true);
    ChangeFriendState(defaultState);
}

// The panel is switched on in both cases, since the own card sits in it too. Only the parts that
// belong to the lists follow the argument.
void FriendManager::ShowLists(bool shown) const {
    view->friend_Panel->SetActive(true);
    view->left_Content->SetActive(shown);
    view->punder_Content->SetActive(shown);
    view->search_Input->SetActive(shown);
}

void FriendManager::Close() {
    view->friend_Panel->SetActive(false);
    UI_Manager::Instance()->OnActivePanel(false);
    // With the own card open, isOwn is cleared and the tab is left alone, as the lists were not on
    // show. Otherwise the tab is exited but stays in activeTab, so code that runs later must also
    // check whether the panel is active.
    if (!std::exchange(isOwn, false) && activeTab)
        activeTab->ExitState();
}

bool FriendManager::IsThisUserOnline(const std::string& username) const {
    return std::find(OnllineUser.begin(), OnllineUser.end(), username) != OnllineUser.end();
}

void FriendManager::ChangeFriendState(EFriendState state) {
    // Entering the current tab again skips ExitState and only runs EnterState, which Befriend uses
    // to refresh the friends. ExitState can run twice for one tab: closing on Request exits it,
    // and reopening on Friend exits it again.
    if (std::exchange(CurrentState, state) != state && activeTab)
        activeTab->ExitState();
    activeTab = friendStateDictionary.at(state).get();
    activeTab->EnterState();
}

void FriendManager::ShowCount(std::size_t count) const {
    view->total_Friend_Text->text = fmt::format("{0}/100", count);
}

void FriendManager::OnSearchFriendValueChange(const std::string& value) {
    // Typing starts no search, the search button does that. Only emptying the field acts, by
    // bringing the full list back.
    if (!value.empty() || !activeTab)
        return;
    activeTab->ResetSearchFriend();
    activeTab->ShowFriendDisplayCollection();
}

namespace {

/// Longer than the pause within a double click.
constexpr double SettleSeconds = 0.35;

}  // namespace

bool FriendManager::Settle() {
    // A refused press does not lengthen the wait. A press at 10.0 passes and blocks until 10.35,
    // so one at 10.2 is refused and one at 10.4 passes.
    if (Time().now < settledAt)
        return false;
    settledAt = Time().now + SettleSeconds;
    return true;
}

void FriendManager::OnClickAdd(const FriendPtr& entry) {
    // The callback holds its own share of the entry, which keeps it alive until the reply even if
    // the search result has been replaced.
    APIController::SendFriendRequest(*this, Token(), {CharacterId(), entry->UID},
                                     [this, entry](const std::optional<JSONStatusMessage>& reply) {
                                         if (!reply)
                                             return;
                                         LogInfo("{}", reply->message);
                                         if (reply->status != "success")
                                             return;
                                         if (reply->message == AcceptedReply)
                                             return Befriend(entry);
                                         SentFriendList.TryAdd(entry->name, entry);
                                         entry->state = "Sent";
                                         // By now its slot may be back in the pool, or show someone else.
                                         if (CurrentSearchFriend == entry)
                                             entry->displayUI->SetWithState(EFriendState::Sent);
                                         ShowCount(FriendList.size());
                                     });
}

void FriendManager::Respond(const FriendPtr& entry, const char* answer) {
    // Compared as a string_view, because == on two char pointers would compare addresses and not
    // text.
    const bool accepting = std::string_view(answer) == "accept";
    APIController::SendFriendResponded(*this, Token(), {CharacterId(), entry->UID, answer},
                                       [this, entry, accepting](const std::optional<JSONStatusMessage>& reply) {
                                           if (accepting && reply && reply->status == "success")
                                               return Befriend(entry);
                                           // Counted from the reply, which may come long after the
                                           // press. If Settle blocked until 5.35 and the reply
                                           // arrives at 6.0, the rows now wait until 6.35.
                                           settledAt = Time().now + SettleSeconds;
                                           // Addressed to the Request tab by key, as the player
                                           // may have changed tabs while the reply was on its way.
                                           friendStateDictionary.at(EFriendState::Request)->Dismiss(entry->name);
                                           ShowCount(FriendList.size());
                                       });
}

void FriendManager::Befriend(const FriendPtr& entry) {
    settledAt = Time().now + SettleSeconds;
    // Assigning by name replaces an entry already there, so the same friend is not counted twice.
    FriendList[entry->name] = entry;
    ShowCount(FriendList.size());
    // Needed on the OnClickAdd path too: someone found by search may also have a request waiting
    // in the other tab.
    friendStateDictionary.at(EFriendState::Request)->Dismiss(entry->name);
    if (!activeTab || !view->friend_Panel->IsActive())
        return;
    // The search that found them has done its work, and a row of it left beside the lists would show them twice.
    if (CurrentState == EFriendState::Friend)
        ChangeFriendState(EFriendState::Friend);
    else
        activeTab->ClearSearch();
}

void FriendManager::OnClickRemove(const FriendPtr& entry) {
    // Row and list entry go before the backend has answered; the reply only renews the count. A
    // tab must have been entered, which holds for a press on one of its rows.
    activeTab->Dismiss(entry->name);
    FriendList.erase(entry->name);
    APIController::SendFriendRemove(*this, Token(), {CharacterId(), entry->UID},
                                    [this](const std::optional<JSONStatusMessage>& reply) {
                                        if (!reply)
                                            return;
                                        LogInfo("{}", reply->message);
                                        ShowCount(FriendList.size());
                                    });
}
