/*
 * Runs a server and its clients together to check who may connect, what a refused player sees, and
 * what an operator can order over HTTP. Code given to a client's Run works on that client's own
 * services, while code outside it works on the server's. Players come in through Connect or the
 * fixture's Join, and operator orders go through Command straight to the listener's request
 * handler. Results are read back from logs, dialogs, replies and the server's copy of the player.
 */
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/TavrinsAccountManager.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/backend/server/APIServer.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/net/AppVersionManager.h"
#include "game/net/ManualSpawn.h"
#include "game/net/Messages.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/CharacterData.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

namespace {

class Connections : public GameTest {
protected:
    // Starts the client without waiting for the outcome, so callers wait or expect something
    // afterwards. The port is the one that build kind 0 gives.
    static void Connect(TestClient& client) {
        client.Run([] { Service<NetworkClient>().Start("127.0.0.1", 9998); });
    }

    // Needs no HTTP connection, and the reply is complete on return. The route is given without
    // its slash, so announce asks for /announce.
    static HttpResponse Command(const std::string& route, const std::string& body,
                                const std::string& key = TestBackend::Key, const std::string& method = "POST") {
        return TavrinsSystem::Instance()->Network->apiServer->ProcessRequest(
            {.method = method, .url = "/" + route, .headers = {{"Tavs-API-Key", key}}, .body = body});
    }
};

TEST_F(Connections, TheServerStartsAndLoadsItsFiveMasterLists) {
    EXPECT_TRUE(server.log.Has("[Server] Server started."));
    EXPECT_EQ(server.log.Count("[MasterData] Loaded"), 5);
    EXPECT_FALSE(MasterData().GetPresetWeaponType("Sword").empty());
    EXPECT_TRUE(MasterData().GetNormalnodeMasterData(Proficiency::Axe, 1));
    EXPECT_TRUE(MasterData().GetObjectiveByID("MQT", 0, "no such objective").empty());
}

// The web's fate is set in the callback to the constructor, as the master lists are already
// requested while the fixture starts. The fixture is therefore built inside a plain TEST, and its
// empty TestBody just makes the class concrete.
TEST(ServerStart, SurvivesABackendThatIsDown) {
    struct Down : GameTest {
        Down()
            : GameTest([](GameTest& test) { test.server.web.fate = [](auto&) { return HttpFate::Unreachable(); }; }) {}
        void TestBody() override {}
    } game;
    EXPECT_EQ(game.server.log.Count("[Backend] Error While Sending"), 5);
    EXPECT_EQ(game.server.log.Count("[Backend] Error Log"), 5);
    EXPECT_TRUE(TavrinsSystem::Instance()->Network->IsServerActive);
    EXPECT_FALSE(MasterData().GetItemData("CC000"));
}

TEST(ServerStart, TheBuildKindChoosesTheGamePort) {
    for (const auto& [kind, port] : std::map<int, int>{{0, 9998}, {1, 8000}, {2, 8002}, {3, 9990}}) {
        const TemporaryFolder folder;
        TestLog log;
        ApplicationOptions options = TestOptions(folder, log, Side::Server);
        auto settings = std::make_shared<Settings>(*options.settings);
        settings->build_kind = kind;
        options.settings = settings;
        Application app(options);
        const Application::Scope scope(app);
        EXPECT_EQ(TavrinsNetworkManager::ServerPort(), port) << "build kind " << kind;
    }
}

TEST_F(Connections, EachRefusalHasItsDialog) {
    TestClient& client = StartClient("Ada");
    const auto expectDialog = [&](const std::string& header) {
        Connect(client);
        client.Expect(header);
        client.Picture("dialog " + header);
        client.Tap("Confirm");
        client.Wait(1);
        EXPECT_FALSE(client.Sees(header));
    };

    // The state piles up from here: the server stays inactive while the version differs, so the
    // second dialog shows that the version is judged first. Once the server is stopped nobody
    // answers, and the client shows the closed dialog in spite of its version.
    TavrinsSystem::Instance()->Network->IsServerActive = false;
    expectDialog("Server closed");
    client.Run([] { TavrinsSystem::Instance()->AppVersionManager->AppVersion += " "; });
    expectDialog("Update Version");
    Service<NetworkServer>().Stop();
    expectDialog("Server closed");
}

TEST_F(Connections, AClientThatPassesTheHandshakeWithoutAnAccountLeavesWithoutADialog) {
    TestClient& client = StartClient("Ada");
    client.Run([] { TavrinsSystem::Instance()->Account->ClientAccountManager->accountScriptable = nullptr; });
    Connect(client);
    Wait(1);
    EXPECT_TRUE(client.log.Has("No account is signed in"));
    EXPECT_EQ(client.Run([] { return Service<NetworkClient>().State(); }), ConnectionState::Stopped);
    // The client stops by its own choice here, which must not be shown to the player as a lost
    // connection.
    EXPECT_FALSE(client.Sees("Lost connection"));
}

TEST_F(Connections, AStrangerCannotEnterTheWorldOrCommandIt) {
    TestClient& player = Join("Ada");
    TestClient& stranger = StartClient("Eve");
    // Whatever the game hooks to a change of connection state no longer runs, so the messages
    // below come from a client that has not gone through the usual entry.
    stranger.Run([] { Service<NetworkClient>().StateChanged.Clear(); });
    Connect(stranger);
    Wait(0.5f);
    const int victim = OnServer(player)->ObjectId();
    stranger.Run([&] {
        Service<NetworkClient>().Send(EnterGameMessage{"MMO_Tavrel"});
        Service<NetworkClient>().Send(ManualSpawn::DestroyNetObject{victim});
        Service<NetworkClient>().Send(LeaveGameMessage{nullptr});
    });
    player.Run([] { Service<NetworkClient>().Send(EnterGameMessage{"Test"}); });
    Wait(1);
    EXPECT_EQ(stranger.SceneName(), "MainMenuScene");
    EXPECT_FALSE(Service<World>().FindScene("Test"));
    EXPECT_TRUE(OnServer(player));
}

TEST_F(Connections, TheListenerAnswersByItsTable) {
    // The requests run while this array is built, so the log count at the end covers all seven.
    // Four replies have status 500, but just two error lines are expected, for the empty body and
    // for the amount that is no number.
    const struct {
        HttpResponse reply;
        int status;
        const char* text;
    } cases[] = {
        {Command("announce", "{}", ""), 401, "Unauthorized"},
        {Command("announce", "{}", "test-ke"), 401, "Unauthorized"},
        {Command("announce", "{}", TestBackend::Key, "GET"), 500, "Don't have path that you fill."},
        {Command("Announce", "{}"), 500, "Don't have path that you fill."},
        {Command("announce", ""), 500, "Internal Server Error: "},
        {Command("item", R"({"amount":"many"})"), 500, "Internal Server Error: "},
        {Command("item", R"({"username":"Zed","type":"add","item_id":"CC000","amount":5})"), 200,
         "give : CC000 | amount : 5 | to : Zed."},
    };
    for (const auto& [reply, status, text] : cases) {
        EXPECT_EQ(reply.status, status) << text;
        EXPECT_THAT(reply.body, testing::HasSubstr(text));
    }
    EXPECT_EQ(server.log.Count("[Server API] API Error"), 2);
}

TEST_F(Connections, WrongKeysAreLoggedWithinABudgetAndTheRightOneStillWorks) {
    // Each try uses another key, so a limit counted for each key would not keep the log to ten
    // lines.
    for (int tried = 0; tried < 200; ++tried)
        Command("announce", "{}", fmt::format("guess-{}", tried));
    EXPECT_LE(server.log.Count("[Server API] Unauthorized access attempt"), 10);
    EXPECT_EQ(Command("announce", R"({"message":"Still here"})").status, 200);
    EXPECT_TRUE(server.log.Has("[Server API] Got announcement : Still here"));
}

TEST_F(Connections, AnOperatorGivesTakesKicksAndCloses) {
    const auto coins = [](const char* type, long amount) {
        Command("item", fmt::format(R"({{"username":"Ada","type":"{}","item_id":"CC000","amount":{}}})", type, amount));
    };
    TestClient& first = Join("Ada");
    coins("add", 100);
    // The type sets the direction and the sign of the amount is ignored: 100 less 2147483648 stops
    // at 0, and adding -70 then gives 70. This amount is the lowest 32-bit integer, whose positive
    // counterpart does not fit in 32 bits.
    coins("remove", -2147483648L);
    EXPECT_EQ(OnServer(first)->CharacterData->coin, 0);
    coins("add", -70);
    Command("announce", R"({"message":"Feast tonight"})");
    first.Expect("Feast tonight");
    first.Wait(1.2f);
    first.Picture("banner");
    // One who comes within the minute is told too.
    TestClient& late = StartClient("Bo");
    late.Run([&] { EnterLobby(late); });
    late.Expect("Feast tonight");
    Kill(late);

    Command("kick", R"({"username":"Ada"})");
    first.Expect("Lost connection");
    TestClient& second = Rejoin(first);
    EXPECT_EQ(OnServer(second)->CharacterData->coin, 70);

    const std::time_t inAMinute = std::chrono::system_clock::to_time_t(App().WallTime() + std::chrono::minutes(1));
    std::tm local{};
    localtime_r(&inAMinute, &local);
    EXPECT_EQ(Command("close", "").status, 200);
    second.Expect(fmt::format("Server will in close at {:02}:{:02}", local.tm_hour, local.tm_min));
    // Slow replies keep the closing writes under way for a while. The server may ask to quit only
    // after they are answered, which the idle web at the end shows.
    server.web.fate = [](auto&) { return HttpFate{.replySeconds = 0.5f}; };
    const std::size_t writes = server.web.sent.size();
    // Just short of the minute, when the player must still be in the world.
    Wait(59);
    EXPECT_TRUE(OnServer(second));
    EXPECT_TRUE(WaitUntil([] { return App().ShouldQuit(); }));
    EXPECT_GT(server.web.sent.size(), writes);
    EXPECT_TRUE(server.web.IsIdle());
}

}  // namespace
