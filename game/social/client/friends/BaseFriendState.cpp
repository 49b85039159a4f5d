/*
 * Drives a tab of the friends window: entering it requests a list and shows each record in a
 * pooled slot, and leaving it returns the slots. Derived classes supply the tab's button, the
 * request and the row buttons. FriendState also refills the manager's FriendList, which, with
 * SentFriendList, decides the buttons a search result gets. Replies come back through callbacks,
 * so the visit counter and the searched name tell current replies from stale ones.
 */
#include "game/social/client/friends/BaseFriendState.h"

#include "game/backend/APIController.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/social/client/friends/FriendManager.h"
#include "game/social/client/friends/FriendSlotUIDisplay.h"
#include "game/social/client/friends/UI_Friend_PopUp.h"

namespace {

FriendPtr EntryOf(const JSONFriendData& record) {
    return std::make_shared<FriendCharacterDetail>(
        FriendCharacterDetail{.UID = record._id, .name = record.name, .level = std::to_string(record.current_level)});
}

// Accepts an empty reference, as when ResetSearchFriend has no result on show.
void ReturnSlot(const Ref<FriendSlotUIDisplay>& slot) {
    if (!slot)
        return;
    slot->ResetSlot();
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::friend_, slot->GetObject());
}

}  // namespace

UI_Friend_PopUp& BaseFriendState::UI() const {
    return Manager->View();
}

void BaseFriendState::EnterState() {
    TabButton().GetComponent<Image>()->picture = UI().ActiveButton;
    // Pressing the open tab again reloads it; a search result kept beside the new list would show a name that
    // the list now holds twice.
    ClearSearch();
    ClearFriendCollection();
    // Each request remembers its visit number. If the tab is entered twice, the requests carry 1
    // and 2; a late reply to the first finds visit at 2 and is ignored.
    Request([this, asked = ++visit](const std::optional<JSONFriendListData>& reply) {
        if (reply && asked == visit)
            ShowList(reply->data);
    });
}

void BaseFriendState::ExitState() {
    // Makes any list request still under way stale, so its reply cannot take slots for a closed
    // tab.
    ++visit;
    ClearSearch();
    TabButton().GetComponent<Image>()->picture = UI().InactiveButton;
    ClearFriendCollection();
}

Ref<FriendSlotUIDisplay> BaseFriendState::TakeSlot(FriendCharacterDetail& entry) const {
    entry.displayUI = ObjectPoolManager::Instance()->GetSpecificUIObject<FriendSlotUIDisplay>(
        PoolKeys::friend_, UI().friend_Content, true);
    // Clears what an earlier use left in the slot before the new entry is written. Buttons are
    // offered only after this, or the reset would undo them.
    entry.displayUI->ResetSlot();
    entry.displayUI->SetDisplay(entry);
    return entry.displayUI;
}

void BaseFriendState::Offer(Button& button, void (FriendManager::*action)(const FriendPtr&),
                            const FriendPtr& entry) const {
    button.SetActive(true);
    // A null action leaves the button visible without a handler. Otherwise the handler holds its
    // own copies of the manager and entry, as it outlives this call, and runs the action only if
    // Settle returns true.
    if (action)
        button.Clicked.Add(&*Manager, [manager = Manager, action, entry] {
            if (manager->Settle())
                (*manager.*action)(entry);
        });
}

void BaseFriendState::OfferFriendButtons(const FriendPtr& entry) const {
    Offer(*entry->displayUI->delete_BTN, &FriendManager::OnClickRemove, entry);
    Offer(*entry->displayUI->Invite_BTN, &FriendManager::OnClickInvite, entry);
}

void BaseFriendState::ShowList(const List<JSONFriendData>& records) {
    std::vector<FriendPtr> entries;
    for (const JSONFriendData& record : records) {
        // Rows are keyed by name, so of two records with the same name the first is shown and the
        // second is neither listed nor counted.
        if (FriendStateCollection.contains(record.name))
            continue;
        // This reference is good only until the next emplace_back; the click handlers copy the
        // shared pointer instead.
        const FriendPtr& entry = entries.emplace_back(EntryOf(record));
        const Ref<FriendSlotUIDisplay> slot = FriendStateCollection[entry->name] = TakeSlot(*entry);
        BindButtons(entry);
        // A search sent before the list came back hides the list, as it hides the rows that were there; else a
        // friend found by name would be listed twice.
        if (!searchname.empty())
            slot->SetActive(false);
    }
    // A null list skips OnListed, so FriendList keeps its old entries, while an empty list that is
    // not null clears it.
    if (!records.IsNull())
        OnListed(entries);
    Manager->ShowCount(entries.size());
}

void BaseFriendState::ShowCollection(bool shown) {
    for (const auto& [name, slot] : FriendStateCollection)
        slot->SetActive(shown);
}

void BaseFriendState::ClearFriendCollection() {
    for (const auto& [name, slot] : FriendStateCollection)
        ReturnSlot(slot);
    FriendStateCollection.clear();
}

void BaseFriendState::Dismiss(const std::string& name) {
    ReturnSlot(FriendStateCollection.Get(name));
    FriendStateCollection.erase(name);
    // The search result has its own slot outside the collection, so it is checked separately.
    if (currentSearchFriend && currentSearchFriend->player_Name_Text->text == name)
        ResetSearchFriend();
}

void BaseFriendState::SearchFriend() {
    const std::string wanted = UI().search_Input->GetText();
    // An empty field, or a name whose result is already on show, sends no request.
    if (wanted.empty() || (currentSearchFriend && currentSearchFriend->player_Name_Text->text == wanted))
        return;
    ResetSearchFriend();
    HideFriendDisplayCollection();
    // Set after ResetSearchFriend, which clears it.
    searchname = wanted;
    APIController::SearchFriend(*Manager, Manager->Token(), {Manager->CharacterId(), wanted},
                                [this, wanted](const std::optional<JSONFriendSearchData>& reply) {
                                    // After a search for "Ann" and then "Bob", Ann's reply no
                                    // longer matches searchname and is dropped. The last check
                                    // keeps two replies for the same name from taking two slots.
                                    if (reply && reply->data && searchname == wanted && !currentSearchFriend)
                                        DisplaySearchFriend(EntryOf(*reply->data));
                                });
}

void BaseFriendState::DisplaySearchFriend(const FriendPtr& entry) {
    entry->state = "Search";
    Manager->CurrentSearchFriend = entry;
    currentSearchFriend = TakeSlot(*entry);
    // An existing friend gets remove and invite, and a name already asked gets reject_BTN with no
    // action. Any other name can be added.
    if (Manager->FriendList.contains(entry->name))
        OfferFriendButtons(entry);
    else if (Manager->SentFriendList.contains(entry->name))
        Offer(*currentSearchFriend->reject_BTN, nullptr, entry);
    else
        Offer(*currentSearchFriend->Add_BTN, &FriendManager::OnClickAdd, entry);
}

void BaseFriendState::ClearSearch() {
    ResetSearchFriend();
    UI().search_Input->SetText("");
}

void BaseFriendState::ResetSearchFriend() {
    // The exchange empties the member as the slot is handed over, so a repeated call cannot return
    // the same slot twice.
    ReturnSlot(std::exchange(currentSearchFriend, {}));
    searchname.clear();
    Manager->CurrentSearchFriend = nullptr;
}

Button& FriendState::TabButton() const {
    return *UI().friendList_BTN;
}

void FriendState::Request(Listing onReply) {
    APIController::GetFriendList(*Manager, Manager->Token(), {Manager->CharacterId()}, std::move(onReply));
}

void FriendState::OnListed(const std::vector<FriendPtr>& entries) {
    // Rebuilt from scratch, so names missing from the new reply do not linger and affect later
    // searches.
    Manager->FriendList.clear();
    for (const FriendPtr& entry : entries)
        Manager->FriendList[entry->name] = entry;
}

Button& FriendPendingState::TabButton() const {
    return *UI().friendRequest_BTN;
}

void FriendPendingState::Request(Listing onReply) {
    APIController::GetPendingList(*Manager, Manager->Token(), {Manager->CharacterId()}, std::move(onReply));
}

void FriendPendingState::BindButtons(const FriendPtr& entry) {
    Offer(*entry->displayUI->Accept_BTN, &FriendManager::OnClickAcceptFriend, entry);
    Offer(*entry->displayUI->reject_BTN, &FriendManager::OnClickRejectFriend, entry);
}
