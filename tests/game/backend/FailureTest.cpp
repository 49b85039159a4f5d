/*
 * Checks what callers get, and what is logged, when the backend refuses a request, can't be
 * reached or answers with something unreadable. No network is involved: a test sets web.fate,
 * which decides the answer to each request, makes its calls, and then looks at their results, at
 * web.sent and at the log. The fixture acts as a game server by default, and a derived one repeats
 * it as a client to compare the headers.
 */
#include "engine/base/Strings.h"
#include "tests/game/backend/APIControllerTest.h"
#include "tests/support/TestBackend.h"

using API = APIController;

namespace {

class BackendFailures : public APIControllerTest {
protected:
    // The four addresses all differ, so a test can tell which service and which build a URL was
    // made from.
    explicit BackendFailures(Side side = Side::Server)
        : APIControllerTest({.development = {"https://dev", "https://dev-account"},
                             .production = {"https://live", "https://live-account"},
                             .key = "shared-secret"},
                            side) {}

    // The fate is captured by value, because the function stays in the transport after the
    // caller's object is gone.
    void AnswerAll(const HttpFate& fate) {
        web.fate = [fate](const HttpRequest&) { return fate; };
    }

    /// Every request succeeds, except those whose body or URL holds "bad".
    void FailTheBadOnes() {
        web.fate = [](const HttpRequest& request) {
            return HttpFate::Answer(Contains(request.url + request.body, "bad") ? 500 : 200);
        };
    }

    TestBackend backend{{TestBackend::SampleContent()}};
    // Must stay below backend, since members are built in the order of their declaration and this
    // reference comes from it.
    MemoryHttpTransport& web = backend.Serve(app);
};

TEST_F(BackendFailures, TheBuildKindChoosesTheBaseUrls) {
    // In these cases a version is added only to the game-data URL. Kind 3 uses the development
    // hosts like kind 0, but without a version.
    for (const auto& [kind, urls] : std::map<int, std::string>{{0, "https://dev/v4 https://dev-account"},
                                                               {1, "https://live/v3 https://live-account"},
                                                               {2, "https://live/v4 https://live-account"},
                                                               {3, "https://dev https://dev-account"}}) {
        API::ChooseBaseUrls(kind);
        EXPECT_EQ(API::MMO_URL() + " " + API::VORSTAG_URL(), urls);
    }
}

TEST_F(BackendFailures, OnlySomeOperationsHandOverTheReplyOfAFailedRequest) {
    // The message sounds like success while the status is 409, so an operation that judged by the
    // message would wrongly report success.
    AnswerAll(HttpFate::Answer(409, R"({"status":false,"message":"Character created successfully."})"));

    EXPECT_FALSE(Call<std::optional<JSONAccount>>(API::ServerLoadPlayerData, "t"));
    EXPECT_TRUE(log.Has("[Backend] Error While Sending (ServerLoadPlayerData): HTTP status 409"));
    EXPECT_TRUE(log.Has(R"(successfully."} at server get character data.)"));

    EXPECT_FALSE(Call<bool>(API::ServerCreateCharacterData, "t", JSONCreateCharacter{}));
    EXPECT_TRUE(log.Has("[Backend] Error Log : Character created successfully. at server create character."));

    EXPECT_EQ(Get<JSONResponse>(API::SendDeleteGuest, "t", JSONGuestlogin{"g"}).message,
              "Character created successfully.");
    EXPECT_EQ(web.sent.back().Header("Content-Type"), "");

    EXPECT_FALSE(Call<std::optional<JSONFriendListData>>(API::GetFriendList, "t", JSONFriendList{"c"}));
    // Four requests have failed by now, but only three are logged with this line.
    EXPECT_EQ(log.Count("Error While Sending"), 3);
}

TEST_F(BackendFailures, AnUnreadableReplyGivesOneEmptyAnswer) {
    // In turn: no connection, an empty body, a body that isn't JSON, and valid JSON whose data has
    // the wrong type.
    for (const HttpFate& fate : {HttpFate::Unreachable(), HttpFate::Answer(200), HttpFate::Answer(200, "<html>"),
                                 HttpFate::Answer(200, R"({"message":"Other.","data":7})")}) {
        AnswerAll(fate);
        EXPECT_FALSE(Call<std::optional<JSONLoadItemDetail>>(API::GetItemDetail, "t", "c", "i"));
        EXPECT_FALSE(Call<bool>(API::ServerDeleteCharacterData, "t", "c"));
        EXPECT_FALSE(Call<bool>(API::CheckAvailableName, "t", JSONCheckName{"n"}));
        EXPECT_FALSE(Call<std::optional<JSONLoadItemMasterData>>(API::ServerLoadItemMasterData));
    }
    // This operation sends the key in its body, so the failed requests must be logged without it.
    EXPECT_EQ(web.sent.back().body, R"({"data":"shared-secret"})");
    EXPECT_FALSE(log.Has("shared-secret"));
}

TEST_F(BackendFailures, ACallbackEndsWithItsRunnerButATaskDoesNot) {
    // The callback fails the test if it ever runs. Both requests start before the runner is
    // switched off, and awaiting the logout must still come to an end.
    API::SendGuestLogin(*runner, {"g"}, [](auto) { ADD_FAILURE(); });
    const Task<bool> logout = API::SendLogout("t", "a");
    runner->GetObject().SetActive(false);
    EXPECT_FALSE(Await(logout));
}

TEST_F(BackendFailures, TheQuestBatchGoesOnAfterAFailureAndTheOthersStop) {
    FailTheBadOnes();
    // Two successes around the failing second entry show that the third was still sent.
    EXPECT_FALSE(Await(API::UpdateObjectiveProgressWhenDisconnect(
        "t", {{"c", "q", "o", 1}, {"c", "q", "bad", 2}, {"c", "q", "o", 3}})));
    EXPECT_EQ(log.Count("update objective progress success."), 2);
    EXPECT_TRUE(log.Has("Error : MasterIDq ObjectiveID bad Progress number 2"));

    // Without this the three quest requests would be counted below.
    web.sent.clear();
    EXPECT_FALSE(Await(API::UpdatePlayerSkill("t", "c", {{{"c"}, {"bad"}, {"c"}}, {{"c"}}})));
    EXPECT_FALSE(Await(API::UpdatePlayerProficiency("t", {{{"bad"}}, {{"c"}}}, "c")));
    // The skills stop after "c" and "bad", which makes two requests, and the proficiencies after
    // their first "bad", which makes the third.
    EXPECT_EQ(web.sent.size(), 3u);
    EXPECT_TRUE(log.Has("(UnlockProficiency)") && log.Has(" at unlock proficiency."));
}

/// The same, in the client.
class ClientBackendFailures : public BackendFailures {
protected:
    ClientBackendFailures() : BackendFailures(Side::Client) {}
};

// The game-data service knows a game server by its key; the account service is never shown it, and a
// client never holds it, even if its settings were given one.
TEST_F(BackendFailures, OnlyAGameServerShowsItsKeyAndOnlyToTheGameDataService) {
    // The answer doesn't matter here, since the headers are read from the recorded request.
    AnswerAll(HttpFate::Answer(500));
    Await(API::UpdateAttribute("t", {}));
    EXPECT_EQ(web.sent.back().Header("Tavs-API-Key"), "shared-secret");
    EXPECT_EQ(web.sent.back().Header("Authorization"), "Bearer t");
    Call<std::optional<JSONResponse>>(API::SendSignUp, JSONSignUp{});
    EXPECT_EQ(web.sent.back().Header("Tavs-API-Key"), "");
    EXPECT_FALSE(log.Has("shared-secret"));
}

TEST_F(ClientBackendFailures, OnlyAGameServerShowsItsKeyAndOnlyToTheGameDataService) {
    // The settings do hold a key, as the base fixture passes the same ones for both sides.
    EXPECT_EQ(API::API_Key(), "");
    AnswerAll(HttpFate::Answer(500));
    Call<std::optional<JSONLoadItemDetail>>(API::GetItemDetail, "t", "c", "i");
    EXPECT_EQ(web.sent.back().Header("Tavs-API-Key"), "");
    EXPECT_EQ(web.sent.back().Header("Authorization"), "Bearer t");
}

}  // namespace
