/*
 * Picks the mesh list for a body part and gender from a table of member pointers, and derives a
 * material's skin shades from one colour.
 */
#include "game/account/AppearanceParts.h"

#include "engine/render/Material.h"

const AppearanceScriptable::Meshes& MeshesOf(const AppearanceScriptable& asset, Gender gender, BodyParts part) {
    using A = AppearanceScriptable;
    // Rows are indexed by the value of BodyParts, so both must keep the same order. Hair, beard
    // and ear share one list between the genders.
    static constexpr A::Meshes A::* Lists[][2] = {
        {&A::maleFace, &A::femaleFace},
        {&A::hair, &A::hair},
        {&A::maleEyebrow, &A::femaleEyebrow},
        {&A::beard, &A::beard},
        {&A::ear, &A::ear},
        {&A::maleTorso, &A::femaleTorso},
        {&A::maleArmUpperRight, &A::femaleArmUpperRight},
        {&A::maleArmUpperLeft, &A::femaleArmUpperLeft},
        {&A::maleArmLowerRight, &A::femaleArmLowerRight},
        {&A::maleArmLowerLeft, &A::femaleArmLowerLeft},
        {&A::maleHandRight, &A::femaleHandRight},
        {&A::maleHandLeft, &A::femaleHandLeft},
        {&A::maleHips, &A::femaleHips},
        {&A::maleLegRight, &A::femaleLegRight},
        {&A::maleLegLeft, &A::femaleLegLeft},
    };
    return asset.*Lists[static_cast<int>(part)][gender == Gender::Female];
}

void PaintSkin(Material& material, Color skin) {
    constexpr float Darker = 0.3f;
    const float value = std::max({skin.r, skin.g, skin.b});
    material.SetColor("_Color_Skin_1", skin);
    material.SetColor("_Color_Beard_2", skin);
    // Lowers the brightest channel by 0.3 and keeps the hue: 0.8 is scaled by 0.625 to 0.5. At 0.3
    // or below the factor is 0, which also avoids dividing by zero.
    material.SetColor("_Color_Skin_2", (skin * (value > Darker ? (value - Darker) / value : 0)).WithAlpha(1));
}
