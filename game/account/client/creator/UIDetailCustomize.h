#pragma once

#include "engine/widgets/Widgets.h"
#include "game/account/Gender.h"
#include "game/core/SystemElement.h"

class ColorPickerControl;

/// The creator's tabs. `Primary`, the shirt, has no button.
enum class BodyPart { Face, Ear, Skin, Eye, Eyebrow, Hair, Beard, Primary };

/// The creator's detail area: under its object it builds the panels of the selected tab.
class UIDetailCustomize : public UIElements {
public:
    TemplatePtr ModelPanel, ColorPanel;
    /// In the order of `BodyPart` and of `Gender`.
    std::vector<Ref<Button>> bodyButtons, genderButton;
    TexturePtr frame_Off, frame_On;
    Ref<ColorPickerControl> colorPicker;

    FIELDS(ModelPanel, ColorPanel, bodyButtons, genderButton, frame_Off, frame_On, colorPicker)

    void Initialize();
    /// Goes back to a man's face.
    void Restart();
    void DetailTypeSetting(BodyPart tab);
    void ChangeGenderDetail(Gender gender);
    void RandomDetail();

private:
    void BuildPanels();
    void Highlight(const std::vector<Ref<Button>>& buttons, int selected) const;

    BodyPart currentSelect = BodyPart::Face;
};
