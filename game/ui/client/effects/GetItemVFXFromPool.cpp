/*
 * Runs a routine for each orb and each gathering effect, which borrows a particle system from
 * ObjectPoolManager, waits, and hands it back. The routine keeps the pool name or interaction type
 * that it borrowed with and gives it again on return, so that the effect goes back to the same
 * pool.
 */
#include "game/ui/client/effects/GetItemVFXFromPool.h"

#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/InteractType.h"
#include "game/ui/client/HUD_Managers.h"

REGISTER_COMPONENT(GetItemVFXFromPool);

void GetItemVFXFromPool::OnGainItemVFX(Vec3 origin, const std::vector<ItemStruct>& ItemCollection, bool GainExp) {
    if (GainExp)
        Fly(origin, "Exp", nullptr, 0);
    for (const ItemStruct& loot : ItemCollection) {
        // An id that finds no item still flies an orb, from the Exp pool, but no panel is shown
        // for it at the end.
        const auto item = TavrinsDataBase::Instance()->GetItemDatabyitemID(loot.itemId);
        Fly(origin, item ? EnumName(item->rarity) : "Exp", item, loot.qty);
    }
}

// The name and the item are taken by value because the routine outlives the call that starts it.
Routine GetItemVFXFromPool::Fly(Vec3 origin, std::string pool, std::shared_ptr<const ItemScriptable> item, int qty) {
    constexpr float Acceleration = 30;
    const Vec3 chestHeight = Axis::Up * 1.1f;
    const Ref<ParticleSystem> orb = ObjectPoolManager::Instance()->GetOrbVFXPool(pool);
    // A little apart, or the orbs of one kill would look like one.
    orb->GetObject().SetPosition(origin + chestHeight + Random().InsideUnitSphere() * 0.5f);
    co_await Delay(Random().Range(0.3f, 0.5f));

    // The orb's particles decide when the flight ends, not its arrival. Speed grows by 30 a
    // second, so it is about 15 after half a second. The player is looked up in each frame, and
    // while there is none the orb stays in place.
    for (float speed = 0; !orb->Particles().empty();) {
        speed += Acceleration * Time().delta;
        if (const Ref<PlayerComponents> player = LocalPlayer())
            orb->GetObject().SetPosition(
                MoveTowards(orb->Position(), player->Position() + chestHeight, speed * Time().delta));
        co_await NextFrame();
    }
    if (item)
        HUD_Managers::Instance()->DisplayObtainedPanel(*item, qty);
    ObjectPoolManager::Instance()->ReturnVFXItemtoPool(orb, pool);
}

void GetItemVFXFromPool::OnInteractGather(Vec3 position, InteractType type) {
    ShowGathering(position, type);
}

Routine GetItemVFXFromPool::ShowGathering(Vec3 position, InteractType type) {
    const Ref<ParticleSystem> effect = ObjectPoolManager::Instance()->GetInteractVFX(type);
    effect->GetObject().SetPosition(position);
    co_await Delay(type == InteractType::Cutting ? 8 : type == InteractType::Mining ? 5 : 3);
    ObjectPoolManager::Instance()->ReturnInteractVFXtoPool(effect, type);
}
