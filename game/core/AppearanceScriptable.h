/*
 * Holds one list of meshes for each body part, in a male and a female set with the same parts,
 * plus three lists that both share. It is pure data, which TavrinsDatabaseManager loads at
 * start-up.
 */
#pragma once

#include "engine/content/Mesh.h"
#include "game/core/Engine.h"

/// The meshes that a body is put together from. An appearance id is an index into its part's list.
class AppearanceScriptable : public Asset {
public:
    using Meshes = std::vector<std::shared_ptr<const Mesh>>;

    // Because an id is a position, removing or inserting a mesh in the middle of a list changes
    // the look of every id after it. New meshes belong at the end.
    Meshes maleHead, maleFace, maleEyebrow, maleTorso, maleBack, maleShoulderLeft, maleShoulderRight, maleArmUpperLeft,
        maleArmUpperRight, maleArmLowerLeft, maleArmLowerRight, maleHandLeft, maleHandRight, maleHips, maleKneeLeft,
        maleKneeRight, maleLegLeft, maleLegRight;
    Meshes femaleHead, femaleFace, femaleEyebrow, femaleTorso, femaleBack, femaleShoulderLeft, femaleShoulderRight,
        femaleArmUpperLeft, femaleArmUpperRight, femaleArmLowerLeft, femaleArmLowerRight, femaleHandLeft,
        femaleHandRight, femaleHips, femaleKneeLeft, femaleKneeRight, femaleLegLeft, femaleLegRight;
    // These have no separate male and female lists, so an id means the same mesh for both.
    Meshes ear, hair, beard;

    // Names each list declared above once more, so a new list has to be added in both places.
    FIELDS(maleHead, maleFace, maleEyebrow, maleTorso, maleBack, maleShoulderLeft, maleShoulderRight, maleArmUpperLeft,
           maleArmUpperRight, maleArmLowerLeft, maleArmLowerRight, maleHandLeft, maleHandRight, maleHips, maleKneeLeft,
           maleKneeRight, maleLegLeft, maleLegRight, femaleHead, femaleFace, femaleEyebrow, femaleTorso, femaleBack,
           femaleShoulderLeft, femaleShoulderRight, femaleArmUpperLeft, femaleArmUpperRight, femaleArmLowerLeft,
           femaleArmLowerRight, femaleHandLeft, femaleHandRight, femaleHips, femaleKneeLeft, femaleKneeRight,
           femaleLegLeft, femaleLegRight, ear, hair, beard)
};
