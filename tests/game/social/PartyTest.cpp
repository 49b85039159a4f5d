/*
 * Runs several game clients against one server and checks how parties are formed, filled, left and
 * asked back into. An invitation has two halves, one driven in the asker's client and one in the
 * guest's, and both must finish before a party's size means anything. Results are read from two
 * sides: the server's record of a player's party, and the rows that a client shows. Some tests go
 * through the windows as a player would, while others call the server RPCs directly, so that the
 * server's own checks are tested without the help of the interface. The last test needs no client
 * and checks the marker arithmetic alone.
 */
#include "engine/input/Input.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/social/PlayerPartyController.h"
#include "game/social/client/PartyMainUI.h"
#include "game/social/client/PartyMemberUI.h"
#include "game/ui/client/ClearPlace.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

namespace {

class Parties : public GameTest {
protected:
    // Reads the player's membership as the server holds it, so the number does not depend on what
    // the client has drawn. The tests expect 0 for a player in no party and 1 for a player left
    // alone in their own.
    std::size_t SizeOfPartyOf(TestClient& client) {
        return OnServer(client)->PartyController->cachedParties->Members.size();
    }
    /// The names on the party frames that the client shows.
    static std::vector<std::string> Frames(TestClient& client) {
        // The list also holds rows that are switched off, so only active ones give a name. The
        // names keep the order of the list, and callers compare that order too: the leader comes
        // first and the newest member last.
        return client.Run([] {
            std::vector<std::string> names;
            for (const Ref<PartyMemberUI>& row : PartyMainUI::Instance()->partyMemberList)
                if (row->GetObject().IsActive())
                    names.push_back(row->textMesh->text);
            return names;
        });
    }
    // The order of the arguments matters, because observing goes one way: this asks whether the
    // object of `seen` is observed by the connection that owns `watcher`.
    bool Observes(TestClient& watcher, TestClient& seen) {
        return OnServer(seen)->GetNetworkObject()->IsObservedBy(OnServer(watcher)->Owner());
    }

    /// `inviter` is the name of the character that the host plays, if not the one it joined as.
    void InviteById(TestClient& host, TestClient& guest, std::string inviter = {}) {
        TapWhenReady(host, "#TRH_menuButton");
        TapWhenReady(host, "#HUD_Menu_Party");
        host.Run(
            [&] { PartyMainUI::Instance()->playerIDInput->SetText(std::to_string(guest.Player()->Owner().Id())); });
        host.Tap("Invite");
        host.Wait(0.3f);
        host.Picture("party panel");
        host.Tap("#closePartyButton");
        EXPECT_TRUE(host.CanTap("#AttackButton")) << "the menu went with the press, and the combat buttons came back";
        // The invitation names the character, so a host that came back as another one must pass
        // that name here. An empty `inviter` falls back to the name the client joined with.
        Accept(inviter.empty() ? host.name : inviter, guest);
    }

    // Callers read party sizes as soon as this returns, so the half second at the end is what
    // gives the join time to reach the server and the clients.
    static void Accept(const std::string& inviter, TestClient& guest) {
        guest.Expect(inviter + " invited you to join their party!");
        guest.Picture("party invitation");
        guest.Tap("Accept");
        guest.Wait(0.5f);
    }
};

TEST_F(Parties, FormByALongPressAndOutliveTheirLeader) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    TestClient& cy = Join("Cy");
    // Bo has to stand close to Ada, since she invites him by pressing on his body in her view.
    Place(bo, ada.Position() + Vec3{2, 0, 1});
    // Cy starts where Ada does not observe him. The check below fixes that starting point, so that
    // observing him later can be put down to the party.
    Place(cy, {640, 29.5f, 717});
    EXPECT_FALSE(Observes(ada, cy));

    // One unit above Bo's position, so that the press lands on the body rather than at the feet.
    const Vec3 chest = bo.Position() + Axis::Up;
    // The touch goes down, is held for 0.7 seconds and is let go at the same pixel, which makes it
    // a long press and not a drag. The pixel is worked out once, so Bo must not move meanwhile.
    ada.Run([&] {
        const Vec2 pixel = Camera::Main()->WorldToScreen(chest);
        Service<Input>().SetTouch(0, pixel, true);
        ada.Wait(0.7f);
        Service<Input>().SetTouch(0, pixel, false);
    });
    ada.Expect("Do you want to invite this player to your party");
    EXPECT_TRUE(ada.CanTap("Cancel")) << "the answers fit the question";
    ada.Picture("party question");
    ada.Tap("Invite");
    Accept(ada.name, bo);
    // Cy is not observed by Ada and so cannot be pressed on, which leaves the invitation by id.
    InviteById(ada, cy);
    EXPECT_EQ(SizeOfPartyOf(ada), 3);
    EXPECT_TRUE(Observes(ada, cy) && Observes(cy, bo));
    EXPECT_TRUE(ada.Sees("Cy"));
    // Bo is a member but does not lead, so he is offered no way to kick. After Ada leaves he taps
    // this very button, which shows that the lead has passed to him.
    EXPECT_FALSE(bo.CanTap("#kickButton"));
    ada.Picture("party rows");
    // Cy is in town, with the others far behind.
    cy.Run([] { EXPECT_TRUE(PartyMainUI::Instance()->partyMemberList[0]->uiElement->IsActive()); });
    cy.Picture("party markers");

    Leave(ada);
    EXPECT_EQ(SizeOfPartyOf(cy), 2);
    bo.Tap("#kickButton");
    cy.Expect("You have been kicked from the party");
    Wait(1);
    // Kicking the only other member leaves the leader in a party of one, which stays until they
    // leave it themselves.
    EXPECT_EQ(SizeOfPartyOf(bo), 1);
    // Cy is still far from Bo, so with the membership gone nothing keeps him observed.
    EXPECT_FALSE(Observes(bo, cy));

    bo.Run([] { PartyMainUI::Instance()->OpenPanel(); });
    bo.Tap("Leave party");
    // The server must drop a party once its last member leaves. This is polled, because the tap
    // takes effect on the server only after a while.
    EXPECT_TRUE(WaitUntil([] { return PartyManager::Instance()->GetAllParties().empty(); }));
}

// The id that a player's window gives as their own is the one that others ask them in by: the first to connect has 0,
// and one who comes back has that of the connection they came back on.
TEST_F(Parties, AreAskedInByTheIdThatTheirOwnWindowGives) {
    // A pointer, because `Rejoin` hands back the client to use from then on and `ada` is set to it
    // further down.
    TestClient* ada = &Join("Ada");
    TestClient& bo = Join("Bo");
    // Finds the id among the texts on the screen and cuts off the words before it. If no such text
    // is shown the result is "none", which fails the comparison with a readable value.
    const auto shownId = [](TestClient& client) {
        TapWhenReady(client, "#TRH_menuButton");
        TapWhenReady(client, "#HUD_Menu_Party");
        std::string id = "none";
        for (const std::string& text : client.Texts())
            if (text.starts_with("Your player ID: "))
                id = text.substr(std::string_view("Your player ID: ").size());
        client.Picture("party window with the own id");
        client.Tap("#closePartyButton");
        return id;
    };
    // Types the id as a player would, where `InviteById` sets the text of the field. The field may
    // still hold the id from the round before, so all of it is selected first and typed over.
    const auto askIn = [&](TestClient& guest, const std::string& id) {
        TapWhenReady(bo, "#TRH_menuButton");
        TapWhenReady(bo, "#HUD_Menu_Party");
        bo.Tap("#playerIDInput");
        bo.Key("ctrl+a", 0.1f);
        bo.Type(id);
        bo.Tap("Invite");
        bo.Tap("#closePartyButton");
        Accept(bo.name, guest);
        EXPECT_EQ(SizeOfPartyOf(bo), 2) << "asked in by " << id;
    };

    EXPECT_EQ(shownId(bo), std::to_string(OnServer(bo)->Owner().Id()));
    const std::string first = shownId(*ada);
    EXPECT_EQ(first, "0");
    askIn(*ada, first);

    ada = &Rejoin(*ada);
    const std::string again = shownId(*ada);
    EXPECT_EQ(again, std::to_string(OnServer(*ada)->Owner().Id()));
    EXPECT_NE(again, first);
    // The size of 2 expected within `askIn` also shows that Ada's old connection is no longer
    // counted as a member, for otherwise Bo, the old Ada and the new one would make 3.
    askIn(*ada, again);
}

TEST_F(Parties, HoldFiveAtMost) {
    TestClient& ada = Join("Ada");
    // Ada and four guests make five. Each guest joins the game and accepts before the next is
    // invited.
    for (const char* name : {"Bo", "Cy", "Di", "Ed"})
        InviteById(ada, Join(name));
    ASSERT_EQ(SizeOfPartyOf(ada), 5);

    TestClient& fay = Join("Fay");
    const std::string fayId = std::to_string(OnServer(fay)->Owner().Id());
    // Tries the sixth invitation in two ways: through the client's own controller, then straight
    // to the server with the id of the full party.
    ada.Run([&] {
        const auto membership = ada.Player()->PartyController;
        membership->SendPartyInvitaiton(fayId);
        // Past the window's own check too.
        PartyManager::Instance()->SendPartyInvitationServerRpc(fayId, 0, membership->cachedParties->PartyID);
    });
    // The checks below are for something that must not appear, so an invitation is first given
    // time to arrive.
    Wait(1);
    EXPECT_FALSE(fay.Sees("invited you"));
    EXPECT_EQ(SizeOfPartyOf(ada), 5);
}

TEST_F(Parties, DoNotDependOnAClientsGoodWill) {
    TestClient& ada = Join("Ada");
    TestClient& eve = Join("Eve");
    const std::string adaId = std::to_string(OnServer(ada)->Owner().Id());
    const std::string eveId = std::to_string(OnServer(eve)->Owner().Id());
    // Ada makes the party "good" and invites Eve without any window, so Eve's direct join further
    // down rests on a real invitation.
    ada.Run([&] {
        ada.Player()->PartyController->CreatePartyServerRpc("good", 0, {});
        PartyManager::Instance()->SendPartyInvitationServerRpc(eveId, 0, "good");
    });
    // Eve empties her own `PartyUI`, asks for a party with an empty id and for one called "own",
    // joins "good", and then tries to kick Ada, who leads it. What must remain is the single party
    // "good" with both of them in it.
    eve.Run([&] {
        const auto membership = eve.Player()->PartyController;
        PartyManager::Instance()->PartyUI = {};
        membership->CreatePartyServerRpc("", 0, {});
        membership->CreatePartyServerRpc("own", 0, {});
        membership->JoinPartyServerRpc("good", 0);
        PartyManager::Instance()->KickedMember(adaId);
    });
    Wait(0.5f);
    EXPECT_EQ(PartyManager::Instance()->GetAllParties().size(), 1);
    EXPECT_EQ(SizeOfPartyOf(ada), 2);

    // The same call that did nothing when Eve made it works for Ada, because she leads the party.
    ada.Run([&] { PartyManager::Instance()->KickedMember(eveId); });
    Wait(0.5f);
    EXPECT_EQ(SizeOfPartyOf(eve), 0);
}

/// A party of `members`, of whom the one at `switcher` goes back to the lobby and comes in again as `backAs`; then
/// the new leader of those left asks them in again, or they ask the one left alone.
struct Switch {
    // At most 3, since the test has three names to hand out.
    std::size_t members;
    // Counts in the order of joining and must be below `members`. 0 is the leader, who invites the
    // others.
    std::size_t switcher;
    // May be the name used before, for coming back as the same character, or a new one.
    const char* backAs;
    // True only suits a party of two: the one left is then alone and moves over to the party of
    // the returner.
    bool returnerAsks;
};

// GoogleTest finds this by its name and prints the row with it when a case fails: `Switch{2, 1,
// "Bo", true}` reads "2 with 1 back as Bo, asking".
void PrintTo(const Switch& row, std::ostream* out) {
    *out << row.members << " with " << row.switcher << " back as " << row.backAs
         << (row.returnerAsks ? ", asking" : "");
}

// `Parties` already is a test fixture, so only the parameter interface is added.
// `testing::TestWithParam` would bring in a second `testing::Test` base.
class ACharacterSwitch : public Parties, public testing::WithParamInterface<Switch> {};

TEST_P(ACharacterSwitch, LetsGoOfWhoeverSwitchesOnBothSidesAndTheyCanBeAskedBack) {
    const Switch row = GetParam();
    const std::vector<std::string> names{"Ada", "Bo", "Cy"};
    std::vector<TestClient*> party;
    for (std::size_t index = 0; index < row.members; ++index)
        party.push_back(&Join(names[index]));
    for (std::size_t index = 1; index < row.members; ++index)
        InviteById(*party[0], *party[index]);
    // The last to join must see everyone, in the order of joining. The rest of the test builds on
    // this, so a failure here ends it.
    ASSERT_EQ(Frames(*party.back()), std::vector<std::string>(names.begin(), names.begin() + row.members));

    TestClient& switcher = *party[row.switcher];
    TapWhenReady(switcher, "#TRH_menuButton");
    TapWhenReady(switcher, "#HUD_Menu_Switch");
    TapWhenReady(switcher, "#ConfirmButton");
    switcher.Run([&] {
        // The switch takes the client out of the world, and a character can be chosen only once
        // the lobby answers to taps.
        Await(switcher, "the lobby", [&] { return switcher.CanTap("#pinButton"); });
        ChooseCharacter(switcher, row.backAs);
        EnterWorld(switcher);
    });
    Wait(1);

    // A copy, because `party` is needed whole at the end, when all of them are checked together
    // again.
    std::vector<TestClient*> left = party;
    left.erase(left.begin() + row.switcher);
    std::vector<std::string> leftNames;
    for (TestClient* member : left)
        leftNames.push_back(member->name);
    // With `Switch{3, 1, "Bea", false}`, Bo comes back as Bea and has no party, while Ada and Cy
    // each see {Ada, Cy}. Once Ada has asked Bea in, all three must see {Ada, Cy, Bea}.
    EXPECT_EQ(SizeOfPartyOf(switcher), 0) << "the character that came in is in no party";
    EXPECT_EQ(Frames(switcher), std::vector<std::string>{});
    EXPECT_FALSE(switcher.CanTap("#kickButton"));
    // One left alone keeps a party of their own, with their own row, and can ask others into it.
    for (TestClient* member : left) {
        EXPECT_EQ(SizeOfPartyOf(*member), left.size()) << member->name;
        EXPECT_EQ(Frames(*member), leftNames) << member->name;
        // Only the one who leads now may send anyone away, and never themselves.
        EXPECT_EQ(member->CanTap("#kickButton"), member == left.front() && left.size() > 1) << member->name;
    }
    left.front()->Picture("party after a switch");
    switcher.Picture("party of the character after a switch");

    TestClient& asker = row.returnerAsks ? switcher : *left.front();
    TestClient& asked = row.returnerAsks ? *left.front() : switcher;
    // `switcher.name` is still the name it first joined with, so when the returner asks, the new
    // character's name has to be given for the invitation text to match.
    InviteById(asker, asked, row.returnerAsks ? row.backAs : left.front()->name);
    // The asker leads, and so decides the order. A returner who asks stands before the one left
    // alone, who gives up their own party; a returner who is asked comes last.
    std::vector<std::string> together = leftNames;
    if (row.returnerAsks)
        together.insert(together.begin(), row.backAs);
    else
        together.push_back(row.backAs);
    for (TestClient* member : party) {
        EXPECT_EQ(SizeOfPartyOf(*member), together.size()) << member->name;
        EXPECT_EQ(Frames(*member), together) << member->name;
    }
    switcher.Picture("party asked back after a switch");
}

// The rows cover a member and a leader who switch, each coming back once under a new name and once
// under the old one, and then a member from the middle of a party of three.
INSTANTIATE_TEST_SUITE_P(Parties, ACharacterSwitch,
                         testing::Values(Switch{2, 1, "Bea", false}, Switch{2, 1, "Bo", true},
                                         Switch{2, 0, "Ava", false}, Switch{2, 0, "Ada", true},
                                         Switch{3, 1, "Bea", false}));

TEST_F(Parties, AreJoinedOnlyByAnInvitationFromThemWhileTheyHaveRoom) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    TestClient& eve = Join("Eve");
    const auto id = [&](TestClient& client) { return std::to_string(OnServer(client)->Owner().Id()); };
    // Sends the join that a tap on "Accept" would lead to, but without an invitation on the
    // screen. It then waits, so that a join wrongly let in would show in the counts.
    const auto forgeJoin = [&](TestClient& client, const std::string& partyId) {
        client.Run([&] { client.Player()->PartyController->JoinPartyServerRpc(partyId, 0); });
        Wait(0.5f);
    };
    InviteById(ada, bo);
    // The id is kept as a string of its own, since it is used after members have come and gone.
    // Ada never leaves, so it stays the id of her party throughout.
    const std::string adas = OnServer(ada)->PartyController->cachedParties->PartyID;
    ASSERT_EQ(SizeOfPartyOf(ada), 2);

    forgeJoin(eve, adas);
    EXPECT_EQ(SizeOfPartyOf(ada), 2) << "never invited";
    ada.Run([&] { PartyManager::Instance()->KickedMember(id(bo)); });
    Wait(0.5f);
    // Bo did accept an invitation to this party once, but that one is used up and must not let him
    // in again after the kick.
    forgeJoin(bo, adas);
    EXPECT_EQ(SizeOfPartyOf(ada), 1) << "kicked, then back by the party's id";
    EXPECT_EQ(SizeOfPartyOf(bo), 0);

    TestClient& cy = Join("Cy");
    // Eve was refused a place above, so she now invites Cy in the name of Ada's party. All 200
    // tries together may leave a single line in the log, which is counted at the end.
    eve.Run([&] {
        for (int i = 0; i < 200; ++i)
            PartyManager::Instance()->SendPartyInvitationServerRpc(id(cy), 0, adas);
    });
    Wait(0.5f);
    EXPECT_FALSE(cy.Sees("invited you")) << "to a party that is not the sender's";
    // The refused invitations must not leave Cy with a right to join either.
    forgeJoin(cy, adas);
    EXPECT_EQ(SizeOfPartyOf(ada), 1);

    // An invitation sent while the party had room, taken once others filled it.
    InviteById(ada, bo);
    InviteById(ada, cy);
    TestClient& di = Join("Di");
    InviteById(ada, di);
    TestClient& ed = Join("Ed");
    TestClient& fay = Join("Fay");
    // At this point the party has four members, so both invitations are good when sent. Ed takes
    // the fifth place, and Fay's acceptance then finds the party full. The order of the two
    // `Accept` calls decides who is left out.
    ada.Run([&] {
        ada.Player()->PartyController->SendPartyInvitaiton(id(ed));
        ada.Player()->PartyController->SendPartyInvitaiton(id(fay));
    });
    Accept("Ada", ed);
    Accept("Ada", fay);
    EXPECT_EQ(SizeOfPartyOf(ada), PartyManager::FullParty);
    EXPECT_EQ(SizeOfPartyOf(fay), 0);
    // Ada's party is the only one on the server, so neither the refused joins nor the refused
    // invitations left another behind.
    EXPECT_EQ(PartyManager::Instance()->GetAllParties().size(), 1);

    EXPECT_EQ(server.log.Count("[Server] Refused Eve a place in a party that did not invite them."), 1);
    EXPECT_EQ(server.log.Count("[Server] Refused Bo a place in a party that did not invite them."), 1);
    EXPECT_EQ(server.log.Count("[Server] Refused an invitation from Eve to a party that is not theirs."), 1);
    EXPECT_EQ(server.log.Count("[Server] Refused Fay a place in a full party."), 1);
}

// A client that sends invitations a hundred a frame reaches the one it invites no faster than a person sends them,
// and an invitation from someone else in the midst of the flood is shown and taken.
TEST_F(Parties, InvitationsComeNoFasterThanAPersonSendsThem) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    TestClient& eve = Join("Eve");
    const std::string boId = std::to_string(OnServer(bo)->Owner().Id());
    // Gives each host a party whose id is built from their name, such as "Eve's". The flood below
    // must use that same id, or it would be refused for naming a party that is not Eve's instead
    // of for its speed.
    for (TestClient* host : {&ada, &eve})
        host->Run([&] { host->Player()->PartyController->CreatePartyServerRpc(host->name + "'s", 0, {}); });
    Wait(1);
    // Returns how many bytes reach Bo during 90 frames in which Eve sends `perFrame` invitations
    // each. The counter only grows, so the share of these frames is the difference between two
    // readings.
    const auto receivedOver = [&](int perFrame, bool honestToo) {
        const auto received = [&] { return bo.app.Get<NetworkClient>().Received().bytes; };
        const uint64_t before = received();
        for (int frame = 0; frame < 90; ++frame) {
            eve.Run([&] {
                for (int sent = 0; sent < perFrame; ++sent)
                    PartyManager::Instance()->SendPartyInvitationServerRpc(boId, 0, "Eve's");
            });
            // Ada's single invitation goes out at frame 30, in the midst of the flood, and has ten
            // frames to show on Bo's screen before he takes it at frame 40.
            if (honestToo && frame == 30)
                ada.Run([&] { ada.Player()->PartyController->SendPartyInvitaiton(boId); });
            if (honestToo && frame == 40) {
                EXPECT_TRUE(bo.Sees("Ada invited you to join their party!"));
                bo.Picture("an invitation amid a flood of them");
                bo.Tap("Accept");
            }
            Step();
        }
        return received() - before;
    };
    // The quiet run comes first and measures the ordinary traffic, which the flooded run has as
    // well. It has to be done before Bo joins Ada's party.
    const uint64_t quiet = receivedOver(0, false);
    // The 4000 bytes allowed on top of the quiet run have to hold the few invitations let through,
    // Ada's own one, and what Bo receives on joining her.
    const uint64_t flooded = receivedOver(100, true);
    // Four at once and then one every two seconds, against 9,000 in the three seconds.
    EXPECT_LT(flooded, quiet + 4000) << flooded << " bytes against " << quiet << " in three quiet seconds";
    EXPECT_EQ(SizeOfPartyOf(ada), 2);
    EXPECT_EQ(server.log.Count("[Server] Refused the invitations of Eve that came faster than anyone sends them."), 1);
    EXPECT_EQ(server.log.Count("[Server] Refused the invitations of Ada"), 0);
}

// Whoever the marker stands for, to the left of the picture or behind it at any height, it is drawn beside the pinned
// quests' box rather than into it, and so are the party's rows, on a narrow screen and on wide ones.
TEST_F(Parties, TheMarkersAndTheRowsKeepOutOfThePinnedQuestsBox) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    Place(bo, ada.Position() + Vec3{2, 0, 1});
    InviteById(ada, bo);
    ASSERT_EQ(SizeOfPartyOf(ada), 2);
    // The wait for each placement is 0.1 seconds, which is about one and a half frames at 15 a
    // second and six at 60, so the marker is also checked when it has hardly had time to settle.
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        // Two rates, four sizes, two sides and 25 heights make 400 placements.
        for (const auto& [width, height] : {std::pair{1280, 720}, {1600, 720}, {1920, 1080}, {2400, 1080}}) {
            ada.Run([&] { Service<Screen>().SetSize(width, height); });
            // Bo far to the left of Ada's view, or behind it, and the place that the marker points at raised or lowered
            // along that edge, from the bottom of the picture to its top.
            for (const float side : {-1.0f, 0.0f})
                for (float rise = -30; rise <= 30; rise += 2.5f) {
                    ada.Run([&] {
                        const Object& eye = Camera::Main()->GetObject();
                        const Ref<PartyMemberUI> row = PartyMainUI::Instance()->partyMemberList[1];
                        // To the left means 40 to the side and 30 ahead, a point well outside the
                        // view; behind means 40 straight back.
                        const Vec3 away =
                            side < 0 ? eye.Right() * -40.0f + eye.Forward() * 30.0f : eye.Forward() * -40.0f;
                        row->offset = Flattened(away) + Vec3(0, rise, 0) + eye.Position() - OnServer(bo)->Position();
                    });
                    Wait(0.1f);
                    // Everything is measured in a single `Run`, so the marker, the box and the
                    // rows belong to the same moment. An inactive marker has no place to measure
                    // and comes back empty.
                    const auto [marker, box, rows] = ada.Run([&] {
                        const Ref<PartyMemberUI> row = PartyMainUI::Instance()->partyMemberList[1];
                        std::vector<ClearPlace::Box> shownRows;
                        for (const Ref<PartyMemberUI>& shown : PartyMainUI::Instance()->partyMemberList)
                            if (shown->GetObject().IsActive())
                                shownRows.push_back(ClearPlace::PixelsOf(shown->GetObject()));
                        const Ref<Object> quests =
                            QuestManager::Instance()->UI()->questBoxScrollView->GetObject().Parent();
                        return std::tuple{row->uiElement->IsActive()
                                              ? std::optional(ClearPlace::PixelsOf(*row->uiElement))
                                              : std::nullopt,
                                          ClearPlace::PixelsOf(*quests), shownRows};
                    });
                    SCOPED_TRACE(fmt::format("{} frames a second, {}x{}, {}, {} m up", rate, width, height,
                                             side < 0 ? "to the left" : "behind", rise));
                    // Must end the test if it fails, since the marker is dereferenced right below.
                    ASSERT_TRUE(marker) << "out of the picture, Bo is marked";
                    EXPECT_FALSE(ClearPlace::Meets(*marker, {box}, 0)) << fmt::format(
                        "the marker at {}, {} to {}, {} in the box {}, {} to {}, {}", marker->min.x, marker->min.y,
                        marker->max.x, marker->max.y, box.min.x, box.min.y, box.max.x, box.max.y);
                    for (const ClearPlace::Box& row : rows)
                        EXPECT_FALSE(ClearPlace::Meets(row, {box}, 0)) << "a row of the party in the box";
                    // Takes one picture out of all the placements. Comparing floats exactly works
                    // here, because steps of 2.5 from -30 reach 0 without rounding.
                    if (rate == 15 && width == 1280 && side < 0 && rise == 0)
                        ada.Picture("party marker beside the box");
                }
        }
    }
}

TEST(PartyMarkers, KeepToTheEdges) {
    // The margin of 0.25 leaves the range from 0.25 to 0.75 on both axes.
    const auto place = [](Vec3 viewport) { return PartyMemberUI::MarkerPlace(viewport, 0.25f); };
    // In front and just on the edge of the picture still counts as seen, so there is no marker.
    EXPECT_EQ(place({1, 0.5f, 3}), std::nullopt);
    // In front but past the right and the top, so each axis is held to its limit: 3 and 2 both
    // become 0.75.
    EXPECT_EQ(place({3, 2, 3}), Vec2(0.75f, 0.75f));
    // Behind, and already past the left side: x is held at 0.25 and the height of 0.5 is kept.
    EXPECT_EQ(place({-1, 0.5f, -3}), Vec2(0.25f, 0.5f));
    // Behind, but with coordinates that lie inside the picture. Keeping the height would suggest
    // that the player is in view, so the marker goes to the lower edge: y drops from 0.5 to 0.25,
    // while x is raised from 0.1 to 0.25.
    EXPECT_EQ(place({0.1f, 0.5f, -3}), Vec2(0.25f, 0.25f));
}

}  // namespace
