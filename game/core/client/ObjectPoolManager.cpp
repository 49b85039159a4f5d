/*
 * Keeps one queue of inactive objects per key and lends them out, so that windows, weapons,
 * effects and projectiles reuse copies. `GererateAllObjectPools` must run first, as it turns the
 * descriptions into pools. The public getters go through `Take` and then place and activate the
 * object in their own way; the public returns end in `Return`, which puts it back under the pool's
 * parent. A borrower must give an object back under the key it was taken with, since nothing
 * records where it came from.
 */
#include "game/core/client/ObjectPoolManager.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/DamageableObject.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/BaseItem.h"
#include "game/quests/InteractType.h"

REGISTER_COMPONENT(ObjectPoolManager);
REGISTER_COMPONENT(MeshObject);
REGISTER_COMPONENT(MeshPool);

namespace {

// How many copies an interface pool adds when it runs dry; effect and projectile pools add one.
constexpr int InterfaceGrowth = 10;

void ResetPlacement(Object& object) {
    object.SetLocalScale(Vec3(1));
    object.SetLocalPosition(Vec3(0));
}

}  // namespace

// The pools

void ObjectPoolManager::GererateAllObjectPools() {
    // Interface pools each look up their parent by key, while the other three kinds share one
    // parent per kind.
    for (const ObjectPool& description : UIDataPools)
        Build(description, GetParentPool(description.itemKey), InterfaceGrowth);
    for (const ObjectPool& description : vfxDataPool)
        Build(description, vfxParent, 1);
    // A weapon pool grows by its starting size: a `qty` of 8 adds 8 more. A `qty` of 0 still adds
    // 1, for `Take` reads the front of the queue straight after growing and needs something there.
    for (const ObjectPool& description : meshDataPool)
        Build(description, MeshlPool, std::max(1, description.qty));
    for (const ObjectPool& description : DamageablePool)
        Build(description, DamageableParent, 1);
}

// `mesh` wins over `item` when both are set. The first description of a key is kept, and a later
// one is logged and skipped.
void ObjectPoolManager::Build(const ObjectPool& description, Ref<Object> parent, int growth) {
    const TemplatePtr original = description.mesh ? description.mesh : description.item;
    if (!original || pools.contains(description.itemKey)) {
        LogError("The pool {} has no template, or is described twice.", EnumName(description.itemKey));
        return;
    }
    Pool& pool = pools[description.itemKey] = {original, parent, growth};
    // The pool is already in the map here, so its key is known even if filling stops part-way;
    // `Take` makes further copies on demand.
    Guarded("filling a pool", [&] { AddPool(pool, description.qty); });
}

// A copy is active for a moment, so that its creation hooks have run even if it is lent to a hidden window.
void ObjectPoolManager::AddPool(Pool& pool, int count) {
    for (int made = 0; made < count; ++made)
        pool.waiting.emplace_back(Instantiate(pool.original, {.parent = pool.parent}))->SetActive(false);
}

ObjectPoolManager::Pool& ObjectPoolManager::PoolOf(PoolKeys key) {
    const auto found = pools.find(key);
    // Throws instead of adding an entry as `operator[]` would, since a pool without a template
    // could not make copies.
    if (found == pools.end())
        throw std::logic_error(fmt::format("there is no pool {}", EnumName(key)));
    return found->second;
}

std::size_t ObjectPoolManager::Waiting(PoolKeys key) const {
    // Counts entries, so objects destroyed while waiting are included until the next `Take` drops
    // them. An unknown key gives 0 and does not throw.
    return pools.contains(key) ? pools.at(key).waiting.size() : 0;
}

// The object comes out inactive and still under the pool's parent; the callers place it and switch
// it on.
Ref<Object> ObjectPoolManager::Take(PoolKeys key) {
    Pool& pool = PoolOf(key);
    // Waiting objects can be destroyed along with their parent, and must go before the queue is
    // judged empty.
    std::erase_if(pool.waiting, [](const Ref<Object>& object) { return !object || object->IsBeingDestroyed(); });
    // With a growth of 10, a dry pool makes ten copies, lends the first and keeps nine waiting.
    if (pool.waiting.empty())
        AddPool(pool, pool.growth);
    const Ref<Object> object = pool.waiting.front();
    pool.waiting.pop_front();
    return object;
}

void ObjectPoolManager::Return(PoolKeys key, Ref<Object> object) {
    Pool& pool = PoolOf(key);
    // Searches the whole queue. Without this, an object returned twice would wait twice and later
    // be lent to two borrowers at once.
    if (!object || object->IsBeingDestroyed() || std::ranges::count(pool.waiting, object) > 0)
        return;
    pool.waiting.push_back(object);
    object->SetActive(false);
    object->SetParent(pool.parent, KeepPose::Local);
}

Ref<Object> ObjectPoolManager::GetParentPool(PoolKeys key) const {
    using enum PoolKeys;
    if (key == meshObject)
        return MeshlPool;
    // Relies on the order of `PoolKeys`: whatever is declared from `vfx_Fist` to `defaultGather`
    // counts as an effect.
    if (key >= vfx_Fist && key <= defaultGather)
        return vfxParent;
    const std::map<PoolKeys, Ref<Object>> parents{{shopItem, shopItemPool},
                                                  {interactedButton, interactedButtonPool},
                                                  {choiceDialogue, choiceDialoguePool},
                                                  {questBox, questBlockPool},
                                                  {questSelect, questSelectPool},
                                                  {navigation, navigationPool},
                                                  {obtainedObject, ObtainedObjectPool},
                                                  {questIcon, questIconPool},
                                                  {cursorPoint, cursorPointPool},
                                                  {skillItem, skillItemPool},
                                                  {buffIcon, buffDisplayPool},
                                                  {mapIcon, mapIconPool},
                                                  {damageableObject, DamageableParent},
                                                  {receiverMessage, receiverMessagePool},
                                                  {senderMessage, senderMessagePool}};
    // A key that is not in the table waits with the normal items.
    return parents.contains(key) ? parents.at(key) : normalItemPool;
}

// The interface

Ref<Object> ObjectPoolManager::GetUIObjectInPool(PoolKeys key, Ref<Object> parent) {
    const Ref<Object> object = Take(key);
    // Parented first, because the reset sets local values, and activated last, so that it appears
    // already in place.
    object->SetParent(parent, KeepPose::Local);
    ResetPlacement(*object);
    object->SetActive(true);
    return object;
}

Ref<ItemUIDisplayer> ObjectPoolManager::GetUIItem(PoolKeys key, Ref<Object> parent, bool active) {
    const auto tile = GetSpecificUIObject<ItemUIDisplayer>(key, parent, active);
    // Drops the handlers of the previous borrower, whose window would otherwise still react to
    // clicks on this tile.
    tile->ItemButton->Clicked.Clear();
    return tile;
}

Ref<BaseItem> ObjectPoolManager::GetBaseitemObject(PoolKeys key, Ref<Object> parent, bool active) {
    return GetSpecificUIObject<BaseItem>(key, parent, active);
}

Ref<SpriteRenderer> ObjectPoolManager::GetIconUI(PoolKeys key, Ref<Object> parent) {
    return GetSpecificUIObject<SpriteRenderer>(key, parent);
}

// Serves `GetSpecificUIObject` when the object lacks the wanted component: the object goes back to
// its pool and the caller receives an empty reference.
void ObjectPoolManager::RefuseObject(PoolKeys key, Object& object) {
    LogError("{} is not valid in {}", "", EnumName(key));
    ReturnUIObjectToPool(key, object);
}

void ObjectPoolManager::ReturnUIObjectToPool(PoolKeys key, Ref<Object> object) {
    if (!object)
        return;
    // A tile clears its own contents before it waits; other objects go back as they are.
    if (const auto tile = object->GetComponent<ItemUIDisplayer>())
        tile->Recycle();
    Return(key, object);
    // `Return` keeps the local pose, so a scale set by the borrower, such as the 1.3 of the item
    // detail pop-up, is undone here.
    ResetPlacement(*object);
}

// Weapons

Ref<Object> ObjectPoolManager::GetModelByItemID(const std::string& itemId, Ref<Object> parent) {
    const Ref<Object> weapon = GetUIObjectInPool(PoolKeys::meshObject, parent);
    weapon->GetComponent<MeshObject>()->meshFilter->SetMesh(TavrinsDataBase::Instance()->GetWeaponMeshByItemId(itemId));
    // Taking the object reset only its position and scale, so the last holder's rotation would
    // remain.
    weapon->SetLocalRotation(Quat(1, 0, 0, 0));
    weapon->SetName(itemId);
    // The layer also stays from the last holder, so the weapon takes that of its new parent.
    if (parent)
        weapon->SetLayer(parent->Layer());
    return weapon;
}

void ObjectPoolManager::ReturnWeaponToPool(Ref<Object> weapon) {
    Return(PoolKeys::meshObject, weapon);
}

// Effects and projectiles

Ref<ParticleSystem> ObjectPoolManager::TakeEffect(PoolKeys key) {
    // Unlike an interface object, an effect is neither reparented nor reset; it stays under the
    // pool's parent until the caller moves it.
    const Ref<Object> effect = Take(key);
    effect->SetActive(true);
    return effect->GetComponent<ParticleSystem>();
}

Ref<ParticleSystem> ObjectPoolManager::GetInteractVFX(InteractType type) {
    return TakeEffect(GetInteractVFXKey(type));
}

void ObjectPoolManager::ReturnInteractVFXtoPool(Ref<ParticleSystem> effect, InteractType type) {
    // The type must be the one the effect was taken with, or it joins another pool and is later
    // lent as the wrong effect. The same holds for the rarity of an orb.
    if (effect)
        Return(GetInteractVFXKey(type), effect->GetObject());
}

Ref<ParticleSystem> ObjectPoolManager::GetOrbVFXPool(std::string_view rarity) {
    return TakeEffect(GetVFXItemKey(rarity));
}

void ObjectPoolManager::ReturnVFXItemtoPool(Ref<ParticleSystem> effect, std::string_view rarity) {
    if (effect)
        Return(GetVFXItemKey(rarity), effect->GetObject());
}

Ref<DamageableObject> ObjectPoolManager::GetDamageableObject(PoolKeys key, const Object& spawn) {
    const Ref<Object> projectile = Take(key);
    // Posed before it is activated, so that it starts from the spawn and not from where it last
    // ended.
    projectile->SetPose(spawn.Position(), spawn.Rotation());
    projectile->SetActive(true);
    return projectile->GetComponent<DamageableObject>();
}

void ObjectPoolManager::ReturnDamageableObjectToPool(PoolKeys key, Ref<DamageableObject> projectile) {
    if (projectile)
        Return(key, projectile->GetObject());
}

PoolKeys ObjectPoolManager::GetInteractVFXKey(InteractType type) {
    switch (type) {
    case InteractType::Pick:
        return PoolKeys::pick;
    case InteractType::Cutting:
        return PoolKeys::cutting;
    case InteractType::Mining:
        return PoolKeys::mining;
    default:
        return PoolKeys::defaultGather;
    }
}

PoolKeys ObjectPoolManager::GetVFXItemKey(std::string_view rarity) {
    // The orbs' keys follow the order of the rarities.
    const auto known = ParseEnum<Rarity>(rarity);
    // A rarity whose value is 2 gives the key two after `vfx_Common`; text that names no rarity
    // gives `vfx_EXP`.
    return known ? PoolKeys(int(PoolKeys::vfx_Common) + int(*known)) : PoolKeys::vfx_EXP;
}

PoolKeys ObjectPoolManager::GetPoolKeybyItemType(int weaponType) {
    // Type 2 gives the key two after `vfx_Fist`, while 0, 4 or a negative number gives `vfx_Fist`
    // itself. The three keys must therefore follow it in the order of the weapon types.
    return weaponType >= 1 && weaponType <= 3 ? PoolKeys(int(PoolKeys::vfx_Fist) + weaponType) : PoolKeys::vfx_Fist;
}

TemplatePtr ObjectPoolManager::GetVFXref(int weaponType) const {
    // Looks in the descriptions, not the pools, so the caller gets the template itself and has
    // nothing to return. The result is null when no effect is described for the weapon.
    const auto found = std::ranges::find(vfxDataPool, GetPoolKeybyItemType(weaponType), &ObjectPool::itemKey);
    return found == vfxDataPool.end() ? nullptr : found->item;
}
