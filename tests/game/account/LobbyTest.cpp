/*
 * Plays through the lobby by taps and typing, and also sends the server messages directly, past
 * the screens. A test signs a client in under a device name, usually with a character of that
 * name, and then compares what the screen shows with the accounts and characters that the server
 * holds. Loading or deleting a character needs a confirmed PIN, so tests that skip the PIN screen
 * call GivePin first. Backend trouble is staged by giving the server's web requests a fate, which
 * lasts until another is set.
 */
#include "engine/content/Mesh.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/account/client/creator/CharacterCreator.h"
#include "game/account/client/creator/UICustomize.h"
#include "game/core/client/UIWaring.h"
#include "game/player/AttachPoint.h"
#include "game/player/client/PlayerCamera.h"
#include "tests/game/account/AccountTest.h"

namespace {

class LobbyTest : public AccountTest {
protected:
    // Asks to play the character in a slot. Only the slot number is filled in, so the server has
    // to find the rest itself.
    static UpdateCharacterMessage LoadOf(int slot) {
        UpdateCharacterMessage message{DatabaseProcess::Load, std::make_shared<CharacterScriptable>()};
        message.characterscriptable->character_slot = slot;
        return message;
    }

    // Confirms the PIN without its screen. It needs a client from WithCharacter, whose account
    // already has this PIN.
    void GivePin(TestClient& client) {
        Send(client, CheckPINMessage{.process = DatabaseProcess::Check, .pin = "1234"});
    }
};

TEST_F(LobbyTest, APinIsCreatedChangedAndAskedFor) {
    TestClient& client = InLobby("Ann");
    client.Picture("accounts-lobby-empty");
    client.Tap("New Character");
    TypePin(client, "Create Pin", "1111");
    TypePin(client, "Confirm Pin", "1112");
    client.Expect("Pin not match");
    // Three digits leave the entry open. Deleting one turns 112 into 11, and the two ones typed
    // after the picture make 1111, which matches the first entry.
    TypePin(client, "Confirm Pin", "112");
    client.Tap("#DeleteButton");
    client.Tap("#eyeButton");
    client.Picture("accounts-pin");
    TypePin(client, "Confirm Pin", "11");
    client.Expect("Your PIN is forged");
    client.Wait(0.3f);
    client.Picture("accounts-pin-forged");
    // The notice lies clear of the list of heroes.
    const auto [notice, heroes] = client.Run([] {
        const auto corners = [](Object& object) {
            const Appearance look = WidgetTree::AppearanceOf(object);
            const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
            // Taking the smaller and larger of both corners gives left and right edges whichever
            // way the axes of the screen and the widget run.
            return std::pair{glm::min(a, b), glm::max(a, b)};
        };
        return std::pair{corners(*Service<World>().FindObject("NoticePanel")),
                         corners(*Service<World>().FindObject("Slots"))};
    });
    EXPECT_GE(notice.first.x, heroes.second.x) << "the notice from " << notice.first.x;

    // A change that is given up half-way must not make the client believe that there is no PIN.
    TapWhenReady(client, "PIN");
    // The right PIN leads on to the choice of a new one, and there the pad is closed with nothing
    // chosen.
    TypePin(client, "Change Pin", "1111");
    client.Expect("Create Pin");
    client.Wait(0.6f);
    client.Tap("#closeButton");

    TapWhenReady(client, "PIN");
    // The pad asks for the old PIN again, which shows that the client still knows of one. A wrong
    // PIN is refused but leaves the pad open for another try.
    TypePin(client, "Change Pin", "9999");
    client.Expect("Incorrect Pin");
    TypePin(client, "Change Pin", "1111");
    TypePin(client, "Create Pin", "2580");
    TypePin(client, "Confirm Pin", "2580");
    client.Expect("Your PIN is forged");
    EXPECT_EQ(AccountData::GetList().at(0)->pin, "2580");

    Leave(client);
    TestClient& again = InLobby("Ann");
    // The client is only told that a PIN exists, by this word; the digits are read from the
    // server's own list.
    EXPECT_EQ(Manager(again).accountScriptable->pin, "valid");
    // Neither message may overwrite the PIN, though both carry one and name a database process
    // other than Check.
    Send(again, CheckPINMessage{.process = DatabaseProcess::Update, .pin = "0000"});
    Send(again, CheckPINMessage{.process = DatabaseProcess::Load, .pin = "0000"});
    EXPECT_EQ(AccountData::GetList().at(0)->pin, "2580");

    // Of three equal empty entries, a tap by their words takes the first one in the list.
    again.Tap("New Character");
    Fill(again, "#nameInput", "Kit");
    again.Tap("Create");
    TapWhenReady(again, "#ConfirmButton");
    again.Expect("Success To Create Character");
    EXPECT_TRUE(Manager(again).accountScriptable->playerSlot.at(0));
}

// The notice of a new PIN breaks where its own words do, and nowhere else, on the screens that the lobby is laid out
// for, clear of the list of heroes.
TEST_F(LobbyTest, TheNoticeOfANewPinKeepsEachOfItsLinesWhole) {
    TestClient& client = InLobby("Ann");
    client.Tap("New Character");
    TypePin(client, "Create Pin", "1111");
    TypePin(client, "Confirm Pin", "1111");
    client.Expect("Your PIN is forged");
    // One wide screen, 16:9, and one of 4:3, which leaves less width for the notice beside the
    // list.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        client.Run([&] { Service<Screen>().SetSize(width, height); });
        client.Wait(0.1f);
        client.Picture(fmt::format("accounts-pin-forged-{}", width));
        // Everything is measured in one call, so that the four numbers belong to the same layout.
        const auto [room, needed, noticeLeft, heroesRight] = client.Run([] {
            Object& text = *Service<World>().FindObject("NoticeText");
            const Appearance look = WidgetTree::AppearanceOf(text);
            const auto across = [](Object& object) {
                const Appearance of = WidgetTree::AppearanceOf(object);
                return std::pair{of.ToScreen(-of.size / 2.0f).x, of.ToScreen(of.size / 2.0f).x};
            };
            // A label at least as wide as its text's natural width has no need to wrap a line.
            return std::tuple{look.size.x, text.GetComponent<Label>()->NaturalSize().x,
                              across(*Service<World>().FindObject("NoticePanel")).first,
                              across(*Service<World>().FindObject("Slots")).second};
        });
        EXPECT_GE(room, needed) << "a line of the notice is broken";
        EXPECT_GE(noticeLeft, heroesRight) << "the notice lies over the list of heroes";
    }
}

TEST_F(LobbyTest, OpeningThePadCutsANoticeOnlyOnItsWayOut) {
    TestClient& client = InLobby("Ann");
    const auto notice = [&] { client.Run([] { SystemWarning()->OnOpenNotice("The gates close at dusk"); }); };

    notice();
    client.Wait(1);
    client.Tap("New Character");
    client.Wait(0.6f);
    EXPECT_TRUE(client.Sees("The gates close at dusk")) << "a notice in its hold is left to be read";
    client.Tap("#closeButton");
    // Lets the first notice run out, so that the second one is timed from its own start.
    client.Wait(3);

    notice();
    // After 3.2 seconds the hold is over and the fade has begun. The short wait after the tap then
    // tells a notice that is cut from one that is left to fade.
    client.Wait(3.2f);
    client.Tap("New Character");
    client.Wait(0.15f);
    EXPECT_FALSE(client.Sees("The gates close at dusk")) << "one that is fading goes at once";
}

TEST_F(LobbyTest, TenWrongPinsShutTheAccountForAQuarterOfAnHour) {
    TestClient& client = WithCharacter("Ann");
    const auto confirmed = [] { return AccountData::IsPinConfirmed(AccountData::GetList().at(0)); };
    client.Run([] {
        // The guesses run from 0000 to 0009, so none of them is the right PIN, 1234. They go out
        // in one burst, without waiting for answers.
        for (int guess = 0; guess < 10; ++guess)
            Service<NetworkClient>().Send(
                CheckPINMessage{.process = DatabaseProcess::Check, .pin = fmt::format("{:04}", guess)});
    });
    // The right PIN is refused as well while the account is shut, and the screen below gives the
    // same words as for a wrong one.
    GivePin(client);
    EXPECT_FALSE(confirmed());
    TapWhenReady(client, "#startButton");
    TypePin(client, "Enter Game", "1234");
    client.Expect("Incorrect Pin");

    // The 900 seconds start after the refused tries above, so the test holds whether or not those
    // prolong the lock.
    Wait(15 * 60);
    GivePin(client);
    EXPECT_TRUE(confirmed());
}

TEST_F(LobbyTest, AWomanIsCreatedAsChosenPlayedAndDeleted) {
    TestClient& client = WithCharacter("Tom");
    client.Tap("#Slot2");
    client.Tap("Create");
    client.Expect("Please fill your name.");
    client.Tap("#ConfirmButton");
    // The name is taken by the client's own first character, which WithCharacter named after the
    // device.
    Fill(client, "#nameInput", "Tom");
    client.Tap("Create");
    client.Expect("Name is unavailable");
    client.Tap("#ConfirmButton");

    Fill(client, "#nameInput", "Ann");
    for (const char* choice : {"Female", "#Face2", "Eye", "#Swatch10", "Hair", "#Hair4"})
        TapWhenReady(client, choice);
    client.Picture("accounts-creator");
    client.Tap("#customButton");
    // Text that is no colour is dropped on enter, and the field goes back to the colour it held.
    Fill(client, "#hexInputField", "nonsense");
    client.Key("enter");
    EXPECT_TRUE(client.Sees("5A3A24"));
    // A short code is filled up with zeros on the right, so c83 becomes C83000 and not CC8833. The
    // stored hair colour below shows it.
    Fill(client, "#hexInputField", "c83");
    client.Key("enter");
    client.Picture("accounts-picker");
    client.Tap("Done");

    const auto facing = [&] { return client.Run([] { return Yaw(UICustomize::Model().GetObject().Forward()); }); };
    const float rest = facing();
    client.Drag({600, 400}, {700, 400}, 0.3f);
    // A drag of 100 pixels to the right turns the model by about -35 degrees, or 0.35 per pixel.
    // DeltaAngle keeps the result right when the yaw wraps round.
    EXPECT_NEAR(DeltaAngle(rest, facing()), -35, 5);

    client.Tap("Create");
    TapWhenReady(client, "#ConfirmButton");
    client.Wait(4);
    EXPECT_FALSE(client.Sees("Success To Create Character")) << "the answer is shown five seconds after it came";
    client.Expect("Success To Create Character");
    client.Tap("#ConfirmButton");
    client.Wait(1);
    client.Picture("accounts-lobby");
    EXPECT_EQ(BodiesSent(server, "skill/unlocked").size(), 3U) << "one for Tom, then one for each";

    client.Run([&] { EnterWorld(client); });
    const Characters::Record ann = Characters::GetByName("Ann");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->gender, Gender::Female);
    std::vector<std::string> looks;
    for (const auto& entry : ann->appearance)
        looks.push_back(entry.value().appearance_id + " " + entry.value().color);
    // The order of the entries is fixed, and the refusal test below relies on it when it spoils
    // entries 0, 1 and 5. The eye swatch is stored as the colour of the face entry. The hair
    // colour reaches neither the eyebrows nor the beard, and a beard entry is stored for a woman
    // too.
    EXPECT_EQ(looks, (std::vector<std::string>{"Chr_Face_Female_02 2F5FA8", "Chr_Hair_04 C83000",
                                               "Chr_Eyebrow_Female_00 5A3A24", "Chr_Beard_Male_00 5A3A24",
                                               "Chr_Ear_Ear_00 3F8A5A", "1 F0BF98"}));

    // The world draws the body that she chose, on her side and on another player's, and again after a turn as Tom.
    TestClient& bo = Join("Bo");
    const auto body = [&](TestClient& seen, TestClient& watcher) {
        // The object id is the one name for this player that the server and both clients share, so
        // the same check works for her own view and for Bo's.
        const int id = OnServer(seen)->ObjectId();
        return watcher.Run([&] {
            const auto player = Service<NetworkManager>().FindObject(id)->GetComponent<PlayerComponents>();
            const AttachPoint& rig = *player->PlayerAttachpoint;
            std::vector<std::string> meshes;
            // A part without a mesh, or one that is switched off, counts as "-", so a hidden body
            // part cannot pass for a drawn one.
            for (const auto& part : {rig.B_face_SkinnedMeshRenderer, rig.B_eyebrow_SkinnedMeshRenderer,
                                     rig.B_torso_SkinnedMeshRenderer, rig.B_armUpperLeft_SkinnedMeshRenderer,
                                     rig.B_hips_SkinnedMeshRenderer, rig.B_legRight_SkinnedMeshRenderer})
                meshes.push_back(part->GetMesh() && part->IsActiveSelf() ? part->GetMesh()->name : "-");
            // The leading colons pick the function that joins strings; without them the fixture's
            // Join, which brings a player into the world, would hide it.
            return ::Join(meshes, " ");
        });
    };
    const std::string hers =
        "Chr_Face_Female_02 Chr_Eyebrow_Female_00 Chr_Torso_Female_00 "
        "Chr_ArmUpperLeft_Female_00 Chr_Hips_Female_00 Chr_LegRight_Female_00";
    const std::string his =
        "Chr_Face_Male_00 Chr_Eyebrow_Male_00 Chr_Torso_Male_00 Chr_ArmUpperLeft_Male_00 "
        "Chr_Hips_Male_00 Chr_LegRight_Male_00";
    const auto enterAs = [&](const std::string& name) {
        Send(client, LeaveGameMessage{"LobbyScene"});
        client.Wait(1.5f);
        TapWhenReady(client, name);
        client.Run([&] { EnterWorld(client); });
        Wait(1);
    };
    std::string playing = "Ann";
    for (const auto& [name, drawn] : {std::pair{"Ann", hers}, {"Tom", his}, {"Ann", hers}}) {
        // Ann is already in the world on the first pass. The assignment inside the call keeps the
        // record of who is playing in step with each change.
        if (name != playing)
            enterAs(playing = name);
        SCOPED_TRACE(name);
        EXPECT_EQ(body(client, client), drawn) << "on her own side";
        EXPECT_EQ(body(client, bo), drawn) << "on another player's";
    }
    Place(bo, OnServer(client)->Position() + Vec3(0.4f, 0, 2.5f));
    // Bo was placed 2.5 ahead of her along z, so his camera has to turn half-way round to see her
    // face.
    bo.Run([&] { bo.Player()->PlayerCamera->currentCamera->xAxis.value = 180; });
    Wait(1);
    bo.Picture("accounts-woman-seen");

    // Index 1 is Ann, made in the second slot. A character that is being played must not be
    // deleted.
    Send(client, DeleteCharacterMessage{.index = 1});
    EXPECT_TRUE(server.log.Has("That character is in the world."));
    // The account's other character is refused as well while Ann is in the world.
    Send(client, LoadOf(0));
    client.Expect("Player is already in server.");
    client.Tap("#ConfirmButton");

    Send(client, LeaveGameMessage{"LobbyScene"});
    client.Wait(1.5f);
    TapWhenReady(client, "Ann");
    client.Tap("Delete");
    client.Tap("#ConfirmButton");
    TypePin(client, "Confirm the deletion");
    client.Expect("Success To Delete Character");
    client.Tap("#ConfirmButton");
    EXPECT_FALSE(client.Sees("Ann"));
    EXPECT_EQ(Manager(client).current_player_slot, 0);
    Leave(client);
    // Signing in anew reads the account again, so this shows that the deletion was stored and not
    // just dropped from the old client's list.
    EXPECT_FALSE(Manager(InLobby("Tom")).accountScriptable->playerSlot[1]);
}

TEST_F(LobbyTest, TheServerRefusesWhatNoScreenWouldAsk) {
    TestClient& client = WithCharacter("Ann");
    const CharacterLobbyScriptable ann = *AccountData::GetList().at(0)->playerSlot[0];
    // From here on, an empty list means that no refused request got as far as the backend.
    server.web.sent.clear();

    Send(client, LoadOf(0));
    Send(client, DeleteCharacterMessage{.index = 0});
    EXPECT_EQ(server.log.Count("Enter your PIN first."), 2);
    GivePin(client);
    // One slot below the range, one inside it that is empty, and one past the last, which is 2.
    for (const int slot : {-1, 1, 3}) {
        Send(client, LoadOf(slot));
        Send(client, DeleteCharacterMessage{.index = slot});
    }
    // Both messages arrive without any character in them.
    Send(client, UpdateCharacterMessage{});
    Send(client, CreateCharacterMessage{});

    // Starts from a wish that would be granted and lets the caller spoil one thing, so that each
    // refusal has a single cause.
    const auto create = [&](const std::function<void(CharacterScriptable&)>& spoil) {
        const auto wish = std::make_shared<CharacterScriptable>();
        wish->character_name = "Bea";
        wish->character_slot = 1;
        wish->appearance = ann.appearance;
        spoil(*wish);
        Send(client, CreateCharacterMessage{wish});
    };
    create([](auto& wish) { wish.character_name = " "; });
    create([](auto& wish) { wish.character_name = "<size=900>Bea"; });
    create([](auto& wish) { wish.character_name = std::string(33, 'a'); });
    // Slot 0 is in range but already holds Ann, while 3 is past the end.
    create([](auto& wish) { wish.character_slot = 0; });
    create([](auto& wish) { wish.character_slot = 3; });
    create([](auto& wish) { wish.gender = static_cast<Gender>(7); });
    create([](auto& wish) { wish.appearance.pop_back(); });
    create([](auto& wish) { wish.appearance[0].reset(); });
    create([](auto& wish) { wish.appearance[1]->appearance_id = "Chr_Hair_99"; });
    create([](auto& wish) { wish.appearance[5]->color = "pink"; });
    EXPECT_TRUE(server.web.sent.empty());
    // The unspoiled wish goes through, which proves that the refusals above came from what was
    // spoiled.
    create([](auto&) {});
    EXPECT_TRUE(AccountData::GetList().at(0)->playerSlot[1]);

    // One connection holds one account.
    TestClient& other = StartClient("Bob");
    other.Run([] { ClientAccount()->SignInGuest(); });
    other.Expect("Tap to start");
    // Bob has signed in but not entered, so his token is good and unused. Sent over Ann's
    // connection, it must not add a second account.
    Send(client, SendTokenMessage{Manager(other).accountScriptable->token});
    EXPECT_EQ(AccountData::GetList().size(), 1U);
}

TEST_F(LobbyTest, ALoadWithAMissingPartLeavesAUsableLobby) {
    TestClient& client = WithCharacter("Ann");
    int failed = 0;
    for (const char* part :
         {"player-character/", "statistics", "proficiencies", "skill/unlocked", "preset", "inventory"}) {
        // Replaces the fate of the round before, so exactly one part of the load fails each time.
        Doom(server, part, HttpFate::Answer(500));
        TapWhenReady(client, "Start");
        TypePin(client, "Enter Game");
        // The last attempt's notice may still be showing.
        ASSERT_TRUE(WaitUntil([&] { return server.log.Count("Failed to load or convert character data") > failed; }))
            << part;
        ++failed;
        client.Expect("could not be loaded");
        // The parts that did arrive must not leave a half-loaded character in the server's list.
        EXPECT_TRUE(Characters::GetList().empty()) << part;
    }
    server.web.fate = {};
    client.Run([&] { EnterWorld(client); });
}

TEST_F(LobbyTest, AClientThatGoesDuringAReadLeavesNothingBehind) {
    TestClient& client = WithCharacter("Ann");
    GivePin(client);
    // The empty piece is found in every address, so all replies come three seconds late. Send
    // waits only half a second, and the client leaves while its load is still being read.
    Doom(server, "", {.replySeconds = 3});
    Send(client, LoadOf(0));
    Leave(client);

    TestClient& again = StartClient("Ann");
    again.Tap("#screenButton");
    Wait(0.5f);
    // This client goes half a second after it asked to sign in, so the account itself is still
    // being read.
    Leave(again);
    // Longer than the delay of three seconds, so the late replies have come in before the lists
    // are checked.
    Wait(4);
    EXPECT_EQ(BodiesSent(server, "players/information").size(), 3U);
    EXPECT_TRUE(AccountData::GetList().empty());
    EXPECT_TRUE(Characters::GetList().empty());
}

TEST_F(LobbyTest, ABannedAccountIsToldNothing) {
    TestClient& client = InLobby("Ann");
    // The ban is set in the backend while Ann is signed in, and it is the next sign-in that has to
    // be turned away.
    ASSERT_TRUE(backend.service.SetBanned(Manager(client).accountScriptable->AccountId(), true));
    Leave(client);
    TestClient& again = StartClient("Ann");
    again.Tap("#screenButton");
    Wait(2);
    EXPECT_EQ(again.SceneName(), "MainMenuScene");
    EXPECT_TRUE(AccountData::GetList().empty());
}

}  // namespace
