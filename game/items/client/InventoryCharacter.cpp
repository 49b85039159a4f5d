/*
 * Changes the look of a stand-alone figure and lets a pointer turn an object. Weapon and armour
 * meshes are looked up by item id in TavrinsDataBase, and the weapon's id also picks the animation
 * trigger, which is remembered and fired again whenever the figure is enabled. GenerateMat has to
 * run before SetSkinColor, which paints just the parts collected there. The turning is separate:
 * the start of a drag stores the pointer's position, and each later move is measured from the last
 * one stored.
 */
#include "game/items/client/InventoryCharacter.h"

#include "engine/content/Registry.h"
#include "game/account/AppearanceParts.h"
#include "game/core/StringEx.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSyncVar.h"
#include "game/player/client/Armour.h"

REGISTER_COMPONENT(InventoryCharacter);
REGISTER_COMPONENT(InventoryCharacterManager);

void InventoryCharacter::GenerateMat() {
    bodypartSkinnedMeshs = {
        B_face_SkinnedMeshRenderer,          B_ear_SkinnedMeshRenderer,           B_torso_SkinnedMeshRenderer,
        B_armLowerLeft_SkinnedMeshRenderer,  B_armLowerRight_SkinnedMeshRenderer, B_armUpperLeft_SkinnedMeshRenderer,
        B_armUpperRight_SkinnedMeshRenderer, B_handLeft_SkinnedMeshRenderer,      B_handRight_SkinnedMeshRenderer,
        B_hips_SkinnedMeshRenderer,          B_legLeft_SkinnedMeshRenderer,       B_legRight_SkinnedMeshRenderer};
}

void InventoryCharacter::SetSkinColor() {
    constexpr int SkinEntry = 5;
    const auto& entry = LocalPlayer()->PlayerSyncVar->playerAppearance.Get()->appearance.at(SkinEntry);
    // A null entry falls back to white. The appearance list itself must reach index 5.
    const Color skin = entry ? StringEx::ToColor(entry->color) : Color::White;
    for (const Ref<SkinnedMeshRenderer>& part : bodypartSkinnedMeshs)
        PaintSkin(*part->OwnMaterial(), skin);
}

void InventoryCharacter::ChangeWeapon(const std::string& modelId) {
    R_Weapon->SetMesh(TavrinsDataBase::Instance()->GetWeaponMeshByItemId(modelId));
    SetAnimation(modelId);
}

void InventoryCharacter::SetAnimation(std::string_view itemId) {
    _refAnimatorState = GetTriggerCondition(itemId);
    anim->SetTrigger(_refAnimatorState);
}

std::string InventoryCharacter::GetTriggerCondition(std::string_view itemId) {
    // The fourth character of the id decides: '2' gives "Lance", while the 'C' of "MISC001" gives
    // "Hand". Ids of three characters or fewer, the empty one included, count as '0' and also give
    // "Hand".
    const char kind = itemId.size() > 3 ? itemId[3] : '0';
    return kind == '1' ? "Sword" : kind == '2' ? "Lance" : kind == '3' ? "Axe" : "Hand";
}

void InventoryCharacter::ChangeEquipmentMesh(const std::string& modelId) {
    for (const auto& mesh : TavrinsDataBase::Instance()->GetEquipmentsMeshByitemID(modelId, "M"))
        Armour::PutOn(*this, mesh, modelId == Armour::WornOverTheBody);
}

void InventoryCharacter::UnequipEquipmentMesh(const std::string& modelId) {
    for (const auto& mesh : TavrinsDataBase::Instance()->GetEquipmentsMeshByitemID(modelId, "M"))
        Armour::TakeOff(*this, *mesh);
}

void InventoryCharacterManager::OnStart() {
    const Ref<PointerEvents> eventTrigger = GetObject().GetOrAddComponent<PointerEvents>();
    eventTrigger->DragBegan.Add(this, &InventoryCharacterManager::OnBeginDrag);
    eventTrigger->Dragged.Add(this, &InventoryCharacterManager::OnDrag);
}

void InventoryCharacterManager::OnDrag(const PointerEvent& pointer) {
    // With a speed of 100, a y that grows by 10 in a frame of 0.02 seconds turns the object by -20
    // degrees. Sideways movement has no effect.
    const float degrees = rotationSpeed * -(pointer.position.y - lastDragPosition.y) * Time().delta;
    targetobject->SetRotation(AngleAxis(degrees, Axis::Up) * targetobject->Rotation());
    lastDragPosition = pointer.position;
}
