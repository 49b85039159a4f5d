#pragma once

#include "game/core/Engine.h"

namespace engine {
class Collider;
class SkinnedMeshRenderer;
}  // namespace engine

/// Names the pieces of the player's template that other parts need: layers, renderers, holders and probes.
class AttachPoint : public Component {
public:
    LayerMask enemyLayer, groundLayer, playerLayer, raycastLayer, wallLayer, waterLayer, friendLayer;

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

    /// The two camera rigs exist only on the owner.
    Ref<Object> ThirdPersonCam, CombatCam;
    Ref<Object> LookAtPosition, FxHit, ShootingPoint, Head_Tranform, DamagePopUp;
    Ref<Object> WeaponHolder_L, WeaponHolder_R, Back_WeaponHolder_Main, Back_WeaponHolder_Sub;
    /// The attack boxes only give a place and a size to hit tests; they stay disabled.
    Ref<Collider> AttackPoint_L, AttackPoint_R, CurrentAttackPoint;
    Ref<Object> NearestTargetCheckPoint, TriggerClimbToTopPoint, TriggerSwimPoint, TriggerWallPoint;
    Ref<Object> VfxHolder, VfxSkillActive, VfxSkillHolder;

    void Fields(auto&& field) {
        ArmourFields(field);
        BodyFields(field);
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, enemyLayer, groundLayer, playerLayer, raycastLayer, wallLayer, waterLayer,
                        friendLayer, ThirdPersonCam, CombatCam, LookAtPosition, FxHit, ShootingPoint, Head_Tranform,
                        DamagePopUp, WeaponHolder_L, WeaponHolder_R, Back_WeaponHolder_Main, Back_WeaponHolder_Sub,
                        AttackPoint_L, AttackPoint_R, CurrentAttackPoint, NearestTargetCheckPoint,
                        TriggerClimbToTopPoint, TriggerSwimPoint, TriggerWallPoint, VfxHolder, VfxSkillActive,
                        VfxSkillHolder)
    }
    OPERATIONS(SwitchAttackPoint)

    int FriendLayerIndex() const;
    /// 0 is the left box, anything else the right.
    void SwitchAttackPoint(int index) { CurrentAttackPoint = index == 0 ? AttackPoint_L : AttackPoint_R; }
    /// Moves the looks of another player's avatar to the friend layer.
    void ClientInitAttackLayer();

private:
    void ArmourFields(auto&& field) {
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, helm_SkinnedMeshRenderer, torso_SkinnedMeshRenderer,
                        back_SkinnedMeshRenderer, shoulderLeft_SkinnedMeshRenderer, armUpperLeft_SkinnedMeshRenderer,
                        armLowerLeft_SkinnedMeshRenderer, handLeft_SkinnedMeshRenderer,
                        ShoulderRight_SkinnedMeshRenderer, armUpperRight_SkinnedMeshRenderer,
                        armLowerRight_SkinnedMeshRenderer, handRight_SkinnedMeshRenderer, hips_SkinnedMeshRenderer,
                        kneeLeft_SkinnedMeshRenderer, legLeft_SkinnedMeshRenderer, kneeRight_SkinnedMeshRenderer,
                        legRight_SkinnedMeshRenderer)
    }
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
