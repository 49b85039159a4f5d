#pragma once

#include "game/player/AvatarRenderers.h"

namespace engine {
class Collider;
}  // namespace engine

/// Names the pieces of the player's template that other parts need: layers, renderers, holders and probes.
class AttachPoint : public Component, public AvatarRenderers {
public:
    LayerMask enemyLayer, groundLayer, playerLayer, raycastLayer, wallLayer, waterLayer, friendLayer;

    /// The two camera rigs exist only on the owner.
    Ref<Object> ThirdPersonCam, CombatCam;
    Ref<Object> LookAtPosition, FxHit, ShootingPoint, Head_Tranform, DamagePopUp;
    Ref<Object> WeaponHolder_L, WeaponHolder_R, Back_WeaponHolder_Main, Back_WeaponHolder_Sub;
    /// The attack boxes only give a place and a size to hit tests; they stay disabled.
    Ref<Collider> AttackPoint_L, AttackPoint_R, CurrentAttackPoint;
    Ref<Object> NearestTargetCheckPoint, TriggerClimbToTopPoint, TriggerSwimPoint, TriggerWallPoint;
    Ref<Object> VfxHolder, VfxSkillActive, VfxSkillHolder;

    void Fields(auto&& field) {
        AvatarRenderers::Fields(field);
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
};
