#pragma once

#include "game/core/Engine.h"

/// The colours that the creator offers. The first of each is the default.
class ColorPalettes : public Asset {
public:
    std::vector<Color> hairColor, tattooColor, skinColor, shirtColor;

    FIELDS(hairColor, tattooColor, skinColor, shirtColor)

    /// The palette for one of the character material's colour slots.
    static const std::vector<Color>& For(std::string_view slot);
};
