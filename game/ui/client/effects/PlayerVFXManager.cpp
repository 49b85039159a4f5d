/*
 * Keeps a queue of idle effects for each pool of a weapon kind or an element, both handled by the
 * same templates. Take lends the front effect, growing the pool if it is empty, and PutBack
 * returns it to the queue under the pool's parent. Weapon effects are also switched off and
 * trimmed on return; element effects are not.
 */
#include "game/ui/client/effects/PlayerVFXManager.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "game/items/Equipable_type.h"

REGISTER_COMPONENT(PlayerVFXManager);

namespace {

/// The first pool with the key, or null.
template <class Key>
ObjectPoolData<Key>* Find(std::vector<ObjectPoolData<Key>>& pools, std::type_identity_t<std::optional<Key>> key) {
    // An empty key equals no pool's key, so a weapon kind without a VFXKey ends in null here.
    const auto found = std::ranges::find_if(pools, [&](const auto& pool) { return pool.Key == key; });
    return found == pools.end() ? nullptr : &*found;
}

template <class Key>
void Grow(ObjectPoolData<Key>& pool, Object& owner) {
    if (!pool.Parent)
        pool.Parent = Object::Create(EnumName(pool.Key) + "Pools", owner);
    // At least one copy is made even for a Size of 0, because Take reads the front of the queue
    // right after growing.
    for (int made = 0; made < std::max(pool.Size, 1); ++made)
        pool.idle.push_back(Instantiate(pool.Item, {.parent = pool.Parent}));
}

template <class Key>
void Build(std::vector<ObjectPoolData<Key>>& pools, Object& owner) {
    // Of several pools with one key just the first is built, as Find would not reach the others. A
    // pool that has its parent is skipped, so a repeated call adds no copies.
    for (auto& pool : pools)
        if (Find(pools, pool.Key) == &pool && !pool.Parent)
            Grow(pool, owner);
}

template <class Key>
Ref<Object> Take(ObjectPoolData<Key>* pool, Object& owner) {
    if (!pool)
        return nullptr;
    if (pool->idle.empty())
        Grow(*pool, owner);
    const Ref<Object> effect = pool->idle.front();
    pool->idle.pop_front();
    return effect;
}

/// False for an effect that has gone with its bearer, or that is back already.
template <class Key>
bool PutBack(ObjectPoolData<Key>* pool, const Ref<Object>& effect) {
    if (!pool || !effect || effect->IsBeingDestroyed() || std::ranges::count(pool->idle, effect))
        return false;
    effect->SetParent(pool->Parent, KeepPose::Local);
    pool->idle.push_back(effect);
    return true;
}

std::optional<VFXKey> KeyOf(Equipable_type type) {
    return ParseEnum<VFXKey>(EnumName(type));
}

}  // namespace

void PlayerVFXManager::LocalInitialized() {
    Build(PoolDatas, GetObject());
    Build(ElementPoolDatas, GetObject());
}

Ref<Object> PlayerVFXManager::GetVFX(Equipable_type type, Ref<Object> parent) {
    const Ref<Object> effect = Take(Find(PoolDatas, KeyOf(type)), GetObject());
    if (effect && parent)
        effect->SetParent(parent, KeepPose::Local);
    return effect;
}

void PlayerVFXManager::PackVFX(Ref<Object> playerVFXHolder, Ref<Object> VFXParent) {
    for (const Ref<Object>& place : playerVFXHolder->Children())
        if (place != VFXParent && place->Name() != "Tools" && place->Name() != "Water")
            for (const Ref<Object>& piece : place->Children())
                piece->SetParent(VFXParent, KeepPose::Local);
}

void PlayerVFXManager::ReturnVFXToPool(Equipable_type type, Ref<Object> poolItem) {
    VFXPool* pool = Find(PoolDatas, KeyOf(type));
    // A second return of the same effect stops here; queued twice, it could be lent to two bearers
    // at once.
    if (!PutBack(pool, poolItem))
        return;
    poolItem->SetActive(false);
    if (std::ssize(pool->idle) > pool->Size)
        LogInfo("Clear temporary pools {}", pool->idle.size());
    // With a Size of 1, two effects lent together leave two idle when both are back, and the one
    // returned first is destroyed.
    for (; std::ssize(pool->idle) > pool->Size; pool->idle.pop_front())
        pool->idle.front()->Destroy();
}

Ref<Object> PlayerVFXManager::GetCombatParticle(Element element) {
    return Take(Find(ElementPoolDatas, element), GetObject());
}

void PlayerVFXManager::ReturnParticletoPool(Element element, Ref<Object> item) {
    PutBack(Find(ElementPoolDatas, element), item);
}
