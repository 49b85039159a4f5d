#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/social/PlayerChat.h"
#include "game/social/client/MessageContent.h"
#include "game/social/client/NewChatManager.h"
#include "game/social/client/UI_Chat_PopUp.h"
#include "game/social/client/friends/FriendManager.h"
#include "game/social/client/friends/FriendSlotUIDisplay.h"
#include "game/social/client/friends/UI_Friend_PopUp.h"
#include "game/social/client/hosted/ChatManager.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

namespace {

using Social = GameTest;

TEST(ChatLength, CountsWhatAPersonSees) {
    EXPECT_EQ(NewChatManager::CountTotalElements("a<sprite name=\"heart\">e\u0301"), 3);
    EXPECT_EQ(NewChatManager::CountTotalElements("<sprite"), 7);
    EXPECT_EQ(NewChatManager::CountTotalElements(""), 0);
}

TEST_F(Social, ChatIsFilteredAndReachesEveryone) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    const auto say = [](TestClient& client, const std::string& text) {
        client.Tap("#chatInputField");
        client.Type(text);
        client.Tap("Send");
    };
    ada.Tap("#openChatButton");
    bo.Tap("#openChatButton");

    ada.Tap("#emojiButton");
    ada.Tap(":heart:");
    say(ada, "สวัสดี");
    bo.Expect(":heart:สวัสดี");
    ada.Expect(":heart:สวัสดี");  // The sender's own line comes back from the server, and only so.
    say(bo, "well, shit");
    bo.Expect("Keep it clean!");
    ada.Expect("well, ****");
    bo.Expect("well, ****");
    EXPECT_FALSE(ada.Sees("shit") || bo.Sees("shit"));

    bo.Run([&] {
        bo.Player()->RPC->ServerReceiveMessage(bo.Player()->Owner(), "<color=#zz><sprite name=\"../x\">\xFF hostile",
                                               "");
    });
    ada.Expect("hostile");
    ada.Picture("chat");

    bo.web.fate = [](auto&) { return HttpFate::Unreachable(); };
    say(bo, "unfiltered");
    Wait(1);
    EXPECT_FALSE(ada.Sees("unfiltered"));
    EXPECT_TRUE(bo.log.Has("[Backend] Error"));
}

/// The messages that a client's chat window holds, sent by `sender` and beginning with `start`.
int Received(TestClient& client, const std::string& sender, const std::string& start) {
    return client.Run([&] {
        int count = 0;
        for (const Ref<MessageContent>& tile : Service<World>().FindComponents<MessageContent>())
            count += tile->GetObject().IsActive() && tile->senderName->text == sender &&
                     tile->messageText->text.starts_with(start);
        return count;
    });
}

TEST_F(Social, AClientsForgedChatReachesOthersNoLongerAndNoFasterThanAPersonTypesIt) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    TestClient& cy = Join("Cy");
    ada.Tap("#openChatButton");
    cy.Tap("#openChatButton");
    EXPECT_EQ(ada.Run([] { return UI_Manager::Instance()->chat_PopUp->chatInputField->limit; }),
              PlayerChat::LongestMessage);
    const auto forge = [&](const std::string& text) {
        bo.Run([&] { bo.Player()->RPC->ServerReceiveMessage(bo.Player()->Owner(), text, ""); });
    };
    const auto repeat = [](const std::string& piece, size_t times) {
        std::string whole;
        for (size_t i = 0; i < times; ++i)
            whole += piece;
        return whole;
    };

    const struct {
        std::string text;
        bool relayed;
    } lengths[] = {
        {"as long as the window takes " + std::string(PlayerChat::LongestMessage - 28, 'x'), true},
        {"one beyond it " + std::string(PlayerChat::LongestMessage - 13, 'x'), false},
        {"emoji as many as the window takes " + repeat("<sprite name=\"heart\">", PlayerChat::LongestMessage - 34),
         true},
        {"one tag of a fifth of a megabyte <sprite name=\"" + std::string(200 << 10, 'x') + "\">", false},
        {"letters heaped with marks a" + repeat("\u0301", 5000), false},
    };
    for (const auto& length : lengths)
        forge(length.text);
    Wait(1);
    for (const auto& length : lengths) {
        const std::string start = length.text.substr(0, 12);
        EXPECT_EQ(Received(ada, "Bo", start), length.relayed ? 1 : 0) << start;
        EXPECT_EQ(Received(cy, "Bo", start), length.relayed ? 1 : 0) << start;
    }
    EXPECT_EQ(server.log.Count("[Server] Refused a chat message of"), 1);

    // A flood: two hundred at once, then twenty a second, while another player chats from the window.
    Wait(6);
    const double start = Time().now;
    for (int i = 0; i < 200; ++i)
        forge("flood " + std::to_string(i));
    for (int second = 0; second < 5; ++second) {
        for (int i = 0; i < 20; ++i) {
            forge("flood later");
            Step();
        }
        Wait(1);
    }
    const double seconds = Time().now - start;
    cy.Tap("#chatInputField");
    cy.Type("still heard");
    cy.Tap("Send");
    ada.Expect("still heard");
    const int flooded = Received(ada, "Bo", "flood");
    EXPECT_GE(flooded, 5);
    EXPECT_LE(flooded, 5 + seconds + 1) << "five at once and then one a second, in " << seconds << " s";
    EXPECT_EQ(Received(cy, "Bo", "flood"), flooded);
    EXPECT_EQ(server.log.Count("[Server] Refused the chat messages of Bo"), 1);
    ada.Picture("chat-after-a-flood");
}

TEST_F(Social, AChatWindowHoldsTheLatestMessagesAndNoMore) {
    TestClient& ada = Join("Ada");
    ada.Tap("#openChatButton");
    const int total = NewChatManager::MostTiles + 50;
    ada.Run([&] {
        for (int i = 0; i < total; ++i)
            NewChatManager::Instance()->ReceiveChat(false, "Bo", "line " + std::to_string(i));
        NewChatManager::Instance()->ReceiveChat(true, "Ada", "my own line");
    });
    Step();
    EXPECT_EQ(Received(ada, "Bo", "line "), NewChatManager::MostTiles - 1);
    EXPECT_EQ(Received(ada, "Bo", "line 50"), 0) << "the oldest went first";
    EXPECT_EQ(Received(ada, "Bo", "line 51"), 1);
    EXPECT_EQ(Received(ada, "Ada", "my own line"), 1);
    EXPECT_TRUE(ada.Sees("my own line")) << "the newest at the foot of the panel";
    EXPECT_LE(ada.Run([] { return Service<World>().FindComponents<MessageContent>().size(); }),
              NewChatManager::MostTiles + 20)
        << "the tiles that went are taken again";
    ada.Picture("chat-at-its-most");
}

TEST_F(Social, TheOlderChatGoesThroughTheHostedService) {
    settings.hosted_chat = true;
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    bo.web.fate = [failures = 2](const HttpRequest& sent) mutable {
        return sent.url.ends_with("/join") && failures-- > 0 ? HttpFate::Unreachable() : HttpFate{};
    };
    ada.Tap("#openChatButton");
    bo.Tap("#openChatButton");
    Wait(3);
    EXPECT_EQ(bo.log.Count("Failed to set channels UI: "), 2);

    ada.Tap("#chatInputField");
    ada.Type("caf\u00E9 \\open");
    ada.Tap("Send");
    bo.Expect("caf open");
    ada.Expect("0 / 100");
    ada.Expect("caf open");
    bo.Picture("older chat");

    bo.Run([&] {
        ChatManager::Instance()->channel = CommunicationChannel::Private;
        ChatManager::Instance()->receiverName = ada.app.Get<HostedChatService>().PlayerId();
    });
    bo.Tap("#chatInputField");
    bo.Type("psst");
    bo.Tap("Send");
    ada.Expect("psst");
    Wait(1);
    EXPECT_EQ(std::ranges::count(bo.Texts(), "psst"), 1);
}

/// Opens the friends window, as its button in the menu does.
void OpenFriends(TestClient& client) {
    client.Run([] { FriendManager::Instance()->RequestOnlineUser(); });
    client.Expect("Friend list");
}

/// Searches for a player by name who can be asked for their friendship.
void Search(TestClient& client, const std::string& name) {
    client.Tap("#search_Input");
    client.Type(name);
    client.Tap("Search");
    client.Expect("Add");
}

/// Searches for a player by name and asks for their friendship.
void AskFriendship(TestClient& client, const std::string& name) {
    Search(client, name);
    client.Tap("Add");
    client.Wait(0.3f);
}

// The list of players online goes whole for each ask. A forged client that asks for it hundreds of times a frame,
// with a few hundred players on, is answered no faster than a window asks, while another player's window still opens.
TEST_F(Social, TheListOfPlayersOnlineGoesNoFasterThanAWindowAsksForIt) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    // A few hundred more online, each of them Bo's figure under a connection of its own.
    std::vector<Connection> others;
    for (int other = 0; other < 300; ++other)
        Server().PlayersDictionary[others.emplace_back(std::make_shared<ConnectionRecord>(10000 + other))] =
            OnServer(bo);
    const auto received = [&] { return ada.app.Get<NetworkClient>().Received().bytes; };
    // Asks from Ada in the first frame alone, or in every frame.
    const auto receivedOver = [&](int frames, int asks, bool everyFrame, bool boOpensHisWindow) {
        const uint64_t before = received();
        for (int frame = 0; frame < frames; ++frame) {
            ada.Run([&] {
                for (int sent = 0; sent < (everyFrame || frame == 0 ? asks : 0); ++sent)
                    ada.Player()->RPC->CmdRequestOnlineUsers();
            });
            if (boOpensHisWindow && frame == frames / 2)
                bo.Run([] { FriendManager::Instance()->RequestOnlineUser(); });
            Step();
        }
        return received() - before;
    };
    const uint64_t answer = receivedOver(30, 1, false, false) - receivedOver(30, 0, false, false);
    EXPECT_GT(answer, 300 * 3) << "the list holds every player's name";
    const uint64_t quiet = receivedOver(90, 0, false, false);
    const uint64_t flooded = receivedOver(90, 100, true, true);
    bo.Expect("Friend list");
    bo.Picture("the friends window opened amid a flood of asks");
    // Ten at once and two a second, against 9,000.
    EXPECT_LT(flooded, quiet + 17 * answer)
        << flooded << " bytes against " << quiet << " in three quiet seconds, " << answer << " an answer";
    EXPECT_EQ(server.log.Count("[Server] Refused the lists of players online that Ada asked for"), 1);
    for (const Connection& other : others)
        Server().PlayersDictionary.erase(other);
}

/// The names on the rows that the friends window shows, in order.
std::vector<std::string> ShownRows(TestClient& client) {
    return client.Run([] {
        std::vector<std::string> shown;
        for (const auto& slot :
             FriendManager::Instance()->View().friend_Content->GetComponentsInChildren<FriendSlotUIDisplay>())
            if (slot->GetObject().IsActive())
                shown.push_back(slot->player_Name_Text->text);
        return shown;
    });
}

TEST_F(Social, FriendsAreFoundAcceptedAndRemoved) {
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");

    OpenFriends(ada);
    ada.web.fate = [](const HttpRequest& sent) {
        return sent.url.ends_with("/request") ? HttpFate::Answer(200, R"({"status":"error"})") : HttpFate{};
    };
    AskFriendship(ada, "Bo");
    ada.web.fate = nullptr;
    ada.Tap("Add");
    ada.Wait(0.3f);
    EXPECT_FALSE(ada.CanTap("Add"));

    OpenFriends(bo);
    bo.Tap("Requests");
    bo.Expect("1/100");
    // A friend list that comes back without its list counts none, rather than showing the other tab's count.
    bo.web.fate = [](const HttpRequest& sent) {
        return sent.url.ends_with("/friend/list") ? HttpFate::Answer(200, R"({"status":"success"})") : HttpFate{};
    };
    bo.Tap("Friend list");
    bo.Expect("0/100");
    bo.web.fate = nullptr;
    bo.Tap("Requests");
    bo.Expect("1/100");
    bo.Tap("Accept");
    bo.Wait(0.3f);
    bo.Tap("Friend list");
    bo.Expect("Online");
    bo.Picture("friends");
    bo.Tap("Remove");
    bo.Expect("0/100");
    bo.Tap("#LeaveButton");

    bo.Tap("#HUD_EditProfile_BTN");
    bo.Picture("profile");
    bo.Tap("#profile_Edit_BTN");
    bo.Tap("#BO03");
    bo.Picture("profile editor");
    bo.Tap("#closeEditorButton");
    bo.Run([] {
        EXPECT_EQ(HudView().HUD_player_Boder_IMG->picture, TavrinsDataBase::Instance()->GetBorderplayer("BO03"));
    });
}

/// Whether the one who asked still has the window open, on the search's row, when the other accepts, and what they
/// tap afterwards to see their friends.
struct Acceptance {
    bool askerLooksOn;
    std::vector<std::string> askerTaps;
};

void PrintTo(const Acceptance& row, std::ostream* out) {
    *out << (row.askerLooksOn ? "looking on" : "away") << ", then";
    for (const std::string& tap : row.askerTaps)
        *out << " " << tap;
}

class AFriendRequest : public Social, public testing::WithParamInterface<Acceptance> {};

TEST_P(AFriendRequest, OnceAcceptedListsEachOnceOnBothSidesAndForgetsTheSearch) {
    const Acceptance row = GetParam();
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    const auto rowsOf = [](TestClient& client, const std::string& name) {
        return std::ranges::count(ShownRows(client), name);
    };
    const auto listsOnce = [&](TestClient& client, const std::string& name) {
        // The count may come before the list.
        client.Expect("Remove");
        EXPECT_TRUE(client.Sees("1/100")) << client.name;
        EXPECT_EQ(rowsOf(client, name), 1) << client.name;
        EXPECT_TRUE(client.CanTap("Remove")) << client.name;
        EXPECT_FALSE(client.CanTap("Add") || client.CanTap("Accept")) << client.name;
        EXPECT_TRUE(client.Run([] { return FriendManager::Instance()->View().search_Input->GetText().empty(); }))
            << client.name << " still shows the search";
    };

    OpenFriends(ada);
    AskFriendship(ada, "Bo");
    if (!row.askerLooksOn)
        ada.Tap("#LeaveButton");

    // The one asked has the window open on the requests as they accept.
    OpenFriends(bo);
    bo.Tap("Requests");
    bo.Expect("1/100");
    bo.Tap("Accept");
    bo.Wait(0.3f);
    EXPECT_EQ(rowsOf(bo, "Ada"), 0);
    bo.Tap("Friend list");
    listsOnce(bo, "Ada");

    for (const std::string& tap : row.askerTaps)
        if (tap == "open")
            OpenFriends(ada);
        else
            ada.Tap(tap);
    listsOnce(ada, "Bo");
    ada.Picture("friends after accepting");

    // A slow list that comes back after a search has begun stays behind the search's result.
    ada.Tap("#LeaveButton");
    ada.web.fate = [](const HttpRequest& sent) {
        return sent.url.ends_with("/friend/list") ? HttpFate{.replySeconds = 2} : HttpFate{};
    };
    OpenFriends(ada);
    ada.Tap("#search_Input");
    ada.Type("Bo");
    ada.Tap("Search");
    ada.Expect("Remove");
    Wait(2.5f);
    ada.Expect("1/100");
    ada.Picture("friends listed while searching");
    EXPECT_EQ(rowsOf(ada, "Bo"), 1);
    // Emptying the field gives the list back in place of the result.
    ada.Tap("#search_Input");
    ada.Key("backspace", 0.05f);
    ada.Key("backspace", 0.05f);
    ada.Expect("Character name");
    EXPECT_EQ(rowsOf(ada, "Bo"), 1);
}

INSTANTIATE_TEST_SUITE_P(Social, AFriendRequest,
                         testing::Values(Acceptance{true, {"Friend list"}},
                                         Acceptance{true, {"Requests", "Friend list"}},
                                         Acceptance{true, {"#LeaveButton", "open"}}, Acceptance{false, {"open"}}));

/// The names of the friends that the backend holds for a client's character, asked of it directly.
std::vector<std::string> FriendsOnRecord(GameTest& test, TestClient& client) {
    const auto [token, character] =
        client.Run([] { return std::pair(FriendManager::Token(), FriendManager::CharacterId()); });
    const engine::HttpResponse reply =
        test.backend.service.Handle({"POST",
                                     "/v4/api/character/friend/list",
                                     {{"Authorization", "Bearer " + token}},
                                     engine::JsonValue::Object({{"character_id", character}}).Dump()});
    std::vector<std::string> names;
    EXPECT_EQ(reply.status, 200) << reply.body;
    const engine::JsonValue listed = engine::JsonValue::Parse(reply.body).value();
    for (const engine::JsonValue& friendship : listed["data"].Elements())
        names.push_back(friendship["name"].String());
    return names;
}

/// How the one asked comes to accept: by the Accept of the request, or by asking back the one who asked, found by
/// a search made in that tab.
struct Befriending {
    const char* tab;
    const char* tap;
};

void PrintTo(const Befriending& row, std::ostream* out) {
    *out << row.tap << " in " << row.tab;
}

class AnAcceptedFriend : public Social, public testing::WithParamInterface<Befriending> {};

TEST_P(AnAcceptedFriend, LeavesNoSearchRowBehindAndIsCountedAtOnce) {
    const Befriending row = GetParam();
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");

    OpenFriends(ada);
    AskFriendship(ada, "Bo");

    OpenFriends(bo);
    bo.Tap(row.tab);
    bo.Expect(std::string(row.tab) == "Requests" ? "Accept" : "0/100");
    if (std::string(row.tap) == "Add")
        Search(bo, "Ada");
    const std::string shot = fmt::format("{} in {}", row.tap, row.tab);
    ada.Picture("asker before " + shot);
    bo.Picture("friends before " + shot);
    bo.Tap(row.tap);
    bo.Wait(0.3f);
    bo.Picture("friends just after " + shot);
    ada.Picture("asker just after " + shot);

    EXPECT_EQ(FriendsOnRecord(*this, bo), std::vector<std::string>{"Ada"});
    EXPECT_EQ(FriendsOnRecord(*this, ada), std::vector<std::string>{"Bo"});
    // With no tab pressed: the friend is counted, listed once where the friends are listed and nowhere else, and
    // nothing is left to accept.
    EXPECT_TRUE(bo.Sees("1/100"));
    EXPECT_EQ(ShownRows(bo),
              std::string(row.tab) == "Friend list" ? std::vector<std::string>{"Ada"} : std::vector<std::string>{});
    EXPECT_EQ(bo.CanTap("Remove"), std::string(row.tab) == "Friend list");
    EXPECT_FALSE(bo.CanTap("Accept") || bo.CanTap("Add"));
    EXPECT_TRUE(bo.Run([] { return FriendManager::Instance()->View().search_Input->GetText().empty(); }))
        << "the search stays";
    bo.Tap("Friend list");
    bo.Wait(0.3f);
    EXPECT_TRUE(bo.Sees("1/100"));
    EXPECT_EQ(ShownRows(bo), std::vector<std::string>{"Ada"});
}

INSTANTIATE_TEST_SUITE_P(Social, AnAcceptedFriend,
                         testing::Values(Befriending{"Requests", "Accept"}, Befriending{"Requests", "Add"},
                                         Befriending{"Friend list", "Add"}));

/// What may come between one player's request and the other's acceptance.
enum class Between {
    Nothing,
    BothAsk,
    AcceptTwice,
    AcceptThenReject,
    ListedBeforeStored,
    AskerSwitches,
    AskedSwitches
};

void PrintTo(Between race, std::ostream* out) {
    *out << EnumName(race);
}

class AFriendshipRace : public Social, public testing::WithParamInterface<Between> {};

TEST_P(AFriendshipRace, LeavesThePairFriendsOnRecordAndListedOnBothSides) {
    const Between race = GetParam();
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    const auto switchBack = [](TestClient& client) {
        client.Tap("#LeaveButton");
        TapWhenReady(client, "#TRH_menuButton");
        TapWhenReady(client, "#HUD_Menu_Switch");
        TapWhenReady(client, "#ConfirmButton");
        client.Run([&] {
            Await(client, "the lobby", [&] { return client.CanTap("#pinButton"); });
            ChooseCharacter(client, client.name + "s");
            EnterWorld(client);
            TapWhenReady(client, "#TRH_menuButton");
            TapWhenReady(client, "#HUD_Menu_Switch");
            TapWhenReady(client, "#ConfirmButton");
            Await(client, "the lobby", [&] { return client.CanTap("#pinButton"); });
            ChooseCharacter(client, client.name);
            EnterWorld(client);
        });
    };
    const auto slowAnswers = [](float seconds) {
        return [seconds](const engine::HttpRequest& sent) {
            return sent.url.ends_with("/respond") || sent.url.ends_with("/request")
                       ? engine::HttpFate{.requestSeconds = seconds}
                       : engine::HttpFate{};
        };
    };

    OpenFriends(ada);
    OpenFriends(bo);
    if (race == Between::BothAsk) {
        Search(ada, "Bo");
        Search(bo, "Ada");
        ada.web.fate = bo.web.fate = slowAnswers(1);
        ada.Tap("Add");
        bo.Tap("Add");
        Wait(1.5f);
    } else {
        AskFriendship(ada, "Bo");
        if (race == Between::AskerSwitches)
            switchBack(ada);
        if (race == Between::AskedSwitches)
            switchBack(bo);
        if (race == Between::AskerSwitches || race == Between::AskedSwitches) {
            OpenFriends(ada);
            OpenFriends(bo);
        }
        bo.Tap("Requests");
        bo.Expect("Accept");
        if (race != Between::Nothing)
            bo.web.fate = slowAnswers(1);
        bo.Tap("Accept");
        if (race == Between::AcceptTwice)
            bo.Tap("Accept");
        if (race == Between::AcceptThenReject)
            bo.Tap("Reject");
        if (race == Between::ListedBeforeStored)
            bo.Tap("Friend list");
        Wait(1.5f);
    }
    ada.web.fate = bo.web.fate = nullptr;

    EXPECT_EQ(FriendsOnRecord(*this, ada), std::vector<std::string>{"Bo"});
    EXPECT_EQ(FriendsOnRecord(*this, bo), std::vector<std::string>{"Ada"});
    // The one who accepted sees it at once, on the tab before them.
    const bool onFriends = race == Between::BothAsk || race == Between::ListedBeforeStored;
    EXPECT_EQ(ShownRows(bo), onFriends ? std::vector<std::string>{"Ada"} : std::vector<std::string>{});
    EXPECT_TRUE(bo.Sees("1/100"));
    bo.Tap("Friend list");
    ada.Tap("Friend list");
    Wait(0.3f);
    EXPECT_EQ(ShownRows(ada), std::vector<std::string>{"Bo"});
    EXPECT_EQ(ShownRows(bo), std::vector<std::string>{"Ada"});
}

INSTANTIATE_TEST_SUITE_P(Social, AFriendshipRace,
                         testing::Values(Between::Nothing, Between::BothAsk, Between::AcceptTwice,
                                         Between::AcceptThenReject, Between::ListedBeforeStored, Between::AskerSwitches,
                                         Between::AskedSwitches));

/// A double click on a row's button, where the row that takes the answered one's place has the same button or one
/// that does more harm: Add to one who had asked, above a friend's Remove; an answer to the first of two requests;
/// Remove of the first of two friends. Then the friends and the requests on record for the one who clicked.
struct DoubleClick {
    const char* button;
    engine::Vec2 at;
    std::vector<std::string> friends, requests;
};

void PrintTo(const DoubleClick& row, std::ostream* out) {
    *out << row.button;
}

class ADoubleClick : public Social, public testing::WithParamInterface<DoubleClick> {};

TEST_P(ADoubleClick, AnswersOnlyTheRowClicked) {
    const DoubleClick row = GetParam();
    const std::string button = row.button;
    TestClient& ada = Join("Ada");
    TestClient& bo = Join("Bo");
    TestClient& cy = Join("Cy");
    // Ada asks Bo first, then Cy; Bo keeps the first, or both, as friends.
    OpenFriends(ada);
    AskFriendship(ada, "Bo");
    OpenFriends(cy);
    AskFriendship(cy, "Bo");
    OpenFriends(bo);
    bo.Tap("Requests");
    bo.Expect("Cy");
    if (button == "Add" || button == "Remove") {
        bo.Tap("Accept");
        bo.Wait(0.5f);
        if (button == "Remove") {
            bo.Tap("Accept");
            bo.Wait(0.5f);
        }
        bo.Tap("Friend list");
        bo.Expect("Remove");
        if (button == "Add")
            Search(bo, "Cy");
    }
    bo.Drag(row.at, row.at, 0.05f);
    bo.Wait(0.15f);
    bo.Drag(row.at, row.at, 0.05f);
    bo.Wait(0.5f);

    EXPECT_EQ(FriendsOnRecord(*this, bo), row.friends);
    bo.Tap("Requests");
    bo.Wait(0.3f);
    EXPECT_EQ(ShownRows(bo), row.requests);
}

INSTANTIATE_TEST_SUITE_P(Social, ADoubleClick,
                         testing::Values(DoubleClick{"Add", {1109, 212}, {"Ada", "Cy"}, {}},
                                         DoubleClick{"Accept", {962, 212}, {"Ada"}, {"Cy"}},
                                         DoubleClick{"Reject", {1109, 212}, {}, {"Cy"}},
                                         DoubleClick{"Remove", {1109, 212}, {"Cy"}, {}}));

}  // namespace
