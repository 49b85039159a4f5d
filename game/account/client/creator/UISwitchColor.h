#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/SystemElement.h"

class ColorPickerControl;

/// A panel of the creator with a swatch for each colour of a palette, and a way to the free colour picker.
class UISwitchColor : public UIElements {
public:
    std::vector<Ref<Button>> colorButton;
    Ref<Label> header;
    /// Shows the colour that the model has.
    Ref<Image> currentColor;

    FIELDS(colorButton, header, currentColor)
    OPERATIONS(OpenColorPicker)

    /// The swatches will set that colour slot of the creator's model.
    void SetPanel(const std::string& title, const std::string& slot, Ref<ColorPickerControl> colorPicker);
    void OpenColorPicker();

private:
    std::string matPart;
    Ref<ColorPickerControl> picker;
};
