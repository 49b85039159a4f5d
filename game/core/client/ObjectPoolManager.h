#pragma once

#include <deque>
#include <map>

#include "game/core/Singleton.h"
#include "game/core/client/ObjectPool.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

class BaseItem;
class DamageableObject;
class ItemUIDisplayer;
enum class InteractType;

/// Hands out ready-made objects by key, oldest first, and makes more when a pool runs dry. An object is either
/// lent or waiting, never both, so returning one twice is harmless. A key without a description throws.
class ObjectPoolManager : public Singleton<ObjectPoolManager> {
public:
    Ref<Object> normalItemPool, shopItemPool, interactedButtonPool, ObtainedObjectPool, skillItemPool, buffDisplayPool,
        receiverMessagePool, senderMessagePool, questBlockPool, choiceDialoguePool, questSelectPool, navigationPool,
        questIconPool, mapIconPool, cursorPointPool, MeshlPool, vfxParent, DamageableParent;
    std::vector<ObjectPool> UIDataPools, vfxDataPool, meshDataPool, DamageablePool;

    FIELDS(normalItemPool, shopItemPool, interactedButtonPool, ObtainedObjectPool, skillItemPool, buffDisplayPool,
           receiverMessagePool, senderMessagePool, questBlockPool, choiceDialoguePool, questSelectPool, navigationPool,
           questIconPool, mapIconPool, cursorPointPool, MeshlPool, vfxParent, DamageableParent, UIDataPools,
           vfxDataPool, meshDataPool, DamageablePool)

    void GererateAllObjectPools();
    /// Where the key's copies wait.
    Ref<Object> GetParentPool(PoolKeys key) const;
    std::size_t Waiting(PoolKeys key) const;

    /// Active, at the parent's origin and at scale 1.
    Ref<Object> GetUIObjectInPool(PoolKeys key, Ref<Object> parent);
    /// A tile whose button does nothing yet.
    Ref<ItemUIDisplayer> GetUIItem(PoolKeys key, Ref<Object> parent, bool active = true);
    Ref<BaseItem> GetBaseitemObject(PoolKeys key, Ref<Object> parent, bool active = true);
    Ref<SpriteRenderer> GetIconUI(PoolKeys key, Ref<Object> parent);
    template <class T>
    Ref<T> GetSpecificUIObject(PoolKeys key, Ref<Object> parent, bool active = true) {
        const Ref<Object> object = GetUIObjectInPool(key, parent);
        const Ref<T> component = object->GetComponent<T>();
        object->SetActive(active);
        if (!component)
            RefuseObject(key, *object);
        return component;
    }
    void ReturnUIObjectToPool(PoolKeys key, Ref<Object> object);

    Ref<Object> GetModelByItemID(const std::string& itemId, Ref<Object> parent);
    void ReturnWeaponToPool(Ref<Object> weapon);

    Ref<ParticleSystem> GetInteractVFX(InteractType type);
    void ReturnInteractVFXtoPool(Ref<ParticleSystem> effect, InteractType type);
    Ref<ParticleSystem> GetOrbVFXPool(std::string_view rarity);
    void ReturnVFXItemtoPool(Ref<ParticleSystem> effect, std::string_view rarity);
    Ref<DamageableObject> GetDamageableObject(PoolKeys key, const Object& spawn);
    void ReturnDamageableObjectToPool(PoolKeys key, Ref<DamageableObject> projectile);

    static PoolKeys GetInteractVFXKey(InteractType type);
    static PoolKeys GetVFXItemKey(std::string_view rarity);
    /// 1 is the axe, 2 the lance and 3 the sword; all else the fist.
    static PoolKeys GetPoolKeybyItemType(int weaponType);
    TemplatePtr GetVFXref(int weaponType) const;

private:
    struct Pool {
        TemplatePtr original;
        Ref<Object> parent;
        /// How many copies it makes when it has run dry.
        int growth = 1;
        std::deque<Ref<Object>> waiting;
    };

    void Build(const ObjectPool& description, Ref<Object> parent, int growth);
    Pool& PoolOf(PoolKeys key);
    static void AddPool(Pool& pool, int count);
    Ref<Object> Take(PoolKeys key);
    Ref<ParticleSystem> TakeEffect(PoolKeys key);
    void Return(PoolKeys key, Ref<Object> object);
    void RefuseObject(PoolKeys key, Object& object);

    std::map<PoolKeys, Pool> pools;
};
