/*
 * Floods the server with state changes from one client and measures what a second client beside it
 * receives. A table gives each kind of change a flooding call, a single honest call, a test of its
 * effect and the start of the server's log line. One helper runs 90 frames and returns the bytes
 * the hero received, first with no flood and then with one. The rows share both clients and the
 * server, and nothing undoes a row's honest change before the next.
 */
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/PlayerSyncVar.h"
#include "tests/game/progression/HeroTest.h"

namespace {

using Synced = HeroTest;

// Values that a client sets on the server and that the server passes on to everyone nearby. A forged client that
// changes each hundreds of times a frame for three seconds reaches the player beside it no faster than a person
// changes it, while that player's own change, made in the midst, still reaches the forger.
TEST_F(Synced, ValuesAClientSetsReachThoseNearbyNoFasterThanAPersonChangesThem) {
    TestClient& cheat = JoinWithoutTutorials("Eve");
    Place(*hero, {640, 29.6f, 730});
    Place(cheat, {640.5f, 29.6f, 733.5f}, 180);
    Server().Inventory->HandleClientAdditem(OnServer(cheat)->Owner(), ItemStruct{"WB0101", 1});
    const ItemPtr herosSword = Give("WB0101");
    // The server must have added the sword before its bag is read on the next line.
    Wait(1);
    const Text cheatsSword = OnServer(cheat)->CharacterData->ItemInServerbBag.Values().back()->itemGUID;
    const int heroId = Player()->ObjectId();

    const struct {
        const char* what;
        // Makes a change and takes it back, so each call sends two requests: 500 calls in each of
        // 90 frames make 90,000.
        std::function<void(PlayerComponents&)> toggle;
        std::function<void(PlayerComponents&)> honest;
        // Asked of the hero's figure as the forger's client holds it, not of the hero's own.
        std::function<bool(PlayerComponents&)> seen;
        const char* refusal;
    } cases[] = {
        {"crowd control",
         [](PlayerComponents& own) {
             own.CmdSetCCState(PlayerCrownControlState::STUN);
             own.CmdSetCCState(PlayerCrownControlState::NONE);
         },
         [](PlayerComponents& own) { own.CmdSetCCState(PlayerCrownControlState::ROOT); },
         [](PlayerComponents& other) { return other.PlayerSyncVar->OnCC.Get(); },
         "[Server] Refused the changes of state of "},
        {"out of sight",
         [](PlayerComponents& own) {
             own.RPC->RequestActiveInvisibleMode();
             own.RPC->RequestInactiveInvisibleMode();
         },
         [](PlayerComponents& own) { own.RPC->RequestActiveInvisibleMode(); },
         [](PlayerComponents& other) { return other.PlayerCombat()->Isinvisible(); },
         "[Server] Refused the talks and stories of "},
        {"equipment",
         [&](PlayerComponents& own) {
             own.RPC->ClientEquipEquipments(cheatsSword, 0);
             own.RPC->ClientUnequipEquipments(cheatsSword);
         },
         [&](PlayerComponents& own) { own.RPC->ClientEquipEquipments(herosSword->itemGUID, 0); },
         [](PlayerComponents& other) { return other.PlayerOutfit()->equipments.Get(0) == "WB0101"; },
         "[Server] Refused the changes of equipment of "},
    };
    // Call this inside cheat.Run, so that the id is looked up among the forger's objects. It gives
    // null when the hero is not there, which the check below counts as a failure.
    const auto herosFigureForTheCheat = [&] {
        const Ref<NetworkObject> seen = Service<NetworkManager>().FindObject(heroId);
        return seen ? seen->GetObject().GetComponent<PlayerComponents>() : nullptr;
    };
    const auto receivedOver = [&](const auto& row, int perFrame) {
        // A running total, so only the difference between two readings means anything.
        const auto received = [&] { return hero->app.Get<NetworkClient>().Received().bytes; };
        const uint64_t before = received();
        for (int frame = 0; frame < 90; ++frame) {
            cheat.Run([&] {
                for (int sent = 0; sent < perFrame; ++sent)
                    row.toggle(*cheat.Player());
            });
            // Sent halfway, with 45 steps left for it to arrive. The quiet run skips it.
            if (perFrame > 0 && frame == 45)
                hero->Run([&] { row.honest(*hero->Player()); });
            Step();
        }
        return received() - before;
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Measured anew for each row, since earlier honest changes may still be in force.
        const uint64_t quiet = receivedOver(row, 0);
        const uint64_t flooded = receivedOver(row, 500);
        // Ten at once and then a few a second, against 90,000.
        EXPECT_LT(flooded, quiet + 4000) << flooded << " bytes against " << quiet << " in three quiet seconds";
        // One line for the whole flood: refusals must not fill the log either.
        EXPECT_EQ(server.log.Count(std::string(row.refusal) + "Eve"), 1);
        EXPECT_TRUE(cheat.Run([&] {
            const Ref<PlayerComponents> other = herosFigureForTheCheat();
            return other && row.seen(*other);
        })) << "the honest change did not reach the forger";
        cheat.Picture(std::string("the other player after a flood of ") + row.what);
    }
    // The honest player must never be refused for speed, in any row.
    EXPECT_EQ(server.log.Count("of Hero that came faster"), 0);
}

}  // namespace
