#pragma once

#include "engine/widgets/Widgets.h"
#include "game/social/client/friends/FriendCharacterDetail.h"

/// One pooled row of the friends window.
class FriendSlotUIDisplay : public Component {
public:
    Ref<Image> player_IMG, plyer_Border_img, Banner_IMG, status_IMG;
    Ref<Label> player_Name_Text, player_Level_Text, status_Text, recentTime_Text, description_Text;
    Ref<Button> profile_BTN, delete_BTN, chat_BTN, Add_BTN, Accept_BTN, Invite_BTN, reject_BTN;
    FIELDS(player_IMG, plyer_Border_img, Banner_IMG, status_IMG, player_Name_Text, player_Level_Text, status_Text,
           recentTime_Text, description_Text, profile_BTN, delete_BTN, chat_BTN, Add_BTN, Accept_BTN, Invite_BTN,
           reject_BTN)

    void SetDisplay(const FriendCharacterDetail& entry);
    /// Hides every button and removes its actions, so that nothing of an earlier entry is left.
    void ResetSlot();
    void SetWithState(EFriendState state);
    void SetSlotOnSearch();
};
