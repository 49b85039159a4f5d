/*
 * Links one colour slot of the model to a row of swatches and to the free picker, which is handed
 * the panel's current colour image to keep up to date.
 */
#include "game/account/client/creator/UISwitchColor.h"

#include "engine/content/Registry.h"
#include "game/account/client/creator/CharacterCreator.h"
#include "game/account/client/creator/ColorPalettes.h"
#include "game/account/client/creator/ColorPickerControl.h"
#include "game/account/client/creator/UICustomize.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UISwitchColor);

void UISwitchColor::SetPanel(const std::string& title, const std::string& slot, Ref<ColorPickerControl> colorPicker) {
    header->text = title;
    matPart = slot;
    picker = colorPicker;
    currentColor->color = UICustomize::Model().GetColor(slot);

    for (std::size_t i = 0; i < colorButton.size(); ++i) {
        // The palette needs at least as many colours as there are buttons, or this throws.
        const Color color = ColorPalettes::For(slot).at(i);
        colorButton[i]->GetComponent<Image>()->color = color;
        colorButton[i]->Clicked.Add(this, [this, color] {
            // Closing the picker releases the slot, so its next opening starts from this colour.
            picker->Close();
            currentColor->color = color;
            UICustomize::Model().SetColor(color, matPart);
            PlayUISound(UIEnums::PlayerAppearance::UI_ChangeColor_Eye);
        });
    }
}

void UISwitchColor::OpenColorPicker() {
    picker->SetActive(true);
    picker->SetObjectToChangeColor(matPart, currentColor);
}
