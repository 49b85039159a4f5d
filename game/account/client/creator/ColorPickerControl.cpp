/*
 * Holds a hue, a saturation and a value, and derives from them the output image, the digits, the
 * swatch and the model's colour. The slider, the square and the text field each end in
 * UpdateOutputColorImage. A whole colour goes through Pick, which sets the hue and lets SVC report
 * the other two back through SetSV.
 */
#include "game/account/client/creator/ColorPickerControl.h"

#include "engine/content/Registry.h"
#include "game/account/client/creator/CharacterCreator.h"
#include "game/account/client/creator/SVImageControl.h"
#include "game/account/client/creator/UICustomize.h"

REGISTER_COMPONENT(ColorPickerControl);

namespace {

/// The pixels along a gradient; the device smooths them.
constexpr int Steps = 16;

float Share(int step) {
    return static_cast<float>(step) / Steps;
}

// Red 1, green 0 and blue 0.5 give -0.5 sixths, which Repeat wraps from -0.083 to 0.917. Greys
// have no range and take hue 0, which avoids a division by zero.
float HueOf(Color color, float highest, float range) {
    if (range <= 0)
        return 0;
    const float sixths = highest == color.r   ? (color.g - color.b) / range
                         : highest == color.g ? (color.b - color.r) / range + 2
                                              : (color.r - color.g) / range + 4;
    return Repeat(sixths / 6, 1);
}

}  // namespace

void ColorPickerControl::OnCreate() {
    hueImage->picture = Texture::Create(1, Steps);
    for (int row = 0; row < Steps; ++row)
        hueImage->picture->SetPixel(0, Steps - 1 - row, Color::FromHsv(Share(row), 1, 1));
    satValImage->picture = Texture::Create(Steps, Steps);
    DrawSquare();
    UpdateOutputColorImage();
}

void ColorPickerControl::SetObjectToChangeColor(const std::string& slot, Ref<Image> swatch) {
    // Asking for the slot already being edited keeps the current state.
    if (std::exchange(colorPartName, slot) == slot)
        return;
    colorButton = swatch;
    Pick(swatch->color);
}

void ColorPickerControl::Close() {
    // Forgetting the slot also makes the next opening start afresh, even for the same one.
    colorPartName.clear();
    colorButton = nullptr;
    SetActive(false);
}

void ColorPickerControl::UpdateSVImage() {
    currentHue = hueSlider->Value();
    DrawSquare();
    UpdateOutputColorImage();
}

void ColorPickerControl::SetSV(float saturation, float value) {
    currentSat = saturation;
    currentVal = value;
    UpdateOutputColorImage();
}

void ColorPickerControl::OnTextInput() {
    // Zeros are added on the right: "ff8" becomes "ff8000". If it still cannot be read, the field
    // is rewritten from the current colour.
    if (const auto color = Color::FromHex(fmt::format("{:0<6}", hexInputField->GetText())))
        Pick(*color);
    else
        UpdateOutputColorImage();
}

void ColorPickerControl::Pick(Color color) {
    const float highest = std::max({color.r, color.g, color.b});
    const float range = highest - std::min({color.r, color.g, color.b});
    currentHue = HueOf(color, highest, range);
    hueSlider->SetValueSilently(currentHue);
    DrawSquare();
    // Black has no highest component to divide by, so its saturation is 0. This call comes last
    // because it leads to SetSV, which needs the new hue.
    SVC->UpdateColor(highest > 0 ? range / highest : 0, highest);
}

void ColorPickerControl::DrawSquare() {
    for (int row = 0; row < Steps; ++row)
        for (int column = 0; column < Steps; ++column)
            satValImage->picture->SetPixel(column, Steps - 1 - row,
                                           Color::FromHsv(currentHue, Share(column), Share(row)));
}

void ColorPickerControl::UpdateOutputColorImage() {
    const Color color = Color::FromHsv(currentHue, currentSat, currentVal);
    outputImage->color = color;
    hexInputField->SetTextSilently(color.ToHex());
    if (!colorPartName.empty())
        UICustomize::Model().SetColor(color, colorPartName);
    if (colorButton)
        colorButton->color = color;
}
