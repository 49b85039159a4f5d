#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/SystemElement.h"

class SVImageControl;

/// A free colour picker, by hue, saturation and value or by hexadecimal digits. Once it has been given a colour
/// slot, it writes what is picked into the creator's model.
class ColorPickerControl : public UIElements {
public:
    Ref<Image> hueImage, satValImage, outputImage;
    Ref<Slider> hueSlider;
    Ref<TextInput> hexInputField;
    Ref<SVImageControl> SVC;

    FIELDS(hueImage, satValImage, outputImage, hueSlider, hexInputField, SVC)
    OPERATIONS(UpdateSVImage, OnTextInput, Close)

    /// Starts from the swatch's colour, and mirrors the picked one in it.
    void SetObjectToChangeColor(const std::string& slot, Ref<Image> swatch);
    /// Hides it and lets go of the slot.
    void Close();

    void UpdateSVImage();
    void SetSV(float saturation, float value);
    /// Missing digits count as zeros; what is no colour changes nothing.
    void OnTextInput();

private:
    void OnCreate() override;
    void Pick(Color color);
    void DrawSquare();
    void UpdateOutputColorImage();

    float currentHue = 0, currentSat = 0, currentVal = 0;
    Ref<Image> colorButton;
    std::string colorPartName;
};
