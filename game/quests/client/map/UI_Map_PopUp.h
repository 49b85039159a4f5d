#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The widgets of the world map, and the two parents of what it lays into the world.
class UI_Map_PopUp : public Component {
public:
    Ref<Object> MapCanvas, warning_teleport;
    Ref<Button> Close_Map_BTN, Zoom_In_BTN, Zoom_Out_BTN;
    /// Its value is the map camera's size.
    Ref<Slider> slider_Bar;

    /// The backdrop of the panel.
    Ref<Button> CancelCreateIcon;
    Ref<Object> RightPanel, Pin_Content, Setting_Content, Detail_Content;
    Ref<Object> Icon_Header_Editname, Icon_Header_Location;
    Ref<TextInput> Custom_Header_Text;
    /// Covers the name so that it cannot be edited.
    Ref<Object> Block_Edit_Text;
    /// A landmark's name and description.
    Ref<Label> Header_IN_Detail_Text, Nevigate_Text;
    Ref<Label> Pinned_Amount_Txt;
    Ref<Object> Delete_BTN_Content;
    Ref<Button> Confirm_Delete_Pin_BTN, Navigate_BTN, Confirm_IN_RightPanel_BTN;
    Ref<Label> Confirm_IN_RightPanel_Text;

    /// The teleport confirmation.
    Ref<Object> popUp;
    Ref<Button> Cancel_On_Pop_Up, Confirm_On_Pop_Up;

    /// Holds the pins and quest icons.
    Ref<Object> Icon_Content;
    /// Has a child named as each area.
    Ref<Object> Name_Content;

    FIELDS(MapCanvas, warning_teleport, Close_Map_BTN, Zoom_In_BTN, Zoom_Out_BTN, slider_Bar, CancelCreateIcon,
           RightPanel, Pin_Content, Setting_Content, Detail_Content, Icon_Header_Editname, Icon_Header_Location,
           Custom_Header_Text, Block_Edit_Text, Header_IN_Detail_Text, Nevigate_Text, Pinned_Amount_Txt,
           Delete_BTN_Content, Confirm_Delete_Pin_BTN, Navigate_BTN, Confirm_IN_RightPanel_BTN,
           Confirm_IN_RightPanel_Text, popUp, Cancel_On_Pop_Up, Confirm_On_Pop_Up, Icon_Content, Name_Content)
};

/// The button of one kind of pin, with that kind's pictures. Its object is named as the kind.
class PinKindButton : public Component {
public:
    TexturePtr mapIcon, selectedIcon, defaultIcon;
    Ref<Image> icon;
    FIELDS(mapIcon, selectedIcon, defaultIcon, icon)

    const std::string& Kind() const { return GetObject().Name(); }
};
