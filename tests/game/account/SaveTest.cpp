/*
 * Follows a character's progress from the server's memory to the backend and back. The usual
 * course is to join, change the character on the server, end the session in some way, then join
 * again and compare with what was loaded. Delays, refusals and outages are staged through the fate
 * of the server's web requests, which stays in force until it is replaced or lifted. One test
 * leaves the sessions aside and calls the builders of CharacterSave directly, to see which
 * differences they report.
 */
#include "engine/content/Mesh.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/render/MeshRenderer.h"
#include "game/account/server/CharacterSave.h"
#include "game/backend/server/APIServer.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/items/server/ServerInventory.h"
#include "game/items/server/ServerOutfits.h"
#include "game/net/Messages.h"
#include "game/net/PlayerRPCManager.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/CharacterData.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/BaseProficiency.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/server/ServerLevel.h"
#include "game/progression/server/ServerStatus.h"
#include "game/quests/CharacterQuest.h"
#include "game/trade/server/ServerShop.h"
#include "tests/game/account/AccountTest.h"

namespace {

class SaveTest : public AccountTest {
protected:
    /// Progress that only the save on leave writes.
    void Progress(TestClient& client, int level, int coins) {
        OnServer(client)->CharacterData->PlayerBaseLevel->level = level;
        OnServer(client)->CharacterData->coin = coins;
    }

    // Reads the server's copy, not the client's. After a new login that copy was loaded from the
    // backend, so it shows what was stored.
    void ExpectProgress(TestClient& client, int level, int coins) {
        EXPECT_EQ(OnServer(client)->CharacterData->PlayerBaseLevel->level, level);
        EXPECT_EQ(OnServer(client)->CharacterData->coin, coins);
    }

    /// What a kill leaves a player with, as the server holds it.
    struct Earnings {
        int coins = 0;
        float experience = 0;
        int hides = 0;
    };

    static constexpr const char* Hide = "M0021";

    // Returns plain numbers, so a result taken earlier stays as it was while the character goes on
    // earning. Hides are added up over all stacks, because a drop need not land in a single one.
    Earnings EarningsOf(TestClient& client) {
        const CharacterData& data = *OnServer(client)->CharacterData;
        Earnings earnings{data.coin, data.PlayerBaseLevel->curXp};
        for (const auto& [guid, item] : data.ItemInServerbBag)
            earnings.hides += item->itemModelID == Hide ? item->itemQty : 0;
        return earnings;
    }

    /// Hands the player the first sword, which it wears, and the health and aim to fight without a care.
    void ArmForAFight(TestClient& client) {
        const Ref<PlayerComponents> player = OnServer(client);
        PlayerStat& stats = *player->CharacterData->PlayerStat;
        stats.SetMaxHP(1e5f);
        stats.SetHP(1e5f);
        ServerStatus::UpdateStat(stats, Stat::ACC, StatType::ModifyFlat, 1e9f);
        Server().Inventory->HandleClientAdditem(player->Owner(), ItemStruct{"WB0101", 1});
        // The sword has to reach the bag before it can be looked up there, and the client before
        // it can ask to wear it.
        Wait(0.5f);
        for (const auto& [guid, item] : player->CharacterData->ItemInServerbBag)
            if (item->itemModelID == "WB0101")
                client.Run([&] { client.Player()->RPC->ClientEquipEquipments(item->itemGUID, 0); });
        Wait(0.5f);
    }

    /// Clicks at a young boar in front of the player until it falls, and then waits for what it drops to be
    /// stored. It always drops 40 coins and 2 hides, and gives a level-1 player 10.8 experience.
    void KillABoarByClicks(TestClient& client) {
        const Vec3 meadow{695, 29.1f, 660};
        Place(client, meadow);
        const auto boar = Instantiate<Monster_Base>("Monster/Kinds/YoungBoar", {.position = meadow + Vec3(0, 0, 1.5f)});
        // A copy, so that the changed level and drops stay with this one boar and do not reach the
        // record it came with.
        auto data = std::make_shared<MonsterScriptable>(*boar->base_data);
        // Equal lower and upper bounds leave nothing to chance, here for the level and below for
        // the amounts.
        data->min_level = data->max_level = 1;
        data->exp_drop = 10;
        data->items_pool = {{.itemId = "Coin", .min_amonut = 40, .max_amonut = 40},
                            {.itemId = Hide, .min_amonut = 2, .max_amonut = 2}};
        boar->base_data = data;
        Service<NetworkServer>().Spawn(boar->GetObject());
        Wait(0.2f);
        // The limit of 30 clicks makes a boar that cannot be hit fail the test instead of holding
        // it up for ever.
        for (int click = 0; click < 30 && !boar->IsDead; ++click) {
            client.Key("mouse-left", 0.1f);
            Wait(0.5f);
        }
        // A failed ASSERT leaves only this helper, not the test that called it. The caller notices
        // through its own checks on coins and hides.
        ASSERT_TRUE(boar->IsDead);
        Wait(1);
        boar->GetObject().Destroy();
    }

    static bool HasQuit() { return App().ShouldQuit(); }
};

TEST_F(SaveTest, EveryWayOutSaves) {
    TestClient& client = Join("Ann");
    const Vec3 place{604, 31, 590};
    Place(client, place);
    Progress(client, 2, 50);
    // Goes back to the lobby over the same connection. The level shown there has already been
    // through the save.
    Send(client, UpdateCharacterMessage{DatabaseProcess::Remove});
    client.Expect("LV. 2");
    client.Run([&] { EnterWorld(client); });
    ExpectProgress(client, 2, 50);
    EXPECT_LT(Distance(client.Position(), place), 1);

    // The zero matters: it has to replace the 50 coins stored before, and must not be taken for
    // nothing to save.
    Progress(client, 3, 0);
    // Despite its name, the message ends the session and leaves the character in place, since the
    // next login finds it with its new level.
    Send(client, DeleteAccountMessage{});
    EXPECT_TRUE(WaitUntil([] { return AccountData::GetList().empty(); }));
    ExpectProgress(Rejoin(client), 3, 0);
}

TEST_F(SaveTest, WhatIsWornIsSeenInTheLobbyAndWornAgain) {
    TestClient& client = Join("Ann");
    const Connection conn = Characters::GetByName("Ann")->connection;
    const std::vector<std::string> armour{"EB0103", "EG0204", "ER0304", "EB0404", "EG0504", "ER0603"};
    for (const std::string& model : armour)
        Server().Inventory->HandleClientAdditem(conn, ItemStruct{model, 1});
    Wait(2);
    // The place in the list decides the slot: the first piece, EB0103, goes to slot 2 and the
    // last, ER0603, to slot 7.
    for (const ItemPtr& item : OnServer(client)->CharacterData->ItemInServerbBag.Values())
        if (const auto found = std::ranges::find(armour, std::string(item->itemModelID)); found != armour.end())
            Server().Outfits->HandleClientEquipItem(conn, item->itemGUID, 2 + static_cast<int>(found - armour.begin()));

    Send(client, LeaveGameMessage{"LobbyScene"});
    client.Wait(3);
    client.Picture("accounts-armour");
    client.Run([] {
        const Ref<Object> model = Service<World>().FindObject("TavrinPlayer_Model(Clone)");
        // The second piece is drawn as a mesh of its own, and the body's torso is switched off
        // beneath it.
        EXPECT_EQ(model->Find("Custume/Chr_Cuirass")->GetComponent<MeshRenderer>()->GetMesh()->name,
                  "Chr_Torso_EG0204");
        EXPECT_FALSE(model->Find("Body/Chr_Torso")->IsActive());
        EXPECT_TRUE(model->Find("Body/Chr_Hips")->IsActive()) << "these cuisses go over the tunic";
    });
    client.Run([&] { EnterWorld(client); });
    EXPECT_EQ(OnServer(client)->CharacterData->Equipments().size(), armour.size());
}

TEST_F(SaveTest, ASecondLoginWaitsForTheFirstOnesSaveAndInheritsIt) {
    TestClient& first = Join("Ann");
    Progress(first, 4, 70);
    // Holds each write of values back for two seconds, so the second login arrives while the first
    // one's save is still under way.
    Doom(server, "value/update", {.requestSeconds = 2});

    TestClient& second = InLobby("Ann");
    EXPECT_TRUE(first.Sees("Multiple Logins"));
    // The new level shows that the second login waited; a read made before the save was through
    // would have found the old one.
    EXPECT_TRUE(second.Sees("LV. 4"));
    // The account passes from one connection to the other, so the backend hears of no logout in
    // between.
    EXPECT_TRUE(BodiesSent(server, "logout").empty());
    second.Run([&] { EnterWorld(second); });
    ExpectProgress(second, 4, 70);

    first.Tap("#ConfirmButton");
    first.Expect("Tap to start");
}

TEST_F(SaveTest, AnOlderClientThatDoesNotGoIsKickedASecondAfterTheWarning) {
    TestClient& first = Join("Ann");
    bool warned = false;
    first.Run([&] {
        Event<const ServerVerifyAuthenMessage&>& answers = Service<NetworkClient>().On<ServerVerifyAuthenMessage>();
        // Removes the client's own answer to the message, which would make it leave. What is added
        // instead only notes the warning.
        answers.Clear();
        // Once set, the flag stays set, even if a later answer comes without the warning.
        answers.Add([&](const ServerVerifyAuthenMessage& message) { warned = warned || message.IsAlreadyLogin; });
    });
    // InLobby would return only after the second client had got in, too late to time the kick, so
    // the sign-in is done by hand.
    TestClient& second = StartClient("Ann");
    second.Run([&] {
        Await(second, "the sign-in", [&] { return second.Sees("Tap to start"); });
        TapWhenReady(second, "#screenButton");
    });
    ASSERT_TRUE(WaitUntil([&] { return warned; }, 10));
    const auto kicked = [&] { return server.log.Has("There has been a login from another location."); };
    // The two waits close in on the second: at 0.8 the older client is still there, at 0.8 + 0.4 =
    // 1.2 it has been kicked.
    Wait(0.8f);
    EXPECT_FALSE(kicked());
    Wait(0.4f);
    EXPECT_TRUE(kicked());
}

TEST_F(SaveTest, ADropDuringTheSaveWaitsForIt) {
    TestClient& client = Join("Ann");
    Progress(client, 5, 0);
    Doom(server, "value/update", {.requestSeconds = 4});
    Send(client, LeaveGameMessage{"LobbyScene"});
    // Send has waited half a second, so the connection drops early in a save whose writes take
    // four seconds to arrive.
    client.Run([] { Service<NetworkClient>().Stop(); });
    Wait(1);
    // A second and a half into the save, the character is still held, because the writes are not
    // through yet.
    EXPECT_EQ(Characters::GetList().size(), 1U);
    EXPECT_TRUE(InLobby("Ann").Sees("LV. 5"));
    // The drop joins the save that was already running and does not start another.
    EXPECT_EQ(BodiesSent(server, "value/update").size(), 1U);
}

TEST_F(SaveTest, ABackendThatRefusesEverythingLocksNobodyOut) {
    TestClient& client = Join("Ann");
    Doom(server, "", HttpFate::Unreachable());
    Send(client, LeaveGameMessage{"LobbyScene"});
    client.Expect("Lost connection");
    EXPECT_TRUE(server.log.Has("[Backend] Error"));
    // With every write refused, the server must still let go of the account and the character in
    // the end, or the player could not sign in again.
    EXPECT_TRUE(WaitUntil([] { return AccountData::GetList().empty() && Characters::GetList().empty(); }));
}

TEST_F(SaveTest, ASaveOutlastsTenSecondsWithoutABackendAndLogsNoSecret) {
    TestClient& client = Join("Ann");
    // Copied now, because the account is gone from the list by the time the logs are searched.
    const std::string token = AccountData::Get(OnServer(client)->Owner())->token;
    const Vec3 place{604, 31, 590};
    Place(client, place);
    Progress(client, 2, 50);
    server.web.fate = [](const HttpRequest&) { return HttpFate::Unreachable(); };
    OnServer(client)->Owner().Disconnect();
    // The save starts into a dead backend and has to keep trying until the fate is lifted.
    Wait(10);
    server.web.fate = nullptr;
    EXPECT_FALSE(client.log.Has(token));
    Kill(client);

    TestClient& again = Join("Ann");
    ExpectProgress(again, 2, 50);
    EXPECT_LT(Distance(again.Position(), place), 1);
    // The failed requests are logged, as the next line shows, but neither the player's token nor
    // the server's key may appear in the log.
    EXPECT_FALSE(server.log.Has(token) || server.log.Has(TestBackend::Key));
    EXPECT_TRUE(server.log.Has("[Backend] Error"));
}

TEST_F(SaveTest, APurchaseIsStoredAsPaidBeforeItsGoodsAre) {
    const Connection conn = OnServer(Join("Ann"))->Owner();
    Server().Inventory->ServerUpdateCoin(conn, 5000);
    Wait(1);
    // Drops the requests that handed out the coins, so that only those of the purchase are
    // counted.
    server.web.sent.clear();
    Server().Shop->CheckBill(conn, {"C0001", 1});
    Wait(1);
    // Keeps the inventory requests alone, in the order they were sent. Two must remain, the
    // payment first and then the goods.
    std::erase_if(server.web.sent, [](const HttpRequest& sent) { return sent.url.find("inventory") == sent.url.npos; });
    ASSERT_EQ(server.web.sent.size(), 2u);
    EXPECT_THAT(server.web.sent.front().body, testing::HasSubstr("remove"));
}

// The coins and experience of a kill are held by the server alone until the player leaves; a stop of the server
// stores them too, however long the backend is away, unless the operator gives up on it. A process killed outright
// leaves only what was written as it happened.
TEST_F(SaveTest, WhatAKillEarnedOutlastsTheServersStop) {
    // The administration's close saves everyone a minute after it is asked.
    constexpr float Countdown = 60;
    // Hands the request to the API server in this process, with the key that the administration
    // would send. It only starts the countdown and does not wait for the end.
    const auto askToClose = [] {
        TavrinsSystem::Instance()->Network->apiServer->ProcessRequest(
            {.method = "POST", .url = "/close", .headers = {{"Tavs-API-Key", TestBackend::Key}}});
    };
    // Allows 15 seconds beyond the countdown for the save and the quit.
    const auto close = [this, askToClose] {
        askToClose();
        return WaitUntil(HasQuit, Countdown + 15);
    };
    const auto afterTheOutage = [this] {
        // Called without an address, CutBackend ends the outage, and the writes that were waiting
        // have 30 seconds to get through.
        CutBackend();
        server.log.Count("[Backend] Error");
        return WaitUntil(HasQuit, 30);
    };
    const auto closeWithTheBackendDownFor = [=, this](float seconds) {
        // The returned function runs long after this call has ended, so it keeps its own copies of
        // the seconds and of the helpers.
        return [=, this] {
            askToClose();
            // The cut comes one second before the save. For 20 seconds the backend is away from 59
            // to 80, and the save at 60 meets the outage for its full length.
            Wait(Countdown - 1);
            CutBackend("/");
            Wait(seconds + 1);
            return afterTheOutage();
        };
    };
    const auto signal = [this] {
        server.app.RequestQuit();
        return WaitUntil(HasQuit, 10);
    };
    const auto signalWithTheBackendDownFor = [=, this](float seconds) {
        return [=, this] {
            // Cut before the signal, because a signal starts the save at once, without a
            // countdown.
            CutBackend("/");
            server.app.RequestQuit();
            Wait(seconds);
            return afterTheOutage();
        };
    };
    // The operator's signal, half a minute into the wait for a backend that is gone for good, ends the wait at once.
    const auto giveUp = [this] {
        Wait(30);
        // This is a second request to quit when the stop began with a signal, and the first when
        // it began with the administration's close. Either way the wait has to end within half a
        // second.
        server.app.RequestQuit();
        server.log.Count("[Backend] Error");
        return WaitUntil(HasQuit, 0.5f);
    };
    const auto closeWithTheBackendGone = [=, this] {
        askToClose();
        Wait(Countdown - 1);
        CutBackend("/");
        Wait(1);
        return giveUp();
    };
    const auto signalWithTheBackendGone = [=, this] {
        CutBackend("/");
        server.app.RequestQuit();
        return giveUp();
    };
    const auto signalWithASlowBackend = [this] {
        server.web.fate = [](const HttpRequest&) { return HttpFate{.requestSeconds = 2, .replySeconds = 2}; };
        server.app.RequestQuit();
        const bool quit = WaitUntil(HasQuit, 60);
        // Lifted only after the quit, so that the whole save has to get through at four seconds a
        // request.
        server.web.fate = nullptr;
        return quit;
    };
    const auto signalWhileAnswersAreLost = [this] {
        // Each write is stored, but the server hears only that it failed, and sends it again.
        server.web.fate = [](const HttpRequest&) { return HttpFate{.dropReply = true}; };
        server.app.RequestQuit();
        Wait(6);
        server.web.fate = nullptr;
        server.log.Count("[Backend] Error");
        return WaitUntil(HasQuit, 30);
    };
    const auto killed = [this] {
        // Nothing that it sends from here on arrives.
        CutBackend("/");
        // There is no quit to wait for, as the restart that follows takes the server's place.
        return true;
    };
    constexpr const char* Waits = "Waiting for the backend to store the saves of Ann: ";
    constexpr const char* GaveUp = "Quit without storing the saves of Ann: ";
    // One row for each way to stop. A null in the last column means that the log is not checked,
    // not that it must be silent.
    const struct {
        const char* stop;
        std::function<bool()> stopServer;
        bool savesAll;
        /// What the server tells its operator, if anything must be told.
        const char* told;
    } stops[] = {
        {"the administration's close", close, true, nullptr},
        {"the administration's close with the backend down for 20 s", closeWithTheBackendDownFor(20), true, Waits},
        {"the administration's close with the backend down for 60 s", closeWithTheBackendDownFor(60), true, Waits},
        {"the administration's close with the backend gone for good", closeWithTheBackendGone, false, GaveUp},
        {"a signal", signal, true, nullptr},
        {"a signal with the backend down for 10 s", signalWithTheBackendDownFor(10), true, nullptr},
        {"a signal with the backend down for 20 s", signalWithTheBackendDownFor(20), true, Waits},
        {"a signal with the backend down for 60 s", signalWithTheBackendDownFor(60), true, Waits},
        {"a signal with the backend gone for good", signalWithTheBackendGone, false, GaveUp},
        {"a signal while the backend takes four seconds to answer", signalWithASlowBackend, true, nullptr},
        {"a signal while the backend's answers are lost for six seconds", signalWhileAnswersAreLost, true, nullptr},
        {"the process killed outright", killed, false, nullptr},
    };
    // The rows share one Ann, who keeps what earlier rows stored. Each round therefore compares
    // with its own starting point and not with fixed amounts.
    for (const auto& [stop, stopServer, savesAll, told] : stops) {
        SCOPED_TRACE(stop);
        TestClient& client = Join("Ann");
        const Earnings before = EarningsOf(client);
        ArmForAFight(client);
        KillABoarByClicks(client);
        const Earnings seen = EarningsOf(client);
        ASSERT_EQ(seen.coins, before.coins + 40);
        ASSERT_FLOAT_EQ(seen.experience, before.experience + 10.8f);
        ASSERT_EQ(seen.hides, before.hides + 2);
        // The player has been shown the coins too, so losing them would be noticed.
        ASSERT_EQ(client.Run([&] { return client.Player()->CharacterData->coin; }), seen.coins);

        ASSERT_TRUE(stopServer()) << "the server did not quit";
        if (told)
            EXPECT_TRUE(server.log.Has(told));
        // Compares the pointers and not the text, which works because the rows hold GaveUp itself.
        // A row with the same words written out need not match.
        if (told == GaveUp)
            EXPECT_TRUE(server.log.Has("the level and experience")) << "the kill's experience is named as lost";
        // The server's memory ends here, so whatever the next login finds was read from the
        // backend.
        RestartServer();
        TestClient& again = Join("Ann");
        const Earnings after = EarningsOf(again);
        EXPECT_EQ(after.hides, seen.hides) << "what drops is stored as it drops";
        if (savesAll) {
            EXPECT_EQ(after.coins, seen.coins);
            EXPECT_FLOAT_EQ(after.experience, seen.experience);
        } else {
            // Without a full save, any part of the kill may have been written as it happened. The
            // result can lie anywhere between the two, but never below the start or above what was
            // earned.
            EXPECT_GE(after.coins, before.coins);
            EXPECT_LE(after.coins, seen.coins);
            EXPECT_GE(after.experience, before.experience);
            EXPECT_LE(after.experience, seen.experience);
        }
        // Without this the next round would join while Ann is still in, and be treated as a second
        // login.
        Leave(again);
    }
}

// A level is written as it is reached, and sent again while the backend refuses it, as the save's writes are.
TEST_F(SaveTest, ALevelReachedWhileTheBackendRefusesItIsStoredOnceItTakesItAgain) {
    // One refusal is short and one four times as long, so a server that gives up after a few quick
    // tries fails the second round.
    for (const float refused : {3.0f, 12.0f}) {
        SCOPED_TRACE(fmt::format("refused for {} s", refused));
        TestClient& client = Join("Ann");
        const int level = OnServer(client)->CharacterData->PlayerBaseLevel->level;
        Doom(server, "value/update", HttpFate::Answer(500));
        // Gives exactly the experience that this level asks for, so she rises by one level and no
        // further. The second round starts a level higher, hence the level read anew above.
        Server().Level->GainXpFlat(OnServer(client)->Owner(), Server().Level->GetExp(level));
        ASSERT_EQ(OnServer(client)->CharacterData->PlayerBaseLevel->level, level + 1);
        Wait(refused);
        server.web.fate = nullptr;
        server.log.Count("[Backend] Error");
        // Time for the next attempt to come round and be stored, now that the backend accepts it.
        Wait(10);
        // Killed outright: the level stands only if it was stored as it was reached.
        CutBackend("/");
        RestartServer();
        TestClient& again = Join("Ann");
        EXPECT_EQ(OnServer(again)->CharacterData->PlayerBaseLevel->level, level + 1);
        Leave(again);
    }
}

TEST_F(SaveTest, TheBuildersFindEveryDifference) {
    TestClient& client = Join("Ann");
    PlayerComponents& player = *OnServer(client);
    CharacterData& data = *player.CharacterData;
    // Stands for what the backend holds, while player is the live character. Each builder compares
    // the two and returns what has to be written.
    CharacterScriptable stored = *Characters::GetByName("Ann");

    // Presets: the same, a skill taken out, all taken out, and none stored yet.
    stored.skill->preset_skill = {{.skill_preset_id = "p",
                                   .skill_master_id = MasterData().GetPresetWeaponType("Sword"),
                                   .skill_list = {{.skill_id = "A", .slot = 1}, {.skill_id = "B", .slot = 2}}}};
    const auto presets = [&](WeaponType weapon, const std::vector<Text>& skills) {
        data.Skill_Preset.clear();
        data.Skill_Preset[weapon] = PresetSkill(weapon, skills);
        return CharacterSave::AssignPresetSkill(stored, player);
    };
    EXPECT_TRUE(presets(WeaponType::Sword, {"A", "B"}).updatePreset.empty());
    // The update carries the skills that are left, here the one, and not those that were taken
    // out.
    EXPECT_EQ(presets(WeaponType::Sword, {"A"}).updatePreset.at(0).skill_list.size(), 1U);
    EXPECT_TRUE(presets(WeaponType::Sword, {}).updatePreset.at(0).skill_list.empty());
    // No Axe preset is stored, so this one has to be created and not updated. An empty one, as in
    // the next line, is not worth creating.
    EXPECT_EQ(presets(WeaponType::Axe, {"C"}).createPreset.size(), 1U);
    EXPECT_TRUE(presets(WeaponType::Axe, {}).createPreset.empty());

    // Proficiencies: one unchanged, one with more experience, one a level higher with as much, and the rest not
    // stored yet.
    auto entry = data._characterProficiencies.begin();
    for (int i = 0; i < 3; ++i)
        stored.proficiency->proficiencies_data.push_back({.proficiency_name = EnumName(entry[i].first), .level = 1});
    entry[1].second->currentExp = 9;
    entry[2].second->level = 2;
    const ProficiencyData proficiencies = CharacterSave::AssignProficiency(stored, player);
    // Whatever is unlocked is also updated, and the two changed entries come on top. With 10
    // proficiencies, 3 of them stored, 7 are unlocked and 9 updated.
    EXPECT_EQ(proficiencies.updateProficiency.size(), proficiencies.unlockProficiency.size() + 2);
    EXPECT_EQ(proficiencies.updateProficiency.at(0).exp, 9);
    EXPECT_EQ(proficiencies.updateProficiency.at(1).level, 2);

    // A quest without a master record is passed over.
    auto& book = player.CharacterQuest->QuestDictionary;
    const QuestPtr story = book.Values().at(0);
    story->currentSubQuest().objectiveList.at(0).progress = 1;
    // The copy has the same progress as the first quest and differs only in its key, so the key
    // alone decides that it is passed over.
    book["Board"] = std::make_shared<Quest>(*story);
    const auto progress = CharacterSave::AssignQuest(stored, player);
    EXPECT_EQ(progress.size(), 1U);
    EXPECT_FALSE(progress.at(0).objective_id.empty());

    // A dead player keeps the location stored last, so z stays 3, and is saved with a health of
    // 100 instead of the one it died with.
    player.PlayerCombat()->IsDie = true;
    stored.location = JSONCharacterLocation{1, 2, 3};
    EXPECT_EQ(CharacterSave::AssignLocation(stored, player).z, 3);
    EXPECT_EQ(CharacterSave::AssignAttribute(stored, player).current_hp, 100);
}

TEST_F(SaveTest, OneFailingBuilderCostsNoOtherWrite) {
    TestClient& client = Join("Ann");
    Progress(client, 6, 30);
    // Takes away what the quest builder reads, so that this one part of the save fails. The level
    // and coins must still be written, and the log must name the failure.
    OnServer(client)->CharacterQuest = nullptr;
    TestClient& again = Rejoin(client);
    EXPECT_TRUE(server.log.Has("the save of account"));
    ExpectProgress(again, 6, 30);
}

}  // namespace
