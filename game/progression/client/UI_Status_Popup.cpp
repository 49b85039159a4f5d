/*
 * Shows placed points on an attribute row and finds a stat's labels in the status panel by name.
 */
#include "game/progression/client/UI_Status_Popup.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(AttributeDisplayBox);
REGISTER_COMPONENT(UI_Status_Popup);

namespace {

/// Empty for a stat that the panel does not show.
std::string RowName(Stat stat) {
    switch (stat) {
    case Stat::LUK:
        // The result is part of a label's name, so it has to match the panel: this one leads to
        // `LUX_Text` and `G_LUX_Text`.
        return "LUX";
    case Stat::MAX_HP:
        return "HP";
    case Stat::MAX_MP:
        return "MP";
    // MAX_HP and MAX_MP already use the names HP and MP; without these cases the plain stats would
    // reach the same labels.
    case Stat::MAX_STA:
    case Stat::HP:
    case Stat::MP:
        return "";
    default:
        return EnumName(stat);
    }
}

}  // namespace

void AttributeDisplayBox::ShowPending(int points) const {
    Dummy_Point_Text->text = points > 0 ? fmt::format("+ {}", points) : "";
    Dummy_Point_Text->SetActive(points > 0);
    Remove_Button->interactable = points > 0;
}

// Moves the text out to 30 and back to 20, a quarter of a second in all.
void AttributeDisplayBox::Nudge() const {
    const Ref<Object> text = Dummy_Point_Text->GetObject();
    Sequence(Dummy_Point_Text).Append(MoveXTo(text, 30, 0.125f)).Append(MoveXTo(text, 20, 0.125f));
}

UI_Status_Popup::StatRow UI_Status_Popup::RowOf(Stat stat) const {
    const auto label = [&](const std::string& name) {
        const Ref<Object> found = StatusContents->FindDescendant(name);
        return found ? found->GetComponent<Label>() : EMPTY_Text;
    };
    const std::string name = RowName(stat) + "_Text";
    return {label(name), label("G_" + name)};
}
