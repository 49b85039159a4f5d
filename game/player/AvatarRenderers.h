/*
 * Holds an avatar's skinned renderers in two groups, armour and body, and gives one way to walk
 * over both. Fields hands the caller's visitor first to the armour list and then to the body list.
 * AttachPoint uses it in two ways: its own Fields calls this one before visiting its own members,
 * and ClientInitAttackLayer passes a lambda that changes the layer of each renderer's object.
 */
#pragma once

#include "game/core/Engine.h"

namespace engine {
class SkinnedMeshRenderer;
}

/// The renderers of "Player/Renderers", for any component that dresses an avatar.
struct AvatarRenderers {
    /// The armour.
    Ref<SkinnedMeshRenderer> helm_SkinnedMeshRenderer, torso_SkinnedMeshRenderer, back_SkinnedMeshRenderer,
        shoulderLeft_SkinnedMeshRenderer, armUpperLeft_SkinnedMeshRenderer, armLowerLeft_SkinnedMeshRenderer,
        handLeft_SkinnedMeshRenderer, ShoulderRight_SkinnedMeshRenderer, armUpperRight_SkinnedMeshRenderer,
        armLowerRight_SkinnedMeshRenderer, handRight_SkinnedMeshRenderer, hips_SkinnedMeshRenderer,
        kneeLeft_SkinnedMeshRenderer, legLeft_SkinnedMeshRenderer, kneeRight_SkinnedMeshRenderer,
        legRight_SkinnedMeshRenderer;
    /// The body under it.
    Ref<SkinnedMeshRenderer> B_face_SkinnedMeshRenderer, B_ear_SkinnedMeshRenderer, B_hair_SkinnedMeshRenderer,
        B_eyebrow_SkinnedMeshRenderer, B_beard_SkinnedMeshRenderer, B_helm_SkinnedMeshRenderer,
        B_torso_SkinnedMeshRenderer, B_back_SkinnedMeshRenderer, B_shoulderLeft_SkinnedMeshRenderer,
        B_armUpperLeft_SkinnedMeshRenderer, B_armLowerLeft_SkinnedMeshRenderer, B_handLeft_SkinnedMeshRenderer,
        B_ShoulderRight_SkinnedMeshRenderer, B_armUpperRight_SkinnedMeshRenderer, B_armLowerRight_SkinnedMeshRenderer,
        B_handRight_SkinnedMeshRenderer, B_hips_SkinnedMeshRenderer, B_kneeLeft_SkinnedMeshRenderer,
        B_legLeft_SkinnedMeshRenderer, B_kneeRight_SkinnedMeshRenderer, B_legRight_SkinnedMeshRenderer;

    // The visitor is called with a string view and a renderer reference, as the lambda in
    // AttachPoint::ClientInitAttackLayer shows. It is passed on as an lvalue, so both groups use
    // the same visitor and any state it gathers.
    void Fields(auto&& field) {
        ArmourFields(field);
        BodyFields(field);
    }

private:
    // A new armour member has to be added here as well as to the declaration above, or a walk
    // through Fields passes it by.
    void ArmourFields(auto&& field) {
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, helm_SkinnedMeshRenderer, torso_SkinnedMeshRenderer,
                        back_SkinnedMeshRenderer, shoulderLeft_SkinnedMeshRenderer, armUpperLeft_SkinnedMeshRenderer,
                        armLowerLeft_SkinnedMeshRenderer, handLeft_SkinnedMeshRenderer,
                        ShoulderRight_SkinnedMeshRenderer, armUpperRight_SkinnedMeshRenderer,
                        armLowerRight_SkinnedMeshRenderer, handRight_SkinnedMeshRenderer, hips_SkinnedMeshRenderer,
                        kneeLeft_SkinnedMeshRenderer, legLeft_SkinnedMeshRenderer, kneeRight_SkinnedMeshRenderer,
                        legRight_SkinnedMeshRenderer)
    }
    // Face, ear, hair, eyebrow and beard have no armour counterpart. The other names repeat the
    // armour's with B_ in front, so check the prefix when adding to either list.
    void BodyFields(auto&& field) {
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, B_face_SkinnedMeshRenderer, B_ear_SkinnedMeshRenderer,
                        B_hair_SkinnedMeshRenderer, B_eyebrow_SkinnedMeshRenderer, B_beard_SkinnedMeshRenderer,
                        B_helm_SkinnedMeshRenderer, B_torso_SkinnedMeshRenderer, B_back_SkinnedMeshRenderer,
                        B_shoulderLeft_SkinnedMeshRenderer, B_armUpperLeft_SkinnedMeshRenderer,
                        B_armLowerLeft_SkinnedMeshRenderer, B_handLeft_SkinnedMeshRenderer,
                        B_ShoulderRight_SkinnedMeshRenderer, B_armUpperRight_SkinnedMeshRenderer,
                        B_armLowerRight_SkinnedMeshRenderer, B_handRight_SkinnedMeshRenderer,
                        B_hips_SkinnedMeshRenderer, B_kneeLeft_SkinnedMeshRenderer, B_legLeft_SkinnedMeshRenderer,
                        B_kneeRight_SkinnedMeshRenderer, B_legRight_SkinnedMeshRenderer)
    }
};
