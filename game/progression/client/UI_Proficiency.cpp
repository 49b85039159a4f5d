/*
 * Maps a proficiency to its button, either the trade button on the general tab or the menu tab
 * that leads to it.
 */
#include "game/progression/client/UI_Proficiency.h"

#include "engine/content/Registry.h"
#include "game/progression/client/ProficiencyNode.h"

REGISTER_COMPONENT(UI_Proficiency);

Ref<Button> UI_Proficiency::GetButtontranform(Proficiency proficiency) const {
    switch (proficiency) {
    case Proficiency::Crafting:
        return Prof_Crafting_button;
    case Proficiency::Purchase:
        return Prof_Purchase_button;
    case Proficiency::Mining:
        return Prof_Mining_button;
    case Proficiency::Cutting:
        return Prof_Cutting_button;
    case Proficiency::Hunting:
        return Prof_Hunting_button;
    // `LocalInitialized` relies on the null to skip names without a trade button.
    default:
        return nullptr;
    }
}

Ref<Button> UI_Proficiency::GetMenuButtonTransform(Proficiency proficiency) const {
    switch (proficiency) {
    case Proficiency::Sword:
        return Prof_Sword_button;
    case Proficiency::Axe:
        return Prof_Axe_button;
    case Proficiency::Lance:
        return Prof_Lance_button;
    // Takes in Hand and the trades, so `ShowTab` has a button to highlight for the general tab
    // too.
    default:
        return Prof_General_button;
    }
}
