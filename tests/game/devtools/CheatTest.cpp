/*
 * Plays developer commands through real clients and judges them by what the server then holds.
 * StateOf flattens the server's view of a player into a map of floats, and Verbs ties each command
 * line to the key it has to move. An administrator's commands must each change their key, while a
 * plain player's commands, remote calls and raw messages must leave the whole map as it was. The
 * last test reaches an item through the radial menu instead of the console.
 */
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "game/account/AccountScriptable.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/devtools/PlayerTestingTools.h"
#include "game/devtools/client/DeveloperContoller.h"
#include "game/net/ManualSpawn.h"
#include "game/net/Messages.h"
#include "game/net/ObjectPoolSpawner.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerSyncVar.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/BaseProficiency.h"
#include "tests/game/support/GameTest.h"

namespace {

class Cheats : public GameTest {
protected:
    /// Everything that a developer command can change, as the server has it.
    std::map<std::string, float> StateOf(TestClient& client) {
        const Ref<PlayerComponents> player = OnServer(client);
        CharacterData& character = *player->CharacterData;
        // Slot 0 can be empty, which gives a durability of -1 below and so stays distinct from a
        // worn-out weapon at 0.
        const ItemPtr weapon = character.Equipments().Get(0);
        // Flags become 0 or 1 so that one map type holds everything and two snapshots compare with
        // a single equality. The spawned count covers the whole server, not just this player.
        return {
            {"coins", character.coin},
            {"items", character.ItemInServerbBag.size()},
            {"skills", character.SkillList.size()},
            {"level", player->PlayerSyncVar->CharacterLevel.Get()},
            {"axe", character._characterProficiencies.at(Proficiency::Axe)->level},
            {"sword", character._characterProficiencies.at(Proficiency::Sword)->level},
            {"landmarks", character.LandMarkDatasServers.size()},
            {"god", player->PlayerCombat()->IsGod()},
            {"immortal", player->PlayerCombat()->IsImmortal()},
            {"speed", player->PlayerCombat()->IsSpeedter()},
            {"alive", character.HP > 0},
            {"weapon", weapon ? weapon->itemDurability : -1},
            {"east", player->Position().x > 620},
            {"spawned", Service<NetworkManager>().SpawnedObjects().size()},
        };
    }

    // Nothing is checked here, so callers have to look at the server's state themselves.
    static void Command(TestClient& client, const std::string& line) {
        client.Key("backquote");
        client.Wait(0.1f);
        client.Type(line);
        client.Key("enter");
        client.Wait(0.6f);
    }

    /// A command, and what it changes.
    static constexpr std::pair<const char*, const char*> Verbs[] = {
        {"cmd_gold", "coins"},         {"cmd_item_c0001_3", "items"}, {"cmd_LEVEL", "level"},
        {"cmd_level_+5000", "level"},  {"cmd_prof_axe_2", "axe"},     {"cmd_unlockskill", "skills"},
        {"cmd_alltower", "landmarks"}, {"cmd_speed", "speed"},        {"cmd_testmode", "items"},
        {"cmd_spawndummy", "spawned"}, {"cmd_spawnbs", "spawned"},    {"cmd_tp_bo", "east"},
        {"cmd_die", "alive"},          {"cmd_imortal", "immortal"},   {"cmd_god", "god"},
    };
};

TEST_F(Cheats, EachVerbWorksForAnAdministrator) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    // Beyond x = 620, so that teleporting Ada to Bo turns her "east" from 0 to 1.
    Place(bo, {640, 29.5f, 717});
    MakeAdmin(ada);
    MakeAdmin(bo);

    // Both verbs need an intact weapon in slot 0, so each round first takes off the one that the
    // round before ruined.
    for (const char* verb : {"cmd_breakweapon", "cmd_chippeditem"}) {
        if (const ItemPtr broken = OnServer(ada)->CharacterData->Equipments().Get(0))
            ada.Run([&] { ada.Player()->RPC->ClientUnequipEquipments(broken->itemGUID); });
        Command(ada, "cmd_item_WB0301");
        // The ruined weapon is still in the bag in the second round, and the durability test
        // passes over it.
        for (const auto& [guid, item] : OnServer(ada)->CharacterData->ItemInServerbBag)
            if (item->itemDurability > 0)
                ada.Run([&] { ada.Player()->RPC->ClientEquipEquipments(item->itemGUID, 0); });
        Wait(0.5f);
        // Without this, a failed equip could be mistaken for a verb that worked.
        EXPECT_GT(StateOf(ada)["weapon"], 0);
        Command(ada, verb);
        EXPECT_LE(OnServer(ada)->CharacterData->Equipments().at(0)->itemDurability, 0) << verb;
    }
    for (const auto& [line, changed] : Verbs) {
        // The dead cannot open the console again.
        TestClient& admin = std::string_view(line) == "cmd_die" ? bo : ada;
        // Taken afresh for each command, because several share a key: cmd_item_c0001_3 and
        // cmd_testmode both move "items".
        const float before = StateOf(admin).at(changed);
        Command(admin, line);
        EXPECT_TRUE(WaitUntil([&] { return StateOf(admin).at(changed) != before; }, 5)) << line;
    }

    const auto before = StateOf(ada);
    ada.Run([] {
        DeveloperContoller& console = *DeveloperContoller::Instance();
        // Set by hand, since no key opens the console here and the check after the loop needs it
        // to start out true.
        console.isShowCMD = true;
        // Some of these would get past a lenient number parser: strtod accepts 1e3, and strtol
        // skips the blank before 2.
        for (const char* malformed : {"gold", "x_gold", "cmd_level_1e3", "cmd_level_+-1", "cmd_item",
                                      "cmd_item_C0001_ 2", "cmd_prof_spoon_1", "cmd_prof_axe", "cmd_tp"})
            console.ReadCommand(malformed);
        EXPECT_TRUE(console.isShowCMD);
    });
    // Leaves time for a request sent by mistake to show up on the server before the comparison.
    Wait(0.5f);
    EXPECT_EQ(StateOf(ada), before);
}

TEST_F(Cheats, NothingWorksForAPlayer) {
    TestClient& eve = Join("Eve");
    TestClient& bo = Join("Bo");
    // Out of reach of every bonfire, where lighting one is anyone's right.
    Place(eve, {636, 29.5f, 717});
    Place(bo, {640, 29.5f, 717});
    Wait(2);
    const auto before = StateOf(eve);
    const int victim = OnServer(bo)->ObjectId();

    // Calls ReadCommand directly, then the remote calls and messages themselves, so that the
    // result does not hang on the console staying shut.
    eve.Run([&] {
        for (const auto& [line, changed] : Verbs)
            DeveloperContoller::Instance()->ReadCommand(line);
        PlayerRPCManager& rpc = *eve.Player()->RPC;
        rpc.GainProficiencyExp();
        rpc.CmdAddCoin(5);
        rpc.AddItem(ItemStruct{"C0001", 1});
        rpc.UnlockSkill("any");
        rpc.BrokeWeapon();
        rpc.ChippedHoldItem();
        eve.Player()->CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::GODMODE, true);

        NetworkClient& client = Service<NetworkClient>();
        client.Send(SpawnMonsterMessage{});
        client.Send(ManualSpawn::SpawnNetObject{victim});
        client.Send(ManualSpawn::DestroyNetObject{victim});
        client.Send(ManualSpawn::DestroyAllNetObjects{});
        client.Send(ObjectPoolSpawner::ClientReturnObject{victim});
    });
    Wait(2);
    EXPECT_EQ(StateOf(eve), before);
    // Bo's object id went out in the destroy and return messages, so he must still be there.
    EXPECT_TRUE(OnServer(bo));
    eve.Key("mouse-middle");
    EXPECT_FALSE(eve.Sees("Utilities"));
}

TEST_F(Cheats, TheRadialMenuHandsAnAdministratorASword) {
    TestClient& first = Join("Ada");
    // The right is granted in the backend first, and the rejoin then starts a session that has it.
    backend.service.SetAdmin("Ada", true);
    TestClient& ada = Rejoin(first);
    // A drag that ends where it began is a tap on a bare pixel, held for 0.1 seconds.
    const auto choose = [&](Vec2 pixel) { ada.Drag(pixel, pixel, 0.1f); };

    ada.Key("mouse-middle");
    ada.Expect("Utilities");
    ada.Picture("radial menu");
    choose({800, 420});
    choose({800, 300});
    ada.Expect("Traveller's Sword");
    choose({800, 380});
    // Exactly one item, so a choice that was handed out twice fails too.
    EXPECT_TRUE(WaitUntil([&] { return StateOf(ada)["items"] == 1; }, 5));
    EXPECT_FALSE(ada.Sees("Utilities"));
}

}  // namespace
