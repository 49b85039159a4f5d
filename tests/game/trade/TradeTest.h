#pragma once

#include "engine/base/Preferences.h"
#include "game/account/server/CharacterData.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/client/InventoryManager.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

/// A customer in the town, with ways to fill the bag and to see what is in it.
class TradeTest : public GameTest {
protected:
    /// By model, with the coins.
    using Holdings = std::map<std::string, int>;

    static inline const Vec3 Merchant{632.6f, 29.6f, 747.5f};
    static inline const Vec3 Blacksmith{649, 29.6f, 746.5f};
    static inline const Vec3 CookingFire{628.6f, 29.6f, 762};
    /// Beside the fire, a couple of strides before Bram, well within his reach and beyond Tilda's.
    static inline const Vec3 Cook{628.2f, 29.6f, 764.5f};
    static inline const Vec3 Market{629.1f, 29.6f, 751.7f};

    /// One who has read the tutorials that would otherwise open on the way.
    TestClient& Customer(const std::string& name = "Alice") {
        TestClient& client = Join(name);
        for (const char* tutorial : {"PTS", "PTC", "PTB", "PTDG"})
            client.app.Get<Preferences>().SetInt(tutorial, 1);
        return client;
    }

    void Visit(TestClient& client, Vec3 place, const std::string& button) {
        Place(client, place);
        Press(client, button);
    }

    /// Taps each in turn, and lets the server answer.
    void Press(TestClient& client, const auto&... buttons) { ((TapWhenReady(client, buttons), Wait(0.4f)), ...); }

    void TapInBag(TestClient& client, const std::string& model) {
        Widget(client, model)->GetObject().SetName("Tile of " + model);
        Press(client, "#Tile of " + model);
    }

    void TypeInto(TestClient& client, const std::string& field, const std::string& text) {
        client.Tap(field);
        client.Key("ctrl+a");
        client.Type(text);
        client.Key("enter");
    }

    /// Makes remote calls as a changed client might, and lets the server answer.
    void Send(TestClient& client, const std::function<void(PlayerRPCManager&)>& calls) {
        client.Run([&] { calls(*client.Player()->RPC); });
        Wait(0.5f);
    }

    void Give(TestClient& client, const List<ItemStruct>& items) {
        Server().Inventory->HandleClientAdditem(OnServer(client)->Owner(), items);
        Wait(1);
    }

    void SetCoins(TestClient& client, int coins) {
        Server().Inventory->ServerUpdateCoin(OnServer(client)->Owner(), coins - Character(client).coin);
        Wait(0.2f);
    }

    void Equip(TestClient& client, const std::string& model) {
        const Text guid = Entry(client, model)->itemGUID;
        Send(client, [&](PlayerRPCManager& rpc) { rpc.ClientEquipEquipments(guid, 0); });
    }

    // These two are the server's.
    CharacterData& Character(TestClient& client) { return *OnServer(client)->CharacterData; }
    ItemPtr Entry(TestClient& client, const std::string& model) {
        return ServerInventory::FindItem(Character(client), model);
    }

    static InventoryManager& Bag(TestClient& client) { return *client.Run(InventoryManager::Instance); }
    static Ref<BaseItem> Widget(TestClient& client, const std::string& model) {
        return Bag(client).ItemInBag.Get(Bag(client).GetMultipleItemGUID(model));
    }

    /// What the server holds for the client, whose own bag must agree.
    Holdings Held(TestClient& client) {
        Holdings truth{{CoinItemId, Character(client).coin}};
        for (const auto& [guid, entry] : Character(client).ItemInServerbBag)
            truth[entry->itemModelID] += entry->itemQty;
        Holdings shown{{CoinItemId, client.Player()->CharacterData->coin}};
        for (const auto& [guid, widget] : Bag(client).ItemInBag)
            shown[widget->ItemData->itemId] += widget->Qty();
        EXPECT_EQ(shown, truth);
        return truth;
    }

    /// The rows that the backend has confirmed so far, without the save on leaving.
    Holdings Stored(TestClient& client) {
        Holdings rows;
        for (const JSONItem& row :
             Tavrin::Account::CharacterData::GetByConnection(OnServer(client)->Owner().Id())->inventory->item_list)
            rows[row.model_id] += row.amount;
        std::erase_if(rows, [](const auto& row) { return row.second == 0 && row.first != CoinItemId; });
        return rows;
    }

    static void ExpectBagWhole(TestClient& client) {
        const UI_Inventory_PopUp& view = *Bag(client).UI;
        EXPECT_EQ(view.BagContents->Parent(), view.inventory_ref_position);
        EXPECT_EQ(view.DesPanel->GetObject().Parent(), view.DescriptionPos);
        EXPECT_TRUE(view.weight_contents->IsActiveSelf() && view.sortButton_Container->IsActiveSelf());
        for (const auto& [guid, widget] : Bag(client).ItemInBag) {
            SCOPED_TRACE(widget->ItemData->itemId);
            EXPECT_TRUE(widget->IsActiveSelf() && !widget->IsSelected());
            const NormalItemUIDisplayer& tile = *widget->ItemDisplay->NormalItem;
            EXPECT_FALSE(tile.Border->IsActiveSelf() || tile.SelectIMG->IsActiveSelf()) << "a highlight stays";
            EXPECT_EQ(tile.CanvasGroup->alpha, 1) << "it stays faded";
            EXPECT_EQ(widget->GetObject().Parent(), view.itemContainers);
            EXPECT_TRUE(std::dynamic_pointer_cast<ItemInventoryState>(widget->_stateContext.CurrentState()));
        }
    }
};
