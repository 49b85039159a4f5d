/*
 * Plays joined clients against a server whose web requests are recorded, and checks that the
 * server's bag, the client's copy of it and the stored inventory agree. Changes enter through
 * ServerInventory or as remote calls from a client, and go out as requests that are answered
 * later, so the tests settle before they compare; where they do not, several changes are under way
 * at once on purpose. A function in server.web.fate loses or delays chosen requests, and a player
 * who rejoins shows what was really stored. The later tests cover what a client may ask for, the
 * rate of weapon swaps, and the bonuses and looks of equipment.
 */
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/netcode/NetworkClient.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/ItemScriptable.h"
#include "game/items/server/ServerStorage.h"
#include "game/player/PlayerOutfits.h"
#include "tests/game/items/ItemTest.h"

namespace {

class InventoryTest : public ItemTest {
protected:
    /// The inventory requests since the last call, as the words of their routes and bodies that tell them apart.
    std::vector<std::string> Requests() {
        // A creation of a stack of two reads "POST 2", a removal of a single piece "DELETE piece",
        // and an update that carries several quantities "PUT add 1 2 4 3".
        std::vector<std::string> requests;
        // The exchange empties the web's list, so each call starts afresh. Requests that are not
        // about the inventory are dropped with it, not kept for a later call.
        for (const HttpRequest& request : std::exchange(server.web.sent, {})) {
            if (!IsInventory(request))
                continue;
            std::string line = request.method + (Contains(request.url, "unique") ? " piece" : "");
            // The type is looked for with its quotes, so that the word inside some other value
            // does not count. It is noted once, however many entries of the body carry it.
            for (const char* type : {"add", "remove"})
                line += Contains(request.body, fmt::format("\"{}\"", type)) ? fmt::format(" {}", type) : "";
            // The key with its quotes and colon is 11 characters long, so the number starts at +
            // 11, and stoi stops at the first character after its digits. Searching again from at
            // + 1 finds the next quantity in the same body.
            for (auto at = request.body.find("\"quantity\":"); at != std::string::npos;
                 at = request.body.find("\"quantity\":", at + 1))
                line += fmt::format(" {}", std::stoi(request.body.substr(at + 11)));
            requests.push_back(line);
        }
        return requests;
    }

    static bool IsInventory(const HttpRequest& request) {
        return Contains(request.url, "inventory/") || Contains(request.url, "unique-item");
    }

    float StatOf(TestClient& client, Stat stat) { return Character(client).PlayerStat->Get(stat); }

    void Equip(TestClient& client, const std::string& model, int slot) {
        // The guid is looked up on the server before the call is made, so the model must already
        // be in the bag: Guid dereferences what it finds.
        const Text guid = Guid(client, model);
        Ask(client, [&](auto& rpc) { rpc.ClientEquipEquipments(guid, slot); });
    }
};

using Lines = std::vector<std::string>;

TEST_F(InventoryTest, EachChangeIsWrittenOnceAndInOrder) {
    TestClient& ann = Arrive("Ann");
    ServerInventory& inventory = *Server().Inventory;
    // Discards what Ann's arrival sent, so that the next call lists only the changes below.
    Requests();

    // Not settled, so the second add comes while the creation of the row is still unanswered. It
    // has to become an update of that row and not a second creation.
    inventory.HandleClientAdditem(Conn(ann), ItemStruct{"M0001", 2});
    Give(ann, {{"M0001", 3}});
    EXPECT_EQ(Requests(), (Lines{"POST 2", "PUT add 3"})) << "two first adds make one row";

    // A quantity of 5 on a weapon still gives one piece, so the two entries for WB0101 make two
    // pieces with a row each. M0001 has a row already and comes to 2 + 3 + 3 = 8.
    Give(ann, {{"M0002", 2}, {"M0001", 3}, {"WB0101", 5}, {"WB0101", 1}});
    EXPECT_EQ(Requests(), (Lines{"POST 2", "POST piece 1", "POST piece 1", "PUT add 3"}));
    ExpectHoldings(ann, {{"M0001", 8}, {"M0002", 2}, {"WB0101", 2}});
    EXPECT_FLOAT_EQ(Character(ann).weight, 10.8f);

    const Text sword = Guid(ann, "WB0101");
    // Asking for 9 of a stack of 2 removes 2, and an unknown model is passed over without stopping
    // the rest. The sword is named by guid, so that piece goes and the other WB0101 stays.
    inventory.Removeitems(Conn(ann), List<ItemStruct>{{"M0002", 9}, {sword, 1}, {"Nothing", 1}});
    Settle();
    EXPECT_EQ(Requests(), (Lines{"DELETE piece", "PUT remove 2"}));
    EXPECT_NE(Guid(ann, "WB0101"), sword);

    inventory.ServerUpdateCoin(Conn(ann), 50);
    Settle();
    // ChangeCoins sends nothing. The next update therefore writes the difference to what was last
    // stored and not its own argument: 50 + 100 - 120 leaves 30, which is 20 less than the stored
    // 50.
    ServerInventory::ChangeCoins(Character(ann), 100);
    inventory.ServerUpdateCoin(Conn(ann), -120);
    Settle();
    inventory.ServerUpdateCoin(Conn(ann), 0);
    Settle();
    EXPECT_EQ(Requests(), (Lines{"POST 50", "PUT remove 20", "PUT remove 0"})) << "coins earned only in memory";

    // Only creations fail. M0003 and WG0101 need new rows and so must not stay in the bag, while
    // M0001 has a row and goes from 8 to 9 by an update.
    server.web.fate = [](const HttpRequest& request) {
        return request.method == "POST" ? HttpFate::Unreachable() : HttpFate{};
    };
    Give(ann, {{"M0003", 1}, {"WG0101", 1}, {"M0001", 1}});
    EXPECT_TRUE(server.log.Has("Fail to create item") && server.log.Has("Fail to CREATE Unique item"));
    ExpectHoldings(ann, {{"M0001", 9}, {"WB0101", 1}, {CoinItemId, 30}});

    server.web.fate = nullptr;
    constexpr int Most = std::numeric_limits<int>::max();
    // Both stacks already hold something, so the sums would pass the largest int. They must stop
    // there instead of wrapping round, in memory as well as in what Ann gets on rejoining.
    Give(ann, {{"M0001", Most}, {CoinItemId, Most}});
    ExpectHoldings(Rejoin(ann), {{"M0001", Most}, {"WB0101", 1}, {CoinItemId, Most}});
}

TEST_F(InventoryTest, SeveralRequestsOnOneStackAreToldOneByOne) {
    TestClient& ann = Arrive("Ann");
    Give(ann, {{"M0001", 2}, {"M0002", 1}});
    Requests();

    // A new stack is made with its first request; the later ones are added to it.
    Give(ann, {{"M0001", 1}, {"M0002", 2}, {"M0001", 4}, {"M0003", 2}, {"M0003", 3}});
    // The POST is the first 2 of M0003. The one PUT then carries the rest in the order asked: 1
    // for M0001, 2 for M0002, 4 for M0001 and 3 for M0003, without merging the two for M0001.
    EXPECT_EQ(Requests(), (Lines{"POST 2", "PUT add 1 2 4 3"}));
    const Counts held{{"M0001", 7}, {"M0002", 3}, {"M0003", 5}};
    ExpectHoldings(ann, held);
    ExpectHoldings(Rejoin(ann), held);
}

// Random play in two halves for each seed. In the first any inventory request may fail, so the bag
// itself tells what to expect; in the second only replies to changes are lost, so a ledger can
// foretell the result that the next login must show.
TEST_F(InventoryTest, TheDatabaseEndsEqualToTheBagWhateverBefallsTheWrites) {
    const std::array<const char*, 5> models{"M0001", "M0002", "C0001", "WB0101", "EB0103"};
    TestClient* ann = &Arrive("Ann");
    for (const int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        RandomSource dice(seed);
        // Fetched anew for each seed, because Ann leaves and joins again at the end of the last
        // one and her old connection and character are gone.
        ServerInventory& inventory = *Server().Inventory;
        const Connection conn = Conn(*ann);
        CharacterData& character = Character(*ann);
        std::vector<ItemPtr> sold;

        // Changes something, and notes what that should come to.
        const auto act = [&](Counts& ledger) {
            const auto entries = character.ItemInServerbBag.Values();
            // The deed is 0 to 5: 0 and 1 add, 2 and 3 sell, 4 buys back the last thing sold, and
            // 5 touches only the coins, as does 4 while nothing is sold. An empty bag always adds.
            const int deed = dice.Range(0, 6);
            if (deed <= 1 || entries.empty()) {
                const std::string model = models[dice.Range(0, int(models.size()))];
                const int qty = MasterData().GetItemData(model)->isMultipleItem ? dice.Range(1, 4) : 1;
                inventory.HandleClientAdditem(conn, ItemStruct{model, qty});
                ledger[model] += qty;
            } else if (deed <= 3) {
                const ItemPtr& entry = entries[dice.Range(0, int(entries.size()))];
                // Sells a copy, so that lowering its quantity and durability leaves the entry in
                // the bag alone. The quantity is capped at what the entry holds, which keeps the
                // ledger from counting more than can be taken.
                const ItemPtr part = sold.emplace_back(std::make_shared<ItemIdentifier>(*entry));
                part->itemQty = std::min(entry->itemQty, dice.Range(1, 6));
                part->itemDurability = std::max(0.0f, part->itemDurability - 7);
                inventory.Removeitems(conn, ItemStruct{entry->itemGUID, part->itemQty});
                ledger[part->itemModelID] -= part->itemQty;
            } else if (deed == 4 && !sold.empty()) {
                inventory.ServerLoadExistItem(conn, {sold.back()});
                ledger[sold.back()->itemModelID] += sold.back()->itemQty;
                sold.pop_back();
            }
            // The lower bound is what she owns, up to 30, so the balance cannot fall below zero.
            // Even deeds have the coins written, while odd ones change them in memory only and
            // leave them for a later write.
            const int coins = dice.Range(-std::min(character.coin, 30), 30);
            ledger[CoinItemId] += coins;
            if (deed % 2 == 0)
                inventory.ServerUpdateCoin(conn, coins);
            else
                ServerInventory::ChangeCoins(character, coins);
        };
        const auto delayed = [&] {
            return HttpFate{.requestSeconds = dice.Range(0.0f, 0.1f), .replySeconds = dice.Range(0.0f, 0.1f)};
        };

        server.web.fate = [&](const HttpRequest& request) {
            // Of six equally likely rolls, one never reaches the service and one loses its reply;
            // the rest are merely delayed. Other requests get -1 and so are only delayed.
            const int roll = IsInventory(request) ? dice.Range(0, 6) : -1;
            return roll == 0 ? HttpFate::Unreachable() : roll == 1 ? HttpFate{.dropReply = true} : delayed();
        };
        // A creation that fails adds nothing, so the sums noted in this half may be wrong and are
        // thrown away.
        Counts ignored;
        for (int turn = 0; turn < 60; ++turn) {
            act(ignored);
            Wait(dice.Range(0.0f, 0.2f));
        }
        Settle();
        // Changes nothing itself, but makes the server deal with coins that so far changed in
        // memory alone.
        inventory.ServerUpdateCoin(conn, 0);
        Settle();
        Counts expected = CountsOf(character);
        // The expectation was just read from the server's bag, so what this really tests is the
        // client's copy and its weight.
        ExpectHoldings(*ann, expected);

        // The player leaves with writes still waiting. A creation that fails would rightly add nothing, so
        // only changes lose their replies now, the save's own among them.
        int losses = 0;
        server.web.fate = [&](const HttpRequest& request) {
            HttpFate fate = delayed();
            const bool changes = IsInventory(request) && (request.method == "PUT" || request.method == "DELETE");
            // While Ann is on the server, any change may lose its reply. After she has left,
            // losses starts to count and only the first two changes still can, so that the retries
            // of her save come to an end.
            fate.dropReply = changes && (OnServer(*ann) || ++losses <= 2) && dice.Range(0, 2) == 0;
            return fate;
        };
        // No waiting between the deeds, so writes pile up and are still queued when she
        // disconnects.
        for (int turn = 0; turn < 25; ++turn)
            act(expected);
        // The ledger keeps an entry for what was sold down to nothing, whereas CountsOf has none
        // for it.
        std::erase_if(expected, [](const auto& count) { return count.second == 0; });
        conn.Disconnect();
        Wait(0.1f);
        Settle();
        Wait(3);
        // The function reads Ann through her pointer and holds this round's locals by reference,
        // so it must go before her client does and before the round ends.
        server.web.fate = nullptr;
        Kill(*ann);
        ann = &Join("Ann");
        ExpectHoldings(*ann, expected);
    }
}

TEST_F(InventoryTest, APieceThatWasBoughtBackKeepsItsStateAndItsSlot) {
    TestClient& ann = Arrive("Ann");
    Give(ann, {{"WR0101", 1}});
    // A copy, whose level and durability are then set by hand. Its status values stay those from
    // before the level was raised, which the comparison at the end relies on.
    const auto sold = std::make_shared<ItemIdentifier>(*Held(ann, "WR0101"));
    sold->itemLevel = 3;
    sold->itemDurability = 41.25f;
    Server().Inventory->Removeitems(Conn(ann), ItemStruct{sold->itemGUID, 1});
    Settle();

    // The creation loses its reply while the piece is equipped and locked. Equip finds it by its
    // model straight away, so it must be in the bag before the service has answered.
    server.web.fate = [](const HttpRequest& request) { return HttpFate{.dropReply = request.method == "POST"}; };
    Server().Inventory->ServerLoadExistItem(Conn(ann), {sold});
    Equip(ann, "WR0101", 0);
    Ask(ann, [&](auto& rpc) { rpc.CmdLockedItem(true, sold->itemGUID); });
    server.web.fate = nullptr;

    TestClient& again = Rejoin(ann);
    ExpectHoldings(again, {{"WR0101", 1}});
    const ItemPtr sword = Character(again).MainWeapon();
    ASSERT_TRUE(sword);
    EXPECT_EQ(std::tuple(sword->itemLevel, sword->itemDurability, sword->isLocked), std::tuple(3, 41.25f, true));
    // A higher value than the copy's shows that the status was worked out again for level 3.
    EXPECT_GT(sword->status.at(0).value, sold->status.at(0).value);
    EXPECT_EQ(sword->itemElemental.at(0).elementName, Element::WIND);
}

TEST_F(InventoryTest, AClientGetsAndGivesUpOnlyWhatItMay) {
    TestClient& ann = Arrive("Ann");
    Give(ann,
         {{"M0101", 5}, {"M0113", 5}, {"M0001", 1}, {"WB0201", 1}, {"EB0103", 1}, {"C0001", 1}, {CoinItemId, 100}});
    Equip(ann, "WB0201", 0);
    const Text rabbit = Guid(ann, "M0101"), lance = Guid(ann, "WB0201"), herb = Guid(ann, "M0001"),
               hood = Guid(ann, "EB0103"), potion = Guid(ann, "C0001");
    Ask(ann, [&](auto& rpc) { rpc.CmdLockedItem(true, herb); });
    Counts holdings = CountsOf(Character(ann));

    using Items = List<ItemStruct>;
    Ask(ann, [&](PlayerRPCManager& rpc) {
        // Nothing has earned Ann these items, so each is refused, even the dishes that cooking may
        // give further down.
        for (const ItemStruct& item : Items{{"WL0101", 1}, {"WB0101", 1}, {CoinItemId, 9}, {"TF101", 1}, {"TF006", 1}})
            rpc.AddItem(Items{item});
        rpc.CmdAddCoin(1000);
        // Each list is refused whole. The first names one stack by guid and by model, and 3 + 3 is
        // more than the 5 held; others have a negative quantity, the equipped lance or the locked
        // herb; the last has an unknown item, which must also save the valid rabbit before it.
        for (const Items& items : {Items{{rabbit, 3}, {"M0101", 3}}, Items{{rabbit, -1}}, Items{{lance, 1}},
                                   Items{{herb, 1}}, Items{{"EB0103", 1}}, Items{{rabbit, 1}, {"Nothing", 1}}})
            rpc.RemoveItem(items);
        rpc.CmdRemoveCoin(101);
        rpc.CmdRemoveCoin(-5);
        // Pieces sent to slots that do not suit them, a potion or a hood put where the other
        // belongs, and the weapon's slot emptied as if it held a consumable. The last call claims
        // to be a potion but carries the herb's guid.
        rpc.ClientEquipEquipments(hood, 3);
        rpc.ClientEquipEquipments(lance, 1);
        rpc.ClientEquipEquipments(potion, 8);
        rpc.CmdAddConsumableToSlot(2, potion);
        rpc.CmdAddConsumableToSlot(8, hood);
        rpc.CmdForceEquipConsumable({2}, 8, potion);
        rpc.CmdRemoveConsumableInSlot(0);
        rpc.ServerUseConsumeable(std::make_shared<ItemIdentifier>(ItemIdentifier{"C0001", herb, 0, 1}));
    });
    ExpectHoldings(ann, holdings);
    EXPECT_EQ(Character(ann).EquippedItemids(), std::vector{lance});

    // Gives up equal portions of both ingredients, then asks for the dishes twice, so that one
    // payment cannot be cashed in two times.
    const auto cook = [&](int portions, Items dishes) {
        Ask(ann, [&](PlayerRPCManager& rpc) {
            rpc.RemoveItem(Items{{"M0101", portions}, {"M0113", portions}});
            rpc.AddItem(dishes);
            rpc.AddItem(dishes);
        });
    };
    // The three rounds use up 1 + 1 + 3 = 5 of each ingredient. What is left to show for it is 2
    // TF101 and 1 TF006, three dishes, as the last round asks for once.
    cook(1, {{"TF101", 2}});
    cook(1, {{"TF111", 1}});
    cook(3, {{"TF101", 2}, {"TF006", 1}});
    // The objective allows one WB0101, the same item that was refused above, so the second of the
    // two requests comes to nothing.
    Server().Inventory->OnObjectiveCollected(Conn(ann), "MQT", "WB0101");
    Ask(ann, [&](PlayerRPCManager& rpc) {
        rpc.AddItem(ItemStruct{"WB0101", 1});
        rpc.AddItem(ItemStruct{"WB0101", 1});
        rpc.CmdRemoveCoin(30);
    });
    MakeAdmin(ann);
    // An admin needs no such ground for adding items.
    Ask(ann, [&](PlayerRPCManager& rpc) { rpc.AddItem(ItemStruct{"R0001", 4}); });

    holdings.erase("M0101");
    holdings.erase("M0113");
    holdings[CoinItemId] = 70;
    holdings.insert({{"TF101", 2}, {"TF006", 1}, {"WB0101", 1}, {"R0001", 4}});
    ExpectHoldings(ann, holdings);
}

// A client that swaps its weapons five hundred times a frame is passed on to those nearby no faster than a hand
// swaps, while the player beside it still swaps at once.
TEST_F(InventoryTest, WeaponSwapsReachThoseNearbyNoFasterThanAHandSwaps) {
    TestClient& ann = Arrive("Ann");
    TestClient& eve = Arrive("Eve");
    for (TestClient* client : {&ann, &eve}) {
        Give(*client, {{"WB0101", 1}, {"WB0301", 1}});
        Equip(*client, "WB0101", 0);
        Equip(*client, "WB0301", 1);
    }
    Place(eve, OnServer(ann)->Position() + Vec3(1.5f, 0, 0));
    Wait(1);
    // Counts the bytes that Ann's client receives over 90 frames and the settling after them. The
    // run without swaps gives the background traffic to compare with.
    const auto receivedOver = [&](int perFrame) {
        const auto received = [&] { return ann.app.Get<NetworkClient>().Received().bytes; };
        const uint64_t before = received();
        for (int frame = 0; frame < 90; ++frame) {
            eve.Run([&] {
                for (int sent = 0; sent < perFrame; ++sent)
                    eve.Player()->RPC->SwapWeapon();
            });
            // Ann swaps once in the midst of Eve's flood, to show that the limit is kept for each
            // player and not shared.
            if (perFrame > 0 && frame == 45)
                ann.Run([&] { ann.Player()->RPC->SwapWeapon(); });
            Step();
        }
        Settle();
        return received() - before;
    };
    const uint64_t quiet = receivedOver(0);
    const uint64_t flooded = receivedOver(500);
    EXPECT_EQ(Character(ann).MainWeaponId(), "WB0301") << "the honest swap";
    EXPECT_EQ(ann.Player()->CharacterData->MainWeaponId(), "WB0301");
    // Three at once and then two a second, against 45,000.
    EXPECT_LT(flooded, quiet + 8000) << flooded << " bytes against " << quiet << " in three quiet seconds";
    // How many of Eve's swaps were let through is left open, so either weapon may be in hand, but
    // neither may be lost or doubled.
    EXPECT_EQ(std::set({Character(eve).MainWeaponId(), Character(eve).SubWeaponId()}),
              std::set<Text>({"WB0101", "WB0301"}));
    // The 45,000 calls leave a single line in the log, so a flood of swaps does not become a flood
    // of messages.
    EXPECT_EQ(server.log.Count("[Server] Refused the weapon swaps of Eve that came faster than any hand swaps."), 1);
    EXPECT_EQ(server.log.Count("[Server] Refused the weapon swaps of Ann"), 0);
}

TEST_F(InventoryTest, BonusesAndLooksFollowEquippingSwappingAndWear) {
    TestClient& ann = Arrive("Ann");
    TestClient& bo = Arrive("Bo");
    // Bo's world holds the outfits of both players, and the one he does not own is Ann's as others
    // see her.
    const auto seenByBo = bo.Run([&] {
        const auto all = Service<World>().FindComponents<PlayerOutfits>();
        return *std::ranges::find_if(all, [](const auto& outfits) { return !outfits->IsOwner(); });
    });
    Give(ann, {{"WR0101", 1}, {"WB0301", 1}, {"EB0103", 1}, {"EG0103", 1}});
    const float attack = StatOf(ann, Stat::PATK), defence = StatOf(ann, Stat::PDEF);
    // Follows one state through all its copies: the server's looks, the models in Bo's world,
    // Ann's own data, and the stat and proficiency on the server. The bonus is measured from the
    // values before anything was equipped.
    const auto expectArmed = [&](const std::string& main, const std::string& sub, float bonus, Proficiency trained) {
        const auto& looks = OnServer(ann)->PlayerOutfit()->equipments;
        EXPECT_EQ(std::pair(looks.Get(0), looks.Get(1)), std::pair(Text(main), Text(sub)));
        Wait(1);
        const auto modelOf = [](const Ref<Object>& weapon) { return weapon ? weapon->Name() : ""; };
        EXPECT_EQ(modelOf(seenByBo->currentMainWeaponObject), main);
        EXPECT_EQ(modelOf(seenByBo->currentSubWeaponObject), sub);
        EXPECT_EQ(ann.Player()->CharacterData->MainWeaponId(), main);
        EXPECT_EQ(ann.Player()->CharacterData->SubWeaponId(), sub);
        EXPECT_EQ(StatOf(ann, Stat::PATK), attack + bonus);
        EXPECT_EQ(Character(ann)._currentCombatProficiency, trained);
    };
    const auto swap = [&] { Ask(ann, [](auto& rpc) { rpc.SwapWeapon(); }); };

    Equip(ann, "WR0101", 0);
    // With nothing in the second slot, a swap still moves the weapon there and leaves the hand
    // empty, so its bonus of 20 is gone.
    swap();
    expectArmed("", "WR0101", 0, Proficiency::Hand);
    swap();
    Equip(ann, "WB0301", 1);
    expectArmed("WR0101", "WB0301", 20, Proficiency::Sword);
    swap();
    expectArmed("WB0301", "WR0101", 7, Proficiency::Axe);
    // Unlike a client's own request, the server's removal takes an equipped weapon too. The other
    // one stays in the second slot until it is swapped in.
    Server().Inventory->Removeitems(Conn(ann), ItemStruct{"WB0301", 1});
    Settle();
    expectArmed("", "WR0101", 0, Proficiency::Hand);
    swap();

    Equip(ann, "EB0103", 2);
    // Both pieces belong in slot 2, so the second pushes out the first, and the defence rises by
    // the second's 2 alone.
    Equip(ann, "EG0103", 2);
    EXPECT_EQ(StatOf(ann, Stat::PDEF), defence + 2);
    EXPECT_FALSE(Tile(ann, "EB0103")->IsEquipped());

    // Set low enough that both wear out within the two rounds. Durability may end below zero, and
    // a worn-out piece stays equipped and keeps its proficiency, but gives no bonus.
    Held(ann, "WR0101")->itemDurability = 0.5f;
    Held(ann, "EG0103")->itemDurability = 15;
    for (int twice = 0; twice < 2; ++twice) {
        Server().Inventory->DecreasePlayerEquipmentsDurability(Conn(ann));
        Server().Inventory->DecreaseEquipmentDurability(Character(ann), 0);
    }
    ann.Expect("Galebrand is broke");
    EXPECT_EQ(Tile(ann, "WR0101")->Durability(), -0.25f);
    EXPECT_EQ(Tile(ann, "EG0103")->Durability(), -5);
    EXPECT_EQ(StatOf(ann, Stat::PDEF), defence);
    expectArmed("WR0101", "", 0, Proficiency::Sword);

    const Ref<ServerStorage> storage = Server().AddComponent<ServerStorage>();
    Give(ann, {{"M0001", 4}});
    // Two entries for one guid add up in the storage to 4 + 2 = 6, while the bag keeps its 4.
    storage->HandleUserDepositItem(Conn(ann), {{Guid(ann, "M0001"), 4}, {Guid(ann, "M0001"), 2}});
    EXPECT_EQ(Character(ann).CharacterStorage.Get(Guid(ann, "M0001"))->itemQty, 6);
    EXPECT_EQ(Held(ann, "M0001")->itemQty, 4);
}

}  // namespace
