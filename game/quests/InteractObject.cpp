/*
 * Runs a gatherable node from the request for a working time to the reward and the regrowth.
 * RequestGatheringTime stores a finish time for the caller, and GiveItem pays out only if that
 * entry exists and has come due. IsInValid is the shared state: the server sets it when the item
 * is taken, clients hide the node through its change hook, and Init clears it after the respawn
 * delay. Finish times stay on the server; the client is told only the duration.
 */
#include "game/quests/InteractObject.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/RemoteCallBody.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/server/ServerInventory.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/GeneralProficiency.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/ui/client/effects/GetItemVFXFromPool.h"

REGISTER_COMPONENT(InteractObject);

namespace {

/// Well beyond what the sensor touches, since the server sees the player a moment late.
constexpr float Reach = 6;
/// Seconds by which a client's clock may be ahead over one piece of work.
constexpr double TimeTolerance = 0.25;
// Granted once for each finished piece of mining or cutting; the other types earn none.
constexpr float ProficiencyExp = 5;

/// The share of the time that the player saves; a proficiency holds it in percent.
template <class Trade>
float ReductionRate(const PlayerComponents& player, Proficiency name, float Trade::* rate) {
    // A missing proficiency, or one of another class, makes the cast null and so saves no time. A
    // rate of 20 gives 0.2, which turns 5 seconds into 4; rates above 100 are clamped, so the time
    // never falls below zero.
    const auto trade = std::dynamic_pointer_cast<Trade>(player.CharacterData->_characterProficiencies.Get(name));
    return trade ? Clamp01((*trade).*rate / 100) : 0;
}

}  // namespace

void InteractObject::OnStartServer() {
    itemID = authored.itemId;
    itemAmount = authored.qty;
    Init();
}

// The object's name contains the item id, so it must follow each change of it.
void InteractObject::OnItemChanged(const Text&, const Text&, bool) {
    Rename();
}

void InteractObject::OnStartClient() {
    Rename();
    Show(true);
}

// The local player's sensor knows nodes by name, so it is told when this one leaves the client.
void InteractObject::OnStopClient() {
    if (const auto sensor = PlayerInteractedManagers::Local())
        sensor->NoticeObserverUpdateValidStatus(GetObject().Name());
}

void InteractObject::OnInValidChanged(bool, bool now, bool) {
    Show(!now);
}

void InteractObject::Rename() {
    // The object id keeps nodes with the same item apart: item M0001 on object 42 is named
    // M000142.
    GetObject().SetName(fmt::format("{}{}", ItemID(), ObjectId()));
}

void InteractObject::Show(bool ready) {
    for (const auto& renderer : GetComponentsInChildren<MeshRenderer>(Inactive::Include))
        renderer->SetEnabled(ready);
    // Colliders go along with the renderers, so a hidden node neither blocks nor can be touched.
    // Inactive children are included, so their state is right when they are activated.
    for (const auto& collider : GetComponentsInChildren<Collider>(Inactive::Include))
        collider->SetEnabled(ready);
}

void InteractObject::Init() {
    if (!RequireServer("Init"))
        return;
    Rename();
    IsInValid = false;
    hp = maxHp;
}

// True means taken and hidden, despite the parameter's name. On a client the call does nothing.
void InteractObject::SetIsInvalid(bool isValid) {
    if (IsServer())
        IsInValid = isValid;
}

float InteractObject::GetInteractedTime(const PlayerComponents& player) const {
    if (type == InteractType::Mining)
        return hp - hp * ReductionRate(player, Proficiency::Mining, &MineProficiency::_reduceMinningRate);
    if (type == InteractType::Cutting)
        return hp - hp * ReductionRate(player, Proficiency::Cutting, &CutProficiency::_reduceCuttingRate);
    // Other types take no time, but GiveItem still needs a request first, since it looks for the
    // caller's entry.
    return 0;
}

bool InteractObject::MayWork(const Connection& caller, Ref<PlayerComponents> player) const {
    // The player reference comes from the client, so it must be the very player that the server
    // holds for this connection. Both calls check this, since the player may die or walk away
    // while working.
    return !IsInValid && player && player == Server().FindPlayer(caller) && !player->PlayerCombat()->IsDie &&
           Distance(player->Position(), Position()) <= Reach;
}

SERVER_BODY(InteractObject, RequestGatheringTime, Ref<PlayerComponents> player) {
    if (!MayWork(caller, player))
        return;
    const float time = GetInteractedTime(*player);
    // Connections that have closed are dropped here, so that the map does not grow with players
    // who began and left.
    std::erase_if(finishTimes, [](const auto& entry) { return !entry.first.IsActive(); });
    // A repeated request overwrites the entry and starts the time anew.
    finishTimes[caller] = Time().now + time;
    NoticetargetStartGethering(caller, time);
}

SERVER_BODY(InteractObject, GiveItem, Ref<PlayerComponents> player) {
    const auto finish = finishTimes.find(caller);
    // With a finish time of 105 and a tolerance of 0.25, the item is given from 104.75 on.
    if (!MayWork(caller, player) || finish == finishTimes.end() || Time().now + TimeTolerance < finish->second)
        return;

    // Everyone's times go, not just the caller's. Otherwise another player who had begun could
    // take the regrown node without working for it again.
    finishTimes.clear();
    // Marked before the reward is handed out, so that MayWork refuses any further request until
    // Init runs.
    SetIsInvalid(true);
    RespwanObject();
    const List<ItemStruct> reward = _RewardItem();
    Server().Inventory->HandleClientAdditem(caller, reward);
    GiveProficiencyExp(caller);
    player->CharacterQuest->QlockCollectionProgress(ItemID());
    NoticeValidOnObserver(caller, reward);
}

void InteractObject::GiveProficiencyExp(const Connection& conn) {
    if (type == InteractType::Mining)
        Server().Proficiency->GainProficiencyExp(conn, Proficiency::Mining, ProficiencyExp);
    if (type == InteractType::Cutting)
        Server().Proficiency->GainProficiencyExp(conn, Proficiency::Cutting, ProficiencyExp);
}

void InteractObject::RespwanObject() {
    // A running respawn is left alone, so a second call neither restarts the delay nor adds
    // another.
    if (RequireServer("RespwanObject") && !respawn.IsRunning())
        respawn = DelayRespawn(respawnTime);
}

Routine InteractObject::DelayRespawn(float time) {
    co_await Delay(time);
    Init();
}

TARGET_BODY(InteractObject, NoticetargetStartGethering, float time) {
    if (const auto sensor = PlayerInteractedManagers::Local())
        sensor->NoticeTargetProcessGather(time);
}

OBSERVERS_BODY(InteractObject, NoticeValidOnObserver, Connection requester, const List<ItemStruct>& itemCollected) {
    const auto sensor = PlayerInteractedManagers::Local();
    if (!sensor)
        return;
    TargetInteractGatherVFX();
    // Each observer sees the gathering effect, but only the one who gathered sees the items
    // gained. The others have their sensor told that this node is no longer to be had.
    if (requester.Id() == LocalPlayer()->Owner().Id())
        TargetActiveParticle(itemCollected);
    else
        sensor->NoticeObserverUpdateValidStatus(GetObject().Name());
}

void InteractObject::TargetInteractGatherVFX() {
    GetItemVFXFromPool::Instance()->OnInteractGather(Position(), type);
}

void InteractObject::TargetActiveParticle(const List<ItemStruct>& ItemCollected) {
    GetItemVFXFromPool::Instance()->OnGainItemVFX(Position(), ItemCollected, false);
}
