#pragma once

#include "game/backend/FriendRecords.h"
#include "game/social/client/friends/FriendCharacterDetail.h"

namespace engine {
class Button;
}

class FriendManager;
class UI_Friend_PopUp;

/// A tab of the friends window: the slots that it has taken from the pool, and the search that hides them.
/// A reply that arrives after the tab was left or reloaded is dropped; a list that arrives while a search is
/// shown stays hidden behind it, as the rows before it do.
class BaseFriendState {
public:
    explicit BaseFriendState(Ref<FriendManager> manager) : Manager(manager) {}
    virtual ~BaseFriendState() = default;

    void EnterState();
    void ExitState();

    void SearchFriend();
    void ResetSearchFriend();
    void HideFriendDisplayCollection() { ShowCollection(false); }
    void ShowFriendDisplayCollection() { ShowCollection(true); }
    /// Returns every slot that shows this name to the pool.
    void Dismiss(const std::string& name);
    /// Forgets the search and empties its field, which shows the tab's rows again.
    void ClearSearch();

protected:
    using Listing = std::function<void(std::optional<JSONFriendListData>)>;

    virtual Button& TabButton() const = 0;
    virtual void Request(Listing onReply) = 0;
    virtual void OnListed(const std::vector<FriendPtr>&) {}
    virtual void BindButtons(const FriendPtr& entry) = 0;

    UI_Friend_PopUp& UI() const;
    /// Shows one of a slot's buttons; `action` may be null.
    void Offer(Button& button, void (FriendManager::*action)(const FriendPtr&), const FriendPtr& entry) const;
    void OfferFriendButtons(const FriendPtr& entry) const;

    Ref<FriendManager> Manager;

private:
    Ref<FriendSlotUIDisplay> TakeSlot(FriendCharacterDetail& entry) const;
    void ShowList(const List<JSONFriendData>& records);
    void DisplaySearchFriend(const FriendPtr& entry);
    void ShowCollection(bool shown);
    void ClearFriendCollection();

    OrderedMap<std::string, Ref<FriendSlotUIDisplay>> FriendStateCollection;
    Ref<FriendSlotUIDisplay> currentSearchFriend;
    /// The text being searched for.
    std::string searchname;
    int visit = 0;
};

/// The list of friends.
class FriendState : public BaseFriendState {
public:
    using BaseFriendState::BaseFriendState;

private:
    Button& TabButton() const override;
    void Request(Listing onReply) override;
    void OnListed(const std::vector<FriendPtr>& entries) override;
    void BindButtons(const FriendPtr& entry) override { OfferFriendButtons(entry); }
};

/// The requests that this character has received.
class FriendPendingState : public BaseFriendState {
public:
    using BaseFriendState::BaseFriendState;

private:
    Button& TabButton() const override;
    void Request(Listing onReply) override;
    void BindButtons(const FriendPtr& entry) override;
};
