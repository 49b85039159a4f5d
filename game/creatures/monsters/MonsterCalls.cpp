/*
 * Bodies of the monster's remote calls. Those aimed at one player drive that client's boss bar,
 * its coin and item panels and its loot effects, while those for observers show the death effect,
 * play sounds and hide the monster's plate. One call goes the other way: a client reports a
 * particle hit, and the server passes it to the same DoDamage that ordinary attacks use.
 */
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerCombatStateController.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/items/client/InventoryManager.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/HpBarIndicator.h"
#include "game/ui/client/effects/GetItemVFXFromPool.h"
#include "game/ui/sound/CreatureSound.h"

TARGET_BODY(Monster_Base, SetTatgetBGM, Ref<PlayerComponents> pc) {
    // The bar keeps its present target if the player is already dead or there is no bar to set.
    if (const auto bar = HpBarIndicator::Instance(); bar && pc && !pc->PlayerCombat()->IsDie)
        bar->SetTarget(this);
}

OBSERVERS_BODY(Monster_Base, PlayDeadFx) {
    Instantiate(deadFX, {.position = Position(), .rotation = Quat()})->Destroy(1);
}

// A client reports a particle that touched its own player, so the most that it can do is hurt itself.
SERVER_BODY(Monster_Base, CMDDoDamage, Ref<Object> target, float damageAmount, int soundID) {
    const auto player = Server().FindPlayer(caller);
    // A NaN amount fails this comparison just as a negative one does, so neither reaches DoDamage.
    if (player && target == &player->GetObject() && damageAmount >= 0)
        DoDamage(*target, damageAmount, soundID);
}

TARGET_BODY(Monster_Base, TargetOndisplayCoinObtainedPanel, int amount) {
    HUD_Managers::Instance()->DisplayObtainedCoinPanel(amount);
}

TARGET_BODY(Monster_Base, TargetOnDisplayObtainPanel, const List<ItemStruct>& ItemCollected) {
    // An item whose id the database does not know gets no panel, and the rest are still shown.
    for (const ItemStruct& item : ItemCollected)
        if (const auto data = TavrinsDataBase::Instance()->GetItemDatabyitemID(item.itemId))
            HUD_Managers::Instance()->DisplayObtainedPanel(*data, item.qty);
}

TARGET_BODY(Monster_Base, TargetActiveParticle, Ref<Object> InitTrans, const List<ItemStruct>& ItemCollected) {
    // Without an object to start from, the effect begins at the monster's own position.
    GetItemVFXFromPool::Instance()->OnGainItemVFX(InitTrans ? InitTrans->Position() : Position(), ItemCollected, true);
}

TARGET_BODY(Monster_Base, TargetRpcGiveItem) {
    auto items = List<ItemStruct>::Empty();
    for (const ItemdataClass& drop : base_data->items_pool)
        if (drop.RollChance())
            items.push_back({.itemId = drop.itemId, .qty = drop.RollAmount()});
    InventoryManager::Instance()->AddItem(items);
}

OBSERVERS_BODY(Monster_Base, RemoveSelfFromObserver) {
    const auto player = LocalPlayer();
    if (player && player->PlayerCombat()->enemyNearby.contains(uniqueName()))
        PlayerCombatStateController::Instance()->RemoveMonsterFromNearbyEnemy(GetObject().Name());
}

OBSERVERS_BODY(Monster_Base, PlaySound, Sounds sounds) {
    // Only Sounds::Hit has an effect here, and only on a monster that has a CreatureSound.
    if (sounds == Sounds::Hit && Monster()->MonsterSoundBase)
        Monster()->MonsterSoundBase->HitSound();
}

OBSERVERS_BODY(Monster_Base, DeactivedUIClient) {
    SetUIActive(false);
}
