#pragma once

#include "engine/base/Preferences.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/client/InventoryManager.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/progression/PlayerStat.h"
#include "tests/game/support/GameTest.h"

/// The world, with ways to give a player items and to look into both copies of the bag.
class ItemTest : public GameTest {
protected:
    using Counts = std::map<std::string, int>;

    /// A player who has seen the lessons about wear and weight, which would cover the screen.
    TestClient& Arrive(const std::string& name) {
        TestClient& client = Join(name);
        for (const char* lesson : {"PTDG", "PTF"})
            client.Run([&] { Service<Preferences>().SetInt(lesson, 1); });
        return client;
    }

    Connection Conn(TestClient& client) { return OnServer(client)->Owner(); }
    CharacterData& Character(TestClient& client) { return *OnServer(client)->CharacterData; }
    static InventoryManager& Bag(TestClient& client) { return *client.Run(InventoryManager::Instance); }

    void Give(TestClient& client, const List<ItemStruct>& items) {
        Server().Inventory->HandleClientAdditem(Conn(client), items);
        Settle();
    }

    void Settle() {
        Wait(0.2f);
        EXPECT_TRUE(WaitUntil([&] { return server.web.IsIdle(); }, 120));
        Wait(0.2f);
    }

    /// Makes a remote call as the client, whether or not any screen would.
    void Ask(TestClient& client, const std::function<void(PlayerRPCManager&)>& call) {
        client.Run([&] { call(*client.Player()->RPC); });
        Settle();
    }

    /// The server's first entry of that model.
    ItemPtr Held(TestClient& client, const std::string& model) {
        return ServerInventory::FindItem(Character(client), model);
    }
    Text Guid(TestClient& client, const std::string& model) { return Held(client, model)->itemGUID; }
    Ref<BaseItem> Tile(TestClient& client, const std::string& model) {
        return Bag(client).ItemInBag.Get(Guid(client, model));
    }

    static Counts CountsOf(const CharacterData& character) {
        Counts counts;
        for (const auto& [guid, entry] : character.ItemInServerbBag)
            counts[entry->itemModelID] += entry->itemQty;
        if (character.coin != 0)
            counts[CoinItemId] = character.coin;
        return counts;
    }

    void ExpectHoldings(TestClient& client, const Counts& expected) {
        EXPECT_EQ(CountsOf(Character(client)), expected);
        EXPECT_EQ(CountsOf(*client.Player()->CharacterData), expected);
        EXPECT_EQ(client.Player()->CharacterData->weight, Character(client).weight);
    }
};
