#pragma once

#include <deque>
#include <map>

#include "engine/render/Material.h"
#include "game/combat/Element.h"
#include "game/core/Singleton.h"

enum class Equipable_type;

/// The weapon kinds that have effects, named as in `Equipable_type`.
enum class VFXKey { Hand, Axe, Lance, Sword };

/// One pool of effects: its set-up and its idle copies.
template <class T>
struct ObjectPoolData {
    T Key{};
    /// The copies made at the start and at each growth.
    int Size = 1;
    TemplatePtr Item;
    FIELDS(Key, Size, Item)

    Ref<Object> Parent;
    std::deque<Ref<Object>> idle;
};

using VFXPool = ObjectPoolData<VFXKey>;
using ElementPool = ObjectPoolData<Element>;

/// Lends out the effects of weapons and of elements. A kind without a pool gives an empty reference.
class PlayerVFXManager : public Singleton<PlayerVFXManager> {
public:
    /// The look of a monster that a water effect holds.
    MaterialPtr freezeMat;
    std::vector<VFXPool> PoolDatas;
    std::vector<ElementPool> ElementPoolDatas;
    TemplatePtr Healing_VFX;
    FIELDS(freezeMat, PoolDatas, ElementPoolDatas, Healing_VFX)

    void LocalInitialized();

    /// A weapon's effect, still inactive; under `parent` if one is given.
    Ref<Object> GetVFX(Equipable_type type, Ref<Object> parent = {});
    /// Gathers the pieces that were spread under the holder's children back under their effect.
    void PackVFX(Ref<Object> playerVFXHolder, Ref<Object> VFXParent);
    void ReturnVFXToPool(Equipable_type type, Ref<Object> poolItem);

    /// A holder whose hidden children are the element's effects.
    Ref<Object> GetCombatParticle(Element element);
    void ReturnParticletoPool(Element element, Ref<Object> item);
};
