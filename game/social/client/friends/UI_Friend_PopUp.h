/*
 * Holds the references through which FriendManager reaches the widgets of the list window, the own
 * profile card and the card's editor. It has no behaviour of its own: FriendManager binds the
 * actions and fills in the texts and pictures.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The widgets of the friends window, the profile card and its editor.
class UI_Friend_PopUp : public Component {
public:
    // The first panel is on for the lists and for the own card alike; left_Content and
    // punder_Content are hidden while the card shows.
    Ref<Object> friend_Panel, friend_Content, left_Content, punder_Content, friendRequestNotice_IMG;
    Ref<Button> LeaveButton, friendList_BTN, friendRequest_BTN, search_BTN;
    Ref<TextInput> search_Input;
    Ref<Label> total_Friend_Text;
    TexturePtr ActiveButton, InactiveButton;

    // Of the title, banner and border panels, the editor shows one at a time. The containers
    // receive the pooled choice buttons.
    Ref<Object> profile_Panel, editProfile_Panel, title_Panel, banner_Panel, border_Panel, title_Container,
        banner_Container, border_Container;
    // Clicking the first closes the card, while clicking the second closes the editor and applies
    // its choices.
    Ref<Button> blackDrop_Profile_Panel, blackDrop_Edit_Panel, profile_Edit_BTN, title_BTN, banner_BTN, Border_BTN;
    Ref<Label> profile_UID_Text, profile_Name_Text, profile_Level_Text, profile_Title_Text, profile_Guild_Text;
    Ref<Image> profile_Border_IMG, profile_Banner_IMG;
    // The table StatTexts in FriendProfile.cpp refers to these by member; there LUX_Value_Text
    // shows Stat::LUK.
    Ref<Label> STR_Value_Text, AGI_Value_Text, VIT_Value_Text, INT_Value_Text, DEX_Value_Text, LUX_Value_Text,
        HP_Value_Text, MP_Value_Text, PATK_Value_Text, PDEF_Value_Text, CRIT_RATE_Value_Text, CRIT_DMG_Value_Text,
        MOV_SPD_Value_Text, BAG_WEIGHT_Value_Text, EVA_Value_Text, ACC_Value_Text, ATK_SPD_Value_Text;
    // This order is not that of the slot numbers: EquipmentSlotViews puts the gauntlets at 4 and
    // the cuisses at 5.
    Ref<Object> weapon_L_Slot, weapon_R_Slot, helmet_Slot, cuirass_Slot, cuisses_slot, gauntlets_slot, greaves_slot,
        viel_Slot;

    FIELDS(friend_Panel, friend_Content, left_Content, punder_Content, friendRequestNotice_IMG, LeaveButton,
           friendList_BTN, friendRequest_BTN, search_BTN, search_Input, total_Friend_Text, ActiveButton, InactiveButton,
           profile_Panel, editProfile_Panel, title_Panel, banner_Panel, border_Panel, title_Container, banner_Container,
           border_Container, blackDrop_Profile_Panel, blackDrop_Edit_Panel, profile_Edit_BTN, title_BTN, banner_BTN,
           Border_BTN, profile_UID_Text, profile_Name_Text, profile_Level_Text, profile_Title_Text, profile_Guild_Text,
           profile_Border_IMG, profile_Banner_IMG, STR_Value_Text, AGI_Value_Text, VIT_Value_Text, INT_Value_Text,
           DEX_Value_Text, LUX_Value_Text, HP_Value_Text, MP_Value_Text, PATK_Value_Text, PDEF_Value_Text,
           CRIT_RATE_Value_Text, CRIT_DMG_Value_Text, MOV_SPD_Value_Text, BAG_WEIGHT_Value_Text, EVA_Value_Text,
           ACC_Value_Text, ATK_SPD_Value_Text, weapon_L_Slot, weapon_R_Slot, helmet_Slot, cuirass_Slot, cuisses_slot,
           gauntlets_slot, greaves_slot, viel_Slot)
};
