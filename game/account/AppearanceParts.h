#pragma once

#include <array>

#include "game/account/Gender.h"
#include "game/core/AppearanceScriptable.h"

namespace engine {
struct Material;
}

enum class BodyParts {
    Face,
    Hair,
    Eyebrow,
    Beard,
    Ear,
    Torso,
    Arm_Upper_Right,
    Arm_Upper_Left,
    Arm_Lower_Right,
    Arm_Lower_Left,
    Hand_Right,
    Hand_Left,
    Hips,
    Leg_Right,
    Leg_Left,
};

/// The meshes that a body of that gender can have for a part.
const AppearanceScriptable::Meshes& MeshesOf(const AppearanceScriptable& asset, Gender gender, BodyParts part);

/// Sets the skin's colour together with the two that follow from it: its shade and the stubble's.
void PaintSkin(Material& material, Color skin);

/// What one entry of a stored appearance says: the name of a mesh, and a colour.
struct AppearanceEntry {
    const char* type_data;
    /// The skin has no mesh, and always the id `SkinId`.
    std::optional<BodyParts> part;
    const char* colorSlot;
};

inline constexpr const char* SkinId = "1";

/// In the order in which they are stored.
inline constexpr std::array<AppearanceEntry, 6> AppearanceEntries{{
    {"face", BodyParts::Face, "_Color_Tattoo"},
    {"hair", BodyParts::Hair, "_Color_Hair"},
    {"eye_brows", BodyParts::Eyebrow, "_Color_Eyebrow"},
    {"beard", BodyParts::Beard, "_Color_Beard_1"},
    {"ear", BodyParts::Ear, "_Color_Eye"},
    {"skin", std::nullopt, "_Color_Skin_1"},
}};
