#pragma once

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/PointerEvents.h"
#include "game/core/Singleton.h"
#include "game/player/AvatarRenderers.h"

/// Dresses the stand-alone figure "Items/Figure", which has a man's body. The bag shows the player instead.
class InventoryCharacter : public Singleton<InventoryCharacter>, public AvatarRenderers {
public:
    Ref<Object> WeaponHolder_L, WeaponHolder_R;
    Ref<MeshRenderer> R_Weapon;
    Ref<Animator> anim;
    FIELDS_WITH_BASE(AvatarRenderers, WeaponHolder_L, WeaponHolder_R, R_Weapon, anim)

    void LocalInitialized() {}
    /// Collects the parts that `SetSkinColor` gives the local player's skin.
    void GenerateMat();
    void SetSkinColor();

    /// An empty id is bare hands.
    void ChangeWeapon(const std::string& modelId);
    void SetAnimation(std::string_view itemId);
    static std::string GetTriggerCondition(std::string_view itemId);
    void ChangeEquipmentMesh(const std::string& modelId);
    void UnequipEquipmentMesh(const std::string& modelId);

private:
    void OnEnable() override { anim->SetTrigger(_refAnimatorState); }

    std::string _refAnimatorState = "Hand";
    std::vector<Ref<SkinnedMeshRenderer>> bodypartSkinnedMeshs;
};

/// Turns an object while a pointer is dragged up or down its own widget.
class InventoryCharacterManager : public Component {
public:
    float rotationSpeed = 100;
    Ref<Object> targetobject;
    FIELDS(rotationSpeed, targetobject)

private:
    void OnStart() override;
    void OnBeginDrag(const PointerEvent& pointer) { lastDragPosition = pointer.position; }
    void OnDrag(const PointerEvent& pointer);

    Vec2 lastDragPosition{0};
};
