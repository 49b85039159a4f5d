/*
 * Rebuilds the panels of the selected tab from two tables whenever the tab, the gender or the
 * whole look changes. A restart runs through ChangeGenderDetail, DetailTypeSetting and BuildPanels
 * in turn. The choices themselves live in the creator's model; only the tab is remembered here, so
 * panels can be thrown away at any time.
 */
#include "game/account/client/creator/UIDetailCustomize.h"

#include "engine/content/Registry.h"
#include "game/account/client/creator/CharacterCreator.h"
#include "game/account/client/creator/ColorPickerControl.h"
#include "game/account/client/creator/UICustomize.h"
#include "game/account/client/creator/UISwitchColor.h"
#include "game/account/client/creator/UISwitchSelect.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UIDetailCustomize);

namespace {

// BodyPart names a tab of this screen and BodyParts a part of the model; their numbers are not
// interchangeable.
struct StylePanel {
    BodyPart tab;
    const char* header;
    BodyParts part;
};

struct PalettePanel {
    BodyPart tab;
    const char* header;
    const char* slot;
};

constexpr StylePanel StylePanels[] = {
    {BodyPart::Face, "Face Style", BodyParts::Face},          {BodyPart::Ear, "Ear Style", BodyParts::Ear},
    {BodyPart::Eyebrow, "Eyebrow Style", BodyParts::Eyebrow}, {BodyPart::Hair, "Hair Style", BodyParts::Hair},
    {BodyPart::Beard, "Beard Style", BodyParts::Beard},
};

// A tab gets a panel for each matching row: Face has a style and a palette, Skin a palette alone,
// and Primary two palettes.
constexpr PalettePanel PalettePanels[] = {
    {BodyPart::Face, "Tattoo Color", "_Color_Tattoo"},
    {BodyPart::Skin, "Skin Color", "_Color_Skin_1"},
    {BodyPart::Eye, "Eye Color", "_Color_Eye"},
    {BodyPart::Eyebrow, "Eyebrow Color", "_Color_Eyebrow"},
    {BodyPart::Hair, "Hair Color", "_Color_Hair"},
    {BodyPart::Beard, "Beard Color", "_Color_Beard_1"},
    {BodyPart::Primary, "Shirt Color 1", "_Color_Primary"},
    {BodyPart::Primary, "Shirt Color 2", "_Color_Secondary"},
};

}  // namespace

void UIDetailCustomize::Initialize() {
    for (int i = 0; i < std::ssize(bodyButtons); ++i)
        bodyButtons[i]->Clicked.Add(this, [this, i] { DetailTypeSetting(static_cast<BodyPart>(i)); });
    for (int i = 0; i < std::ssize(genderButton); ++i)
        genderButton[i]->Clicked.Add(this, [this, i] { ChangeGenderDetail(static_cast<Gender>(i)); });
}

void UIDetailCustomize::Restart() {
    // The tab is set directly, as ChangeGenderDetail ends by opening the current one, so the
    // panels are built once.
    currentSelect = BodyPart::Face;
    ChangeGenderDetail(Gender::Male);
}

void UIDetailCustomize::DetailTypeSetting(BodyPart tab) {
    currentSelect = tab;
    Highlight(bodyButtons, static_cast<int>(tab));
    BuildPanels();
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void UIDetailCustomize::ChangeGenderDetail(Gender gender) {
    // The model changes gender before the panels are built, since they take their lists and
    // pictures from it.
    UICustomize::Model().SetGender(gender);
    Highlight(genderButton, static_cast<int>(gender));
    DetailTypeSetting(currentSelect);
}

void UIDetailCustomize::RandomDetail() {
    UICustomize::Model().RandomAppearance();
    // The old panels still mark the previous choices and colours, so they are replaced even though
    // the tab is the same.
    BuildPanels();
    PlayUISound(UIEnums::PlayerAppearance::UI_Random_Appearance);
}

void UIDetailCustomize::BuildPanels() {
    // The picker may hold a swatch of a panel that is about to be destroyed, so it lets go first.
    colorPicker->Close();
    for (const Ref<Object>& old : GetObject().Children())
        old->Destroy();

    const Placement here{.parent = GetObject()};
    for (const StylePanel& panel : StylePanels)
        if (panel.tab == currentSelect)
            Instantiate<UISwitchSelect>(ModelPanel, here)->SetPanel(panel.header, panel.part);
    for (const PalettePanel& panel : PalettePanels)
        if (panel.tab == currentSelect)
            Instantiate<UISwitchColor>(ColorPanel, here)->SetPanel(panel.header, panel.slot, colorPicker);
}

void UIDetailCustomize::Highlight(const std::vector<Ref<Button>>& buttons, int selected) const {
    // Each button is set, which also clears the previous highlight; a number without a button
    // leaves them all off.
    for (int i = 0; i < std::ssize(buttons); ++i)
        buttons[i]->GetComponent<Image>()->picture = i == selected ? frame_On : frame_Off;
}
