#pragma once

#include "game/core/Singleton.h"
#include "game/social/client/friends/BaseFriendState.h"

/// The friends window, with the own profile card that shares its panel. Friendships are read and changed at
/// the backend; the game server only says who is online. The card's decoration lives in memory alone.
class FriendManager : public Singleton<FriendManager> {
public:
    enum class EditState { Banner, Border, Title };
    using Entries = OrderedMap<std::string, FriendPtr>;

    /// The tab that the window opens on.
    EFriendState defaultState = EFriendState::Friend;
    /// The own profile.
    FriendCharacterDetail defaultPlayer;
    /// The frames round the chosen button of each editor tab.
    Ref<Object> frameSelectedBorder, frameSelectedTitle, frameSelectedBanner;
    FIELDS(defaultState, defaultPlayer, frameSelectedBorder, frameSelectedTitle, frameSelectedBanner)

    /// The backend's answer to a request sent to someone who had already asked: the two are friends.
    static constexpr std::string_view AcceptedReply = "Friend request accepted.";

    /// By name. Requests count as sent only for as long as the world scene lasts.
    Entries FriendList, FriendRequestList, SentFriendList;
    FriendPtr CurrentSearchFriend;
    /// The names in this server's world; null while the answer is awaited.
    List<Text> OnllineUser;

    UI_Friend_PopUp& View() const { return *view; }
    static std::string Token();
    static std::string CharacterId();

    // The lists

    /// Asks who is online; the window opens with the answer.
    void RequestOnlineUser();
    void OnOpenFriend() { RequestOnlineUser(); }
    void OnCompleteRequestOnlineUser();
    bool IsThisUserOnline(const std::string& username) const;
    void ChangeFriendState(EFriendState state);
    void ShowCount(std::size_t count) const;

    void OnClickAdd(const FriendPtr& entry);
    void OnClickAcceptFriend(const FriendPtr& entry) { Respond(entry, "accept"); }
    void OnClickRejectFriend(const FriendPtr& entry) { Respond(entry, "reject"); }
    void OnClickRemove(const FriendPtr& entry);
    void OnClickInvite(const FriendPtr&) {}
    /// Whether a row's button may act now; if so, none may for a moment after.
    bool Settle();

    // The profile card, in FriendProfile.cpp

    void ActiveOwnProfilePanel();
    /// Closes the editor, applying its three choices.
    void OnExitEdit();
    /// Closes the card.
    void OnClickBlackDrop();
    OPERATIONS(OnExitEdit, OnClickBlackDrop)

private:
    /// One tab of the profile editor.
    struct Choices {
        Ref<Button> button;
        Ref<Object> panel;
        Ref<Object> frame;
        OrderedMap<std::string, Ref<Button>> all;
        std::string current;
    };

    void OnStart() override;
    void ShowLists(bool shown) const;
    void OnSearchFriendValueChange(const std::string& value);
    void Respond(const FriendPtr& entry, const char* answer);
    /// Takes in a friendship that the backend has just made: the friend is counted, and listed if the friends
    /// are shown.
    void Befriend(const FriendPtr& entry);
    void Close();

    void BindProfile();
    void OnGenerateEditData();
    void AddChoice(EditState tab, const std::string& id, Object& button);
    void SetProfilePanel();
    void SetEquipmentDisplay();
    void SetValueStatus() const;
    void OnClickEditProfile();
    void OnClickChangeEditState(EditState state);
    void DisplaySelected();

    Ref<UI_Friend_PopUp> view;
    std::map<EFriendState, std::unique_ptr<BaseFriendState>> friendStateDictionary;
    /// Null until the window first opens.
    BaseFriendState* activeTab = nullptr;
    EFriendState CurrentState = EFriendState::Friend;

    std::map<EditState, Choices> editor;
    EditState UIState = EditState::Banner;
    std::vector<Ref<Object>> itemPictures;
    /// Whether the own card is what the panel shows.
    bool isOwn = false;
    /// Until then the rows' buttons take no press: an answer moves the rows, and the second press of a double
    /// click would land on the row that took the answered one's place.
    double settledAt = 0;
};
