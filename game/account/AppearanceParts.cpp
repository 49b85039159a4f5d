#include "game/account/AppearanceParts.h"

const AppearanceScriptable::Meshes& MeshesOf(const AppearanceScriptable& asset, Gender gender, BodyParts part) {
    using A = AppearanceScriptable;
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
