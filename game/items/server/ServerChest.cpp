/*
 * Answers chest requests from clients, using the chest database's active chests and its record of
 * who has which chest open. Opening enters the connection in that record, taking a slot depends on
 * the entry, and closing removes it. What is taken goes to the inventory, and the others at the
 * chest are told.
 */
#include "game/items/server/ServerChest.h"

#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/server/ServerInventory.h"
#include "game/items/server/TavrinsChestDataBase.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"

namespace {

TavrinsChestDataBase& Chests() {
    return *TavrinsSystem::Instance()->Database->chestDataBase;
}

}  // namespace

void ServerChest::CallChestObjectActiveServer(const Connection& conn) {
    if (const auto player = Server().FindPlayer(conn))
        player->RPC->TargetChestObjectActive(conn, Chests().listChestActiveID);
}

void ServerChest::GlobalChestOpenServer(const Connection& conn, const Text& chestID) {
    const auto player = Server().FindPlayer(conn);
    // A null result covers an id that is not active, so the `at` below finds its chest.
    if (!player || Chests().CheckChestID(chestID).IsNull())
        return;
    Chests().AddPlayerEnterChest(conn, chestID);
    player->RPC->TargetGlobalChestOpen(conn, chestID, Chests().chestDataDic.at(chestID).itemChest);
}

void ServerChest::ChestCloseServer(const Connection& conn) {
    // Comes before the player lookup, so the entry goes even when the player is no longer
    // registered.
    Chests().RemovePlayerEnterChest(conn);
    if (const auto player = Server().FindPlayer(conn))
        player->RPC->TargetChestClose(conn);
}

void ServerChest::ServerPickupItemChest(const Connection& conn, const Text& chestID, int chestOrder) {
    // Only an active chest can be open.
    if (!Server().FindPlayer(conn) || !Chests().HasOpen(conn, chestID))
        return;
    List<ItemStruct>& slots = Chests().chestDataDic.at(chestID).itemChest;
    if (chestOrder < 0 || chestOrder >= std::ssize(slots) || slots[chestOrder].qty <= 0)
        return;

    ItemStruct& slot = slots[chestOrder];
    // The exchange leaves 0 in the slot, so a second request for it is refused above. The slot
    // stays in the list, which keeps the other slots' numbers valid.
    Server().Inventory->HandleClientAdditem(conn, ItemStruct{slot.itemId, std::exchange(slot.qty, 0)});
    for (const auto& [opener, opened] : Chests().listPlayerEnterChest)
        if (const auto player = Server().FindPlayer(opener); player && opened == chestID)
            player->RPC->TargetReturnDisplayItemInChest(opener, chestOrder);
}
