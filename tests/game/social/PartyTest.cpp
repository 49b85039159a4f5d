#include "engine/input/Input.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/render/Camera.h"
#include "game/social/PlayerPartyController.h"
#include "game/social/client/PartyMainUI.h"
#include "game/social/client/PartyMemberUI.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

namespace {

class Parties : public GameTest {
protected:
    std::size_t SizeOfPartyOf(TestClient& client) {
        return OnServer(client)->PartyController->cachedParties->Members.size();
    }
    /// The names on the party frames that the client shows.
    static std::vector<std::string> Frames(TestClient& client) {
        return client.Run([] {
            std::vector<std::string> names;
            for (const Ref<PartyMemberUI>& row : PartyMainUI::Instance()->partyMemberList)
                if (row->GetObject().IsActive())
                    names.push_back(row->textMesh->text);
            return names;
        });
    }
    bool Observes(TestClient& watcher, TestClient& seen) {
        return OnServer(seen)->GetNetworkObject()->IsObservedBy(OnServer(watcher)->Owner());
    }

    void InviteById(TestClient& host, TestClient& guest) {
        TapWhenReady(host, "#TRH_menuButton");
        TapWhenReady(host, "#HUD_Menu_Party");
        host.Run(
            [&] { PartyMainUI::Instance()->playerIDInput->SetText(std::to_string(guest.Player()->Owner().Id())); });
        host.Tap("Invite");
        host.Wait(0.3f);
        host.Picture("party panel");
        host.Tap("#closePartyButton");
        EXPECT_TRUE(host.CanTap("#AttackButton")) << "the menu went with the press, and the combat buttons came back";
        Accept(host, guest);
    }

    static void Accept(TestClient& host, TestClient& guest) {
        guest.Expect(host.name + " invited you to join their party!");
        guest.Picture("party invitation");
        guest.Tap("Accept");
        guest.Wait(0.5f);
    }
};

TEST_F(Parties, FormByALongPressAndOutliveTheirLeader) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    TestClient& cy = Join("Cy");
    Place(bo, ada.Position() + Vec3{2, 0, 1});
    Place(cy, {640, 29.5f, 717});
    EXPECT_FALSE(Observes(ada, cy));

    const Vec3 chest = bo.Position() + Axis::Up;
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
    Accept(ada, bo);
    InviteById(ada, cy);
    EXPECT_EQ(SizeOfPartyOf(ada), 3);
    EXPECT_TRUE(Observes(ada, cy) && Observes(cy, bo));
    EXPECT_TRUE(ada.Sees("Cy"));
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
    EXPECT_EQ(SizeOfPartyOf(bo), 1);
    EXPECT_FALSE(Observes(bo, cy));

    bo.Run([] { PartyMainUI::Instance()->OpenPanel(); });
    bo.Tap("Leave party");
    EXPECT_TRUE(WaitUntil([] { return PartyManager::Instance()->GetAllParties().empty(); }));
}

TEST_F(Parties, HoldFiveAtMost) {
    TestClient& ada = Join("Ada");
    for (const char* name : {"Bo", "Cy", "Di", "Ed"})
        InviteById(ada, Join(name));
    ASSERT_EQ(SizeOfPartyOf(ada), 5);

    TestClient& fay = Join("Fay");
    const std::string fayId = std::to_string(OnServer(fay)->Owner().Id());
    ada.Run([&] {
        const auto membership = ada.Player()->PartyController;
        membership->SendPartyInvitaiton(fayId);
        // Past the window's own check too.
        PartyManager::Instance()->SendPartyInvitationServerRpc(fayId, 0, membership->cachedParties->PartyID);
    });
    Wait(1);
    EXPECT_FALSE(fay.Sees("invited you"));
    EXPECT_EQ(SizeOfPartyOf(ada), 5);
}

TEST_F(Parties, DoNotDependOnAClientsGoodWill) {
    TestClient& ada = Join("Ada");
    TestClient& eve = Join("Eve");
    const std::string adaId = std::to_string(OnServer(ada)->Owner().Id());
    const std::string eveId = std::to_string(OnServer(eve)->Owner().Id());
    ada.Run([&] { ada.Player()->PartyController->CreatePartyServerRpc("good", 0, {}); });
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

    ada.Run([&] { PartyManager::Instance()->KickedMember(eveId); });
    Wait(0.5f);
    EXPECT_EQ(SizeOfPartyOf(eve), 0);
}

TEST_F(Parties, LetGoOfWhoeverSwitchesCharacterOnBothSides) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    TestClient& cy = Join("Cy");
    InviteById(ada, bo);
    InviteById(ada, cy);
    ASSERT_EQ(Frames(bo), (std::vector<std::string>{"Ada", "Bo", "Cy"}));

    TapWhenReady(bo, "#TRH_menuButton");
    TapWhenReady(bo, "#HUD_Menu_Switch");
    TapWhenReady(bo, "#ConfirmButton");
    bo.Run([&] {
        ChooseCharacter(bo, "Bea");
        EnterWorld(bo);
    });
    Wait(1);
    EXPECT_EQ(SizeOfPartyOf(ada), 2);
    EXPECT_EQ(SizeOfPartyOf(bo), 0) << "the new character is in no party";
    EXPECT_EQ(Frames(ada), (std::vector<std::string>{"Ada", "Cy"}));
    EXPECT_EQ(Frames(cy), (std::vector<std::string>{"Ada", "Cy"}));
    EXPECT_EQ(Frames(bo), std::vector<std::string>{});
    ada.Picture("party after a switch");
    bo.Picture("party of the new character");

    // And the party takes the new character in, each seeing the others.
    InviteById(ada, bo);
    EXPECT_EQ(SizeOfPartyOf(bo), 3);
    EXPECT_EQ(Frames(bo), (std::vector<std::string>{"Ada", "Cy", "Bea"}));
    EXPECT_EQ(Frames(cy), (std::vector<std::string>{"Ada", "Cy", "Bea"}));
}

TEST(PartyMarkers, KeepToTheEdges) {
    const auto place = [](Vec3 viewport) { return PartyMemberUI::MarkerPlace(viewport, 0.25f); };
    EXPECT_EQ(place({1, 0.5f, 3}), std::nullopt);
    EXPECT_EQ(place({3, 2, 3}), Vec2(0.75f, 0.75f));
    EXPECT_EQ(place({-1, 0.5f, -3}), Vec2(0.25f, 0.5f));
    EXPECT_EQ(place({0.1f, 0.5f, -3}), Vec2(0.25f, 0.25f));
}

}  // namespace
