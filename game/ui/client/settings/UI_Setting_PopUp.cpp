/*
 * Builds a stepper's references from the single stem that content gives.
 */
#include "game/ui/client/settings/UI_Setting_PopUp.h"

#include "engine/content/Registry.h"
#include "game/ui/client/settings/GuestConnectPanel.h"

REGISTER_COMPONENT(UI_Setting_PopUp);

void UI_Setting_PopUp::Stepper::Decode(const DataNode& node) {
    // Joins stem and suffix into a widget's name: "MSAA" leads to "MSAA_Decrease_BTN".
    const auto bind = [&](auto& widget, const char* suffix) {
        engine::Decode(node.WithScalar(node.Scalar() + suffix), widget);
    };
    bind(decrease, "_Decrease_BTN");
    bind(increase, "_Increase_BTN");
    // The increase button must be bound by now, since the slider is sought under its parent,
    // hidden ones included. Finding one turns "Master" into "Master_Value_Text" instead of
    // "Master_Text".
    slider = increase->GetObject().Parent()->GetComponentInChildren<Slider>(Inactive::Include);
    bind(text, slider ? "_Value_Text" : "_Text");
}
