/*
 * Declares a pop-up component that reports its end through an event, and a second component that
 * only holds references to the widgets of several pop-ups. The holder has no methods, so showing,
 * filling and wiring these parts is left to the code that drives it. It reaches the level-up
 * pop-up through the first component.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

namespace engine {
// Names are enough for the references below; code that uses these objects needs their full
// headers.
class Animator;
class ParticleSystem;
}  // namespace engine

/// A pop-up that its own animation closes.
class PopupBehavior : public Component {
public:
    Ref<Animator> anim;
    FIELDS(anim)

    Event<> OnEnd;

    void Close();
    // Close is named here as well as declared, so a renaming has to cover both.
    OPERATIONS(Close)

private:
    void OnCreate() override;
};

/// The parts of the world's pop-ups, which `PopUP_Manager` drives.
class UI_PopUpPanel_PopUp : public Component {
public:
    Ref<Object> PopUp_Main_Panel;
    Ref<Button> BlackDrop_BTN;

    Ref<Object> PopUp_Content, Popup_container_contents, Popup_container, Popup_ItemDatail_contents,
        Popup_ItemDatail_containers, PopUp_amount_contents;
    Ref<Label> PopUp_HeaderTxt, Popup_container_contentTxt, Popup_ItemDatail_ItemName, PopUp_Message_text;
    // These are separate from the confirm buttons of the received-item and level-up parts further
    // down.
    Ref<Button> PopUp_Confirm_BTN, PopUp_Cancel_BTN, PopUp_amount_IncreaseBTN, PopUp_amount_DecreaseBTN,
        PopUp_amount_MinBTN, PopUp_amount_MaxBTN;
    // The amount is a text input, so it can be typed as well as stepped with the buttons.
    Ref<TextInput> PopUp_amount_Inputfield;

    Ref<Object> Recive_Panel, Craft_Particle_Panel;
    Ref<Image> Recive_BG_Item_IMG, Recive_Item_IMG;
    Ref<Label> Recive_Item_Name_Text;
    Ref<Button> Recive_Confirm_BTN;
    Ref<ParticleSystem> Particle_Carft, Particle_Recive_Normal, Particle_Recive_Loop;

    // Held as the behaviour and not as a plain object, so that the driver can reach Close and
    // listen to OnEnd.
    Ref<PopupBehavior> LevelUp_Popup;
    Ref<Object> LevelUp_Prof_contents, Full_Panel_Contents;
    Ref<Label> Level_number_text, Level_contents_text, LevelUp_ProfName_text;
    Ref<Image> LevelUp_ProfIcon_image;
    Ref<Button> ConfirmButton, BgButton;

    // Both messages have their own group and text, but only the warning has a button.
    Ref<CanvasGroup> Warning_Content, Attention_Content;
    Ref<Label> Warning_Text, Attention_Text;
    Ref<Button> Warning_BTN;

    // Every reference above is repeated in this list, so a new one has to be added in both places.
    FIELDS(PopUp_Main_Panel, BlackDrop_BTN, PopUp_Content, Popup_container_contents, Popup_container,
           Popup_ItemDatail_contents, Popup_ItemDatail_containers, PopUp_amount_contents, PopUp_HeaderTxt,
           Popup_container_contentTxt, Popup_ItemDatail_ItemName, PopUp_Message_text, PopUp_Confirm_BTN,
           PopUp_Cancel_BTN, PopUp_amount_IncreaseBTN, PopUp_amount_DecreaseBTN, PopUp_amount_MinBTN,
           PopUp_amount_MaxBTN, PopUp_amount_Inputfield, Recive_Panel, Craft_Particle_Panel, Recive_BG_Item_IMG,
           Recive_Item_IMG, Recive_Item_Name_Text, Recive_Confirm_BTN, Particle_Carft, Particle_Recive_Normal,
           Particle_Recive_Loop, LevelUp_Popup, LevelUp_Prof_contents, Full_Panel_Contents, Level_number_text,
           Level_contents_text, LevelUp_ProfName_text, LevelUp_ProfIcon_image, ConfirmButton, BgButton, Warning_Content,
           Attention_Content, Warning_Text, Attention_Text, Warning_BTN)
};
