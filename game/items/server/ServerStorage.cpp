/*
 * Copies items from a character's bag into that character's storage by guid, and as a separate
 * step erases a bag entry once the two quantities passed in are equal.
 */
#include "game/items/server/ServerStorage.h"

#include "game/core/server/ServerSystemManager.h"
#include "game/items/server/InventoryQueue.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"

void ServerStorage::HandleUserDepositItem(const Connection& conn, const List<ItemStruct>& items) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;

    CharacterData& character = *player->CharacterData;
    for (const auto& [guid, qty] : items) {
        const ItemPtr entry = character.ItemInServerbBag.Get(guid);
        // A guid missing from the bag or a quantity below one skips only that item; the rest of
        // the list still goes through.
        if (!entry || qty < 1)
            continue;
        // A copy, or a second deposit would raise the bag's quantity too.
        const ItemPtr stored = character.CharacterStorage.Get(guid);
        const auto deposit = std::make_shared<ItemIdentifier>(stored ? *stored : *entry);
        if (stored)
            InventoryQueue::Raise(*deposit, qty);
        // Kept under the same guid, so the next deposit finds it and raises it.
        character.CharacterStorage.Set(guid, deposit);
    }
}

void ServerStorage::RecheckItemQty(CharacterData& character, const ItemIdentifier& entry, int deposited, int inBag) {
    if (deposited == inBag)
        character.ItemInServerbBag.erase(Text(entry.itemGUID));
}
