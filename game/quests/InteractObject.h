#pragma once

#include <unordered_map>

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/SyncVar.h"
#include "game/items/ItemStruct.h"
#include "game/quests/InteractType.h"

class PlayerComponents;

/// A plant to pick, a tree to cut or a rock to mine. A client asks how long the work takes, shows it, and then
/// asks for the item; the server gives it to a player who is there and has spent that time, and hides the node
/// until it has grown back.
class InteractObject : public NetworkComponent {
public:
    /// The seconds of work, before the player's proficiency.
    SyncVar<float> hp{this, 5};
    SyncVar<bool> IsInValid{this, false, &InteractObject::OnInValidChanged};
    SyncVar<Text> itemID{this, "M0001", &InteractObject::OnItemChanged};
    SyncVar<int> itemAmount{this, 1};

    float maxHp = 5;
    float respawnTime = 10;
    InteractType type = InteractType::Pick;

    void Fields(auto&& field) {
        field("itemID", authored.itemId);
        field("itemAmount", authored.qty);
        field("maxHp", maxHp);
        field("respawnTime", respawnTime);
        field("type", type);
    }

    const Text& ItemID() const { return itemID; }
    int ItemAmount() const { return itemAmount; }
    float RespawnTime() const { return respawnTime; }
    List<ItemStruct> _RewardItem() const { return {ItemStruct{itemID, itemAmount}}; }

    /// Makes the node ready.
    void Init();
    void SetIsInvalid(bool isValid);
    float GetInteractedTime(const PlayerComponents& player) const;
    void RespwanObject();

    SERVER_CALL(0, Anyone, RequestGatheringTime, Ref<PlayerComponents> player);
    SERVER_CALL(1, Anyone, GiveItem, Ref<PlayerComponents> player);
    TARGET_CALL(2, NoticetargetStartGethering, float time);
    OBSERVERS_CALL(3, NoticeValidOnObserver, Connection requester, const List<ItemStruct>& itemCollected);

private:
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopClient() override;
    void OnInValidChanged(bool before, bool now, bool asServer);
    void OnItemChanged(const Text& before, const Text& now, bool asServer);

    void Rename();
    void Show(bool ready);
    bool MayWork(const Connection& caller, Ref<PlayerComponents> player) const;
    void GiveProficiencyExp(const Connection& conn);
    Routine DelayRespawn(float time);
    void TargetInteractGatherVFX();
    void TargetActiveParticle(const List<ItemStruct>& ItemCollected);

    ItemStruct authored{"M0001", 1};
    /// When each player who has begun will have finished.
    std::unordered_map<Connection, double> finishTimes;
    Routine respawn;
};
