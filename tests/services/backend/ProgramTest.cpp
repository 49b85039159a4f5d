/*
 * Drives the backend as a separate process over HTTPS and checks what a running program must get
 * right: concurrent writes, a sudden kill, the game server's key, operator commands and what
 * reaches the disk. The fixture logs a guest in and creates a character, and later requests use
 * that token and character id. Requests are asynchronous, so a test has to keep polling the
 * transport until its replies are in. Two tests also open the SQLite file directly, so that they
 * need not rely on the program's own answers.
 */
#include <csignal>

#include "engine/base/Strings.h"
#include "engine/http/NetworkHttpTransport.h"
#include "services/backend/Database.h"
#include "tests/services/backend/BackendTest.h"
#include "tests/support/RealNetwork.h"

using namespace engine;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

/// The real program over HTTPS, and a guest with the character Alda.
class Program : public testing::Test {
protected:
    // The order matters: the login goes out while the token is still empty, and the character must
    // exist before the account's first slot can be read.
    Program() {
        token = Ask("POST", "login-with-guest", R"({"guest_id":"guest_secret"})")["token"]["token"].String();
        Ask("POST", "player-character/create", R"({"name":"Alda","slot_number":0,"gender":1,"appearance":[]})");
        character = Account()["character_slot"].Elements().at(0)["_id"].String();
    }

    /// As a game server does, unless `key` is emptied.
    void Start(const std::string& method, const std::string& path, const std::string& body,
               HttpTransport::Completion done) {
        HttpRequest request{method, backend.Url() + "/api/" + path, {{"Authorization", "Bearer " + token}}, body};
        // An empty key leaves the header out altogether instead of sending it with no value.
        if (!key.empty())
            request.headers.push_back({"Tavs-API-Key", key});
        web->Start(std::move(request), std::move(done));
    }

    // Polls the transport before each look at the condition. A timeout fails the test but returns
    // only from this function, so callers still run on and must cope with a condition that was not
    // met.
    void WaitUntil(const std::function<bool()>& condition) {
        ASSERT_TRUE(PollUntil([&] { return web->Poll(), condition(); }));
    }

    HttpResponse Send(const std::string& method, const std::string& path, const std::string& body = {}) {
        std::optional<HttpResponse> response;
        Start(method, path, body, [&](HttpResponse given) { response = std::move(given); });
        WaitUntil([&] { return response.has_value(); });
        return response.value_or(HttpResponse());
    }

    // Expects status 200, but a failure does not stop the test: a body that is not JSON becomes a
    // default value and the caller goes on with that.
    JsonValue Ask(const std::string& method, const std::string& path, const std::string& body = {}) {
        const HttpResponse answer = Send(method, path, body);
        EXPECT_EQ(answer.status, 200) << path << ": " << answer.error << answer.body;
        return JsonValue::Parse(answer.body).value_or(JsonValue());
    }

    JsonValue Account() { return Ask("POST", "players/information")["data"]; }

    /// Starts that many writes at once.
    void UnlockTeleports(int count) {
        // The loop index is the teleport id, so "0" to "499" tell afterwards exactly which writes
        // were acknowledged and which were stored.
        for (int i = 0; i < count; ++i)
            Start("PUT", "map/teleport-node/unlock",
                  fmt::format(R"({{"character_id":"{}","teleport_id":"{}"}})", character, i),
                  [this, i](const HttpResponse& response) {
                      // Failures count too; otherwise a wait for 500 finished requests could not
                      // end after the process is killed.
                      ++finished;
                      if (response.Succeeded())
                          acknowledged.insert(std::to_string(i));
                  });
    }

    /// All that the database holds about accounts and characters.
    std::string Stored() const {
        using Sql = local_backend::Database::Sql;
        // Opens a second connection to the file while the program may be running, so it sees what
        // was committed and not what a reply claims.
        local_backend::Database database(backend.Folder() / "backend.sqlite");
        std::string stored;
        for (const Sql sql :
             {Sql("SELECT * FROM accounts"), Sql("SELECT * FROM tokens"), Sql("SELECT * FROM characters"),
              Sql("SELECT * FROM statistics"), Sql("SELECT * FROM teleports"), Sql("SELECT * FROM friendships"),
              Sql("SELECT * FROM items"), Sql("SELECT * FROM equipment"), Sql("SELECT * FROM skills"),
              Sql("SELECT * FROM skill_presets"), Sql("SELECT * FROM proficiencies"),
              Sql("SELECT * FROM proficiency_nodes"), Sql("SELECT * FROM quests")})
            stored += JsonValue(database.Rows(sql)).Dump();
        return stored;
    }

    // Asks the program itself, so it must be running and still accept the token. A set makes the
    // order of the ids irrelevant and can be compared directly with `acknowledged`.
    std::set<std::string> StoredTeleports() {
        std::set<std::string> stored;
        const JsonValue reply = Ask("GET", "player-character/" + character);
        for (const JsonValue& id : reply["data"]["teleport_node_unlocked"].Elements())
            stored.insert(id.String());
        return stored;
    }

    // Must stay ahead of `web`, whose initializer needs this process's certificate. Destruction
    // runs the other way round, so the transport goes before the process.
    BackendProcess backend{TestBackend::SampleContent(), TestBackend::Key};
    std::unique_ptr<HttpTransport> web = std::make_unique<NetworkHttpTransport>(backend.Certificate());
    std::string key = TestBackend::Key;
    std::string token;
    std::string character;
    std::set<std::string> acknowledged;
    int finished = 0;
};

TEST_F(Program, StoresFiveHundredConcurrentWrites) {
    UnlockTeleports(500);
    WaitUntil([&] { return finished == 500; });
    EXPECT_EQ(acknowledged.size(), 500u);
    EXPECT_EQ(StoredTeleports(), acknowledged);

    // The transport goes only after the last request, and before the signal, so the program ends
    // with no client attached. Exit status 0 means that it handled SIGTERM and was not killed by
    // it.
    web.reset();
    EXPECT_EQ(backend.Stop(SIGTERM), 0);
}

TEST_F(Program, LosesNothingThatItAcknowledgedWhenKilled) {
    UnlockTeleports(500);
    WaitUntil([&] { return acknowledged.size() >= 50; });
    backend.Stop(SIGKILL);
    // The remaining requests must have ended before the restart, so that `acknowledged` is final
    // and none of them is still waiting when the new process comes up.
    WaitUntil([&] { return finished == 500; });

    backend.Start();
    // Inclusion, not equality: a write may be stored although the kill cut off its answer, so 50
    // acknowledged and 53 stored is correct. Both sets are sorted, as std::ranges::includes
    // requires.
    EXPECT_TRUE(std::ranges::includes(StoredTeleports(), acknowledged));
}

// A game server's requests, sent with a player's own token or a stranger's and without the key, change nothing
// and tell nothing; with the key, each is served.
TEST_F(Program, OnlyAGameServerWritesCharacters) {
    const std::string owner = token;
    const std::string stranger =
        Ask("POST", "login-with-guest", R"({"guest_id":"guest_stranger"})")["token"]["token"].String();

    // One body serves all the routes below, so it gathers the members that any of them needs. The
    // character also stands in as its own friend.
    JsonValue body = BackendTest::AnyBody(character, character);
    body.Set("new_pin", "1234");
    body.Set("confirm_pin", "1234");
    body.Set("old_pin", "1234");
    body.Set("name", "Cora");
    body.Set("slot_number", 1);
    body.Set("gender", 1);
    body.Set("appearance", JsonValue::Array());
    body.Set("character_name", "Dara");
    body.Set("message", "hello");
    body.Set("item_master_id", local_backend::MasterId("item", "CC000"));
    const std::string coins = Ask("POST", "inventory/item/create", body.Dump())["data"]["_id"].String();
    // The stack was created with quantity 1, so the one accepted update brings it to
    // 2,000,000,001, still below the int maximum of 2,147,483,647.
    body.Set("items", std::vector{JsonValue::Object({{"item_id", coins}, {"quantity", 2'000'000'000}})});
    body.Set("item_master_id", local_backend::MasterId("item", "WB0101"));
    const std::string item = Ask("POST", "unique-item/create", body.Dump())["data"]["_id"].String();
    body.Set("item_id", item);
    Ask("POST", "skill/preset/create", body.Dump());
    // The preset's id is given by the program, so the preset is created first and its id read
    // back.
    body.Set("preset_skill_id", Ask("GET", "skill/preset/" + character)["data"].Elements().at(0)["_id"]);
    // Turns "VERB path" into a request. The body is captured by reference, and only POST and PUT
    // send it.
    const auto route = [&](const std::string& line) {
        const std::vector<std::string> words = Split(ReplaceAll(line, "$C", character), ' ');
        const bool takesBody = words[0] == "POST" || words[0] == "PUT";
        return Send(words[0], words[1], takesBody ? body.Dump() : std::string());
    };

    // What the client itself calls, with the token alone.
    key.clear();
    // These come before the loop below, which deletes the item that the detail route asks for. The
    // owner's token is used again after the logout, so logging out must leave it valid.
    for (const std::string& line : std::vector<std::string>{
             "POST player-character/name-availability", "GET inventory/item/detail/$C/" + item,
             "POST character/friend/list", "POST character/friend/pending/list", "POST character/friend/search",
             "POST character/friend/request", "POST character/friend/respond", "POST character/friend/remove",
             "POST quellmark/message/filter", "POST chat/sign-in", "POST logout"})
        EXPECT_EQ(route(line).status, 200) << line;

    // The PIN is created before it is updated, because the update gives "1234" as the old PIN.
    std::vector<std::string> routes = {"POST players/information", "POST players/pin/create", "PUT players/pin/update",
                                       "POST player-character/create"};
    std::ranges::copy(BackendTest::ServerCharacterRoutes(item), std::back_inserter(routes));
    for (const std::string& line : routes) {
        const std::string before = Stored();
        key.clear();
        // The owner, a stranger and an empty token get the same refusal, so the answer does not
        // reveal whether a token is valid.
        for (const std::string& holder : {owner, stranger, std::string()}) {
            token = holder;
            const HttpResponse refused = route(line);
            EXPECT_EQ(refused.status, 403) << line;
            EXPECT_EQ(JsonValue::Parse(refused.body).value_or(JsonValue())["message"].String(),
                      "Only a game server may do this.");
        }
        EXPECT_EQ(Stored(), before) << line;

        // The same request now succeeds, which shows that the missing key was the reason for the
        // refusal. It also leaves the state that the following routes build on.
        key = TestBackend::Key;
        token = owner;
        EXPECT_EQ(route(line).status, 200) << line;
    }

    // A wrong key counts as little as none, even beside the owner's valid token.
    key = "guess";
    EXPECT_EQ(Send("POST", "internal/item/list", R"({"data":"guess"})").status, 403);
    EXPECT_EQ(Send("POST", "players/information").status, 403);
    key.clear();
    // Deleting the account needs only the token, and comes last because nothing can be asked for
    // the owner afterwards.
    EXPECT_EQ(route("DELETE delete-account/guest_secret").status, 200);
}

TEST_F(Program, TakesAnOperatorsCommandsWhileItRuns) {
    EXPECT_EQ(backend.Run("role Alda admin"), 0);
    EXPECT_EQ(backend.Run("ban Alda"), 0);
    // An unknown player or role must give a non-zero exit status, and the role read below is still
    // the one set before.
    EXPECT_NE(backend.Run("ban Nobody"), 0);
    EXPECT_NE(backend.Run("role Alda king"), 0);
    EXPECT_EQ(Account()["role"].String(), "Admin");
    EXPECT_EQ(Account()["penalty"]["penalty_status"].String(), "banned");

    // The ban named the character, while this names the account id, so a player can be given
    // either way.
    EXPECT_EQ(backend.Run("unban " + Account()["account"]["account_id"].String()), 0);
    EXPECT_EQ(Account()["penalty"]["penalty_status"].String(), "not");
}

TEST_F(Program, KeepsNoSecretInTheClearAndRefusesADatabaseThatItCannotRead) {
    // The address starts with "../", yet the mail must land in the outbox folder, where the next
    // line looks for it.
    Ask("POST", "quellmark/signup/verification/email", R"({"email":"../alda@example.com"})");
    const std::string mail = ReadFile(*std::filesystem::directory_iterator(backend.Folder() / "outbox")).value();
    Ask("POST", "quellmark/signup",
        fmt::format(
            R"({{"email":"../alda@example.com","verificationCode":"{}","guest_id":"guest_secret","username":"al","password":"swordfish"}})",
            mail.substr(mail.size() - 7, 6)));
    Ask("POST", "players/pin/create", R"({"new_pin":"4711","confirm_pin":"4711"})");
    backend.Stop(SIGKILL);

    const std::filesystem::path file = backend.Folder() / "backend.sqlite";
    local_backend::Database database(file);
    const std::string stored = database.Row("SELECT * FROM accounts JOIN tokens").value().Dump();
    EXPECT_THAT(stored, HasSubstr("$argon2id$"));
    // The PIN is searched for with its quotes, so that the digits 4711 inside a hash or a number
    // do not count as a match.
    for (const std::string& secret : std::vector<std::string>{"swordfish", "guest_secret", "\"4711\"", token})
        EXPECT_FALSE(Contains(stored, secret)) << secret;

    const auto open = [&] { local_backend::Backend({.database = file, .pinKey = "another"}); };
    EXPECT_THAT(open, ThrowsMessage<std::runtime_error>(HasSubstr("pin_key")));
    // The key passed by `open` is still the wrong one, so the schema version has to be checked
    // before the key for this message to appear.
    database.Run("PRAGMA user_version = 99");
    EXPECT_THAT(open, ThrowsMessage<std::runtime_error>(HasSubstr("schema version 99")));
}

}  // namespace
