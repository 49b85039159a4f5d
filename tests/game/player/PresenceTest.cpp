/*
 * Checks what players in a shared world see of one another and what the server accepts, keeps and
 * restores for each. The multiplayer tests run a server with several clients in one process: a
 * test acts through one client or straight on the server, waits for the change to travel, then
 * reads the result on the server or on a client's copy. Steps and waits move the simulated world
 * on, so a check made without one would see the state before the change. The last test needs no
 * world and checks skill presets alone.
 */
#include "engine/base/Strings.h"
#include "engine/content/Mesh.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/wire/Wire.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/server/ServerInventory.h"
#include "game/items/server/ServerOutfits.h"
#include "game/player/AttachPoint.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/PlayerSpawnManager.h"
#include "game/player/PlayerSyncVar.h"
#include "game/progression/BaseLevel.h"
#include "tests/game/player/PlayerTest.h"
#include "tests/game/support/Enter.h"

namespace {

// CopyOf and Wear both start from the server's player, while Gear reads whichever side's copy it
// is given, so one expected string can be compared across clients.
class Presence : public PlayerTest {
protected:
    /// The copy of `seen`'s player on `watcher`'s side.
    Ref<PlayerComponents> CopyOf(TestClient& seen, TestClient& watcher) {
        // The object id is the link between the sides: it is read on the server, then looked up
        // inside the watcher's Run so that the watcher's own NetworkManager answers.
        const int id = OnServer(seen)->ObjectId();
        return watcher.Run([&] { return Service<NetworkManager>().FindObject(id)->GetComponent<PlayerComponents>(); });
    }

    /// Returns its GUID.
    Text Wear(TestClient& client, const std::string& modelId, int slot) {
        const Ref<PlayerComponents> player = OnServer(client);
        // Searched anew on each call, because the item is in the inventory only some time after it
        // is granted.
        const auto owned = [&] { return ServerInventory::FindItem(*player->CharacterData, modelId); };
        Server().Inventory->HandleClientAdditem(player->Owner(), ItemStruct{modelId, 1});
        // Equipping needs the item's GUID, so the grant must have landed before the next call.
        EXPECT_TRUE(WaitUntil([&] { return owned() != nullptr; }));
        Server().Outfits->HandleClientEquipItem(player->Owner(), owned()->itemGUID, slot);
        Wait(0.3f);
        return owned()->itemGUID;
    }

    /// The main and second weapons, how many weapon models there are, the helmet, and whether hair shows.
    static std::string Gear(const Ref<PlayerComponents>& player) {
        const PlayerOutfits& outfit = *player->PlayerOutfit();
        const AttachPoint& rig = *player->PlayerAttachpoint;
        const auto name = [](const Ref<Object>& model) { return model ? model->Name() : "-"; };
        // Models are counted under all three holders, so one left behind after a swap or removal
        // shows up even when the two names are right.
        std::size_t models = 0;
        for (const Ref<Object>& holder : {rig.WeaponHolder_R, rig.Back_WeaponHolder_Main, rig.Back_WeaponHolder_Sub})
            models += holder->GetComponentsInChildren<MeshRenderer>().size();
        const auto& helmet = rig.helm_SkinnedMeshRenderer->GetMesh();
        return fmt::format("{} {} {} {} {}", name(outfit.currentMainWeaponObject), name(outfit.currentSubWeaponObject),
                           models, helmet ? helmet->name : "-", rig.B_hair_SkinnedMeshRenderer->IsActiveSelf());
    }
};

TEST_F(Presence, OthersSeeTheSameLookMovementAndGearOverASlowLine) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    network.SetConditions({.latency = 0.075, .jitter = 0.02, .loss = 0.02});
    Stand(bo, OpenGround, 0);
    // Ada stands eight metres from Bo and turned round to face the other way from Bo.
    Stand(ada, OpenGround + Vec3{1, 0, 8}, 180);
    const Ref<PlayerComponents> copy = CopyOf(ada, bo);
    bo.Expect("Ada");
    EXPECT_EQ(copy->GetObject().Tag(), "PlayerBody");
    const auto face = [](const Ref<PlayerComponents>& player) {
        return player->PlayerAttachpoint->B_face_SkinnedMeshRenderer;
    };
    EXPECT_EQ(face(copy)->GetMesh()->name, face(ada.Player())->GetMesh()->name);
    EXPECT_EQ(face(copy)->GetMaterial()->colors, face(ada.Player())->GetMaterial()->colors);

    ada.Key("w", 1);
    EXPECT_GT(copy->Animator->GetFloat("moveZ"), 0.8f);
    // Gives the delayed copy time to catch up once Ada has stopped; it must then agree to within
    // five centimetres.
    Wait(1);
    EXPECT_LT(Distance(copy->Position(), ada.Position()), 0.05f);
    // Each move must start on Bo's copy within a second, and the copy must be back in Idle 2.5
    // seconds later, so a state that sticks fails too.
    for (const auto& [key, state] : {std::pair{"space", "Jump"}, {"c", "Dodge"}}) {
        ada.Key(key);
        EXPECT_TRUE(WaitUntil([&] { return Plays(copy, state); }, 1)) << state;
        Wait(2.5f);
        EXPECT_TRUE(Plays(copy, "Idle")) << state;
    }

    // The slow line ends here, as the gear checks below rely on short fixed waits.
    network.SetConditions({});
    Stand(ada, OpenGround + Vec3{1.2f, 0, 1}, 30);
    const Text sword = Wear(ada, "WB0101", 0);
    Wear(ada, "WB0201", 1);
    Wear(ada, "EG0204", 3);
    const Text helmet = Wear(ada, "EG0103", 2);
    // Main weapon, second weapon, two models in the holders, the helmet's mesh, and hair hidden
    // beneath it.
    EXPECT_EQ(Gear(copy), "WB0101 WB0201 2 Chr_Head_EG0103 false");
    bo.Picture("player-seen");

    const Connection owner = OnServer(ada)->Owner();
    Server().Outfits->HandleSwapWeapon(owner);
    Server().Outfits->HandleClientUnequipItem(owner, helmet);
    Wait(0.5f);
    EXPECT_EQ(Gear(copy), "WB0201 WB0101 2 - true");
    // After the swap the sword is the second weapon, so removing it by GUID leaves WB0201 as the
    // main one and a single model.
    Server().Outfits->HandleClientUnequipItem(owner, sword);
    // Cy joins after every change was made, so the gear has to come from the current state and not
    // from having watched the changes.
    TestClient& late = Join("Cy");
    Stand(late, OpenGround, 0);
    for (const Ref<PlayerComponents>& player : {ada.Player(), copy, CopyOf(ada, late)})
        EXPECT_EQ(Gear(player), "WB0201 - 1 - true");

    // One who enters the world beside a player meets it before its own record has arrived.
    TestClient& returned = Rejoin(bo);
    EXPECT_EQ(Gear(CopyOf(ada, returned)), "WB0201 - 1 - true");
}

// Frames and physics steps seldom meet; the samples must say when each pose was taken.
TEST_F(Presence, ARunIsSeenAtAnEvenPace) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    Stand(bo, OpenGround + Vec3(6, 0, 0), 0);
    Stand(ada, OpenGround, 0);
    const Ref<PlayerComponents> copy = CopyOf(ada, bo);
    SetKey(ada, "w", true);
    // Lets the run reach full speed, and the copy with it, before sampling starts.
    Wait(1);
    std::vector<float> paces;
    for (int frame = 0; frame < 60; ++frame) {
        const Vec3 before = copy->Position();
        Step();
        // One sample per frame: a frame in which the copy stands still gives 0, and one that
        // covers two frames' distance gives double the pace.
        paces.push_back(Length(Flattened(copy->Position() - before)) / FrameLength);
    }
    SetKey(ada, "w", false);
    const float run = Movement(ada).sprintSpeed;
    // Every sample is held to the band, not their average, which would hide stutter. At a sprint
    // speed of 6, each must lie between 5.7 and 6.3.
    EXPECT_THAT(paces, testing::Each(testing::AllOf(testing::Gt(0.95f * run), testing::Lt(1.05f * run))));
}

TEST_F(Presence, TheServerDoesNotTakeAClientsWord) {
    TestClient& ada = Join("Ada");
    const Ref<PlayerComponents> player = OnServer(ada);
    // Sends the claim from the client's side, then leaves 0.2 seconds for it to reach the server,
    // where the results are read.
    const auto claim = [&](PlayerAttributeBoolType type) {
        ada.Run([&] { ada.Player()->CmdSetPlayerBoolAttribute(type, true); });
        Wait(0.2f);
    };

    claim(PlayerAttributeBoolType::IMMORTAL);
    EXPECT_TRUE(player->PlayerCombat()->IsImmortal());
    // The first claim is honoured, but only for a while: it must have run out by now.
    Wait(1.5f);
    EXPECT_FALSE(player->PlayerCombat()->IsImmortal());
    int mortal = 0;
    // Fifty claims, 0.2 seconds apart, span ten seconds. At least 11 of the samples must find the
    // player mortal.
    for (int i = 0; i < 50; ++i) {
        claim(PlayerAttributeBoolType::IMMORTAL);
        mortal += !player->PlayerCombat()->IsImmortal();
    }
    EXPECT_GT(mortal, 10) << "repeating the claim must not keep it up";

    // The same claim is made twice, and only the admin rights granted in between may change the
    // answer.
    claim(PlayerAttributeBoolType::GODMODE);
    EXPECT_FALSE(player->PlayerCombat()->IsGod());
    MakeAdmin(ada);
    claim(PlayerAttributeBoolType::GODMODE);
    EXPECT_TRUE(player->PlayerCombat()->IsGod());

    // Asks for a second spawn, once with the player's own character and once with an unknown id.
    // Both must be refused, leaving the connection with its one object.
    for (const Text& id : {player->CharacterData->Character_ID(), Text("another's")})
        ada.Run([&] { Service<NetworkClient>().Send(PlayerSpawnManager::SpawnMessage{0, id}); });
    Wait(0.5f);
    EXPECT_EQ(server.log.Count("Refused to spawn"), 2);
    EXPECT_EQ(player->Owner().Objects().size(), 1u);
}

TEST_F(Presence, APlayerReturnsToTheSamePlaceHoweverItLeft) {
    // A pointer, because Rejoin and Join hand back the client to use from then on.
    TestClient* ada = &Join("Ada");
    Stand(*ada, OpenGround, 0);
    ada->Run([] { TavrinsSystem::Instance()->Scene->ClientLoadCharacterSelectScene(); });
    Wait(3);
    EXPECT_TRUE(ada->app.Get<Screen>().cursorVisible);
    ada->Run([&] {
        ChooseCharacter(*ada, "Ada");
        EnterWorld(*ada);
    });
    EXPECT_FALSE(ada->app.Get<Screen>().cursorVisible);
    EXPECT_LT(Distance(ada->Position(), OpenGround), 0.3f);

    ada = &Rejoin(*ada);
    EXPECT_LT(Distance(ada->Position(), OpenGround), 0.3f);

    // Moves off the starting point, so that the last check can't pass on the position saved
    // earlier.
    ada->Key("w", 1);
    Wait(0.5f);
    const Vec3 place = ada->Position();
    Kill(*ada);
    // The server has to drop the killed client's player before Ada joins again.
    ASSERT_TRUE(WaitUntil([] { return Server().PlayersDictionary.empty(); }));
    Wait(2);
    ada = &Join("Ada");
    EXPECT_LT(Distance(ada->Position(), place), 0.3f);
}

TEST_F(Presence, AFailedSetUpDisconnectsAndSavesNothing) {
    TestClient& first = Join("Ada");
    Stand(first, OpenGround, 0);
    // The weapon is the marker: it must still be in the stored record after the failed entry.
    Wear(first, "WB0101", 0);
    Leave(first);

    // Only requests with "quest" in their URL fail, so the others are still answered and the
    // set-up breaks on that one part.
    server.web.fate = [](const HttpRequest& request) {
        return Contains(request.url, "quest") ? HttpFate::Unreachable() : HttpFate{};
    };
    TestClient& unlucky = StartClient("Ada");
    EXPECT_THROW(unlucky.Run([&] { Enter(unlucky, "Ada"); }), DriverError);
    EXPECT_EQ(server.log.Count("The set-up of the player"), 1);
    EXPECT_TRUE(Server().PlayersDictionary.empty());
    Kill(unlucky);

    // Must be cleared before the next Join, which would otherwise fail in the same way.
    server.web.fate = {};
    TestClient& ada = Join("Ada");
    EXPECT_EQ(OnServer(ada)->CharacterData->MainWeaponId(), "WB0101");
}

TEST_F(Presence, AnAppearanceOutOfRangeShowsTheNearest) {
    TestClient& ada = Join("Ada");
    auto looks = std::make_shared<PlayerAppearanceData>(Gender::Female);
    // Face_99 lies beyond the last face and ends up as 04, while its colour is still applied. No
    // torso is named, and 00 is shown.
    looks->appearance = {JSONCharacterAppearance{.appearance_id = "Face_99", .color = "#FF0000"}, std::nullopt};
    OnServer(ada)->PlayerSyncVar->playerAppearance = looks;
    Wait(0.2f);
    const AttachPoint& rig = *ada.Player()->PlayerAttachpoint;
    EXPECT_EQ(rig.B_face_SkinnedMeshRenderer->GetMesh()->name, "Chr_Face_Female_04");
    EXPECT_EQ(rig.B_face_SkinnedMeshRenderer->GetMaterial()->GetColor("_Color_Tattoo"), Color::Red);
    EXPECT_EQ(rig.B_torso_SkinnedMeshRenderer->GetMesh()->name, "Chr_Torso_Female_00");
}

TEST_F(Presence, AStoredLevelOutOfRangeIsClamped) {
    TestClient& first = Join("Ada");
    // Set on the server's record, so it has to survive leaving and loading; both the client's
    // character data and the synced level must then read 200.
    OnServer(first)->CharacterData->PlayerBaseLevel->level = 9999;
    TestClient& ada = Rejoin(first);
    EXPECT_EQ(ada.Player()->CharacterData->GetPlayerLevelData().level, 200);
    EXPECT_EQ(ada.Player()->PlayerSyncVar->CharacterLevel, 200);
}

using Records = EngineTest;

TEST_F(Records, ASkillPresetKeepsItsSlots) {
    WireWriter writer;
    writer.Write(SkillPresetStruct{WeaponType::Sword, {"a"}});
    // Pins the exact bytes, so a change to how the preset is written shows up here.
    EXPECT_THAT(writer.Bytes(), testing::ElementsAre(0x18, 0x02, 0x02, 0x61));

    // Slots count from 1 and empty ones are left out without moving the rest: "third" stays at 3.
    // The fifth entry is dropped, which leaves two.
    const PresetSkill preset(WeaponType::Axe, {"first", "", "third", {}, "beyond"});
    EXPECT_EQ(preset.skillInPreset.size(), 2u);
    EXPECT_EQ(preset.skillInPreset.Get(1), "first");
    EXPECT_EQ(preset.skillInPreset.Get(3), "third");
}

}  // namespace
