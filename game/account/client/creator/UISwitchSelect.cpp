/*
 * Builds one tile for each mesh the model offers for a part; a click puts that mesh on and moves
 * the mark.
 */
#include "game/account/client/creator/UISwitchSelect.h"

#include "engine/content/Registry.h"
#include "game/account/client/creator/CharacterCreator.h"
#include "game/account/client/creator/UICustomize.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UISwitchSelect);

void UISwitchSelect::SetPanel(const std::string& title, BodyParts part) {
    header->text = title;
    for (int index = 0; index < std::ssize(UICustomize::Model().Choices(part)); ++index)
        SetSlot(part, index);
    // The tiles have to exist before one can be marked.
    MarkChosen(UICustomize::Model().Chosen(part));
}

void UISwitchSelect::SetSlot(BodyParts part, int index) {
    const Ref<Object> tile = Instantiate(modelImage, {.parent = selectPanel});
    tile->SetName(fmt::format("{}{}", EnumName(part), index));
    tile->Find("Icon")->GetComponent<Image>()->picture =
        UICustomize::GetSprite(part, index, UICustomize::Model().GetGender() == Gender::Male);
    tile->GetComponent<Button>()->Clicked.Add(this, [this, part, index] {
        UICustomize::Model().ActivateItem(part, index);
        MarkChosen(index);
        PlayUISound(UIEnums::UniversalUI::UI_Select);
    });
}

void UISwitchSelect::MarkChosen(int index) {
    // A tile is known by its place among its siblings, so the panel may hold nothing but these
    // tiles, in index order: index 3 marks the fourth child.
    for (const Ref<Object>& tile : selectPanel->Children())
        tile->Find("Selection")->SetActive(tile->SiblingIndex() == index);
}
