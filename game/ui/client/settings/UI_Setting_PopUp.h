#pragma once

#include <array>

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

class GuestConnectPanel;

/// The widgets of a settings panel.
class UI_Setting_PopUp : public Component {
public:
    struct Tab {
        Ref<Button> button;
        Ref<Object> content;
        FIELDS(button, content)
    };

    /// A value between the two buttons that step it. A volume has a slider too.
    struct Stepper {
        Ref<Button> decrease, increase;
        Ref<Label> text;
        Ref<Slider> slider;

        /// Content gives the stem of the widgets' names, such as "MSAA" or "Master".
        void Decode(const DataNode& node);
    };

    Ref<Object> Setting_Panel;
    Ref<Button> Close_BTN, Mute_BTN;
    Ref<Image> Mute_IMG;
    /// In the order of `SettingState`, `GraphicType` and `AudioType`.
    std::array<Tab, 3> tabs;
    std::array<Stepper, 4> graphics;
    std::array<Stepper, 3> volumes;
    Ref<GuestConnectPanel> connect;
    TexturePtr DefaultBTN, SelectBTN, Mute, UnMute;

    FIELDS(Setting_Panel, Close_BTN, Mute_BTN, Mute_IMG, tabs, graphics, volumes, connect, DefaultBTN, SelectBTN, Mute,
           UnMute)
};
