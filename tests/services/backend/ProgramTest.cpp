#include <csignal>

#include "engine/base/Strings.h"
#include "engine/http/NetworkHttpTransport.h"
#include "services/backend/Database.h"
#include "tests/support/RealNetwork.h"
#include "tests/support/TestBackend.h"

using namespace engine;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

/// The real program over HTTPS, and a guest with the character Alda.
class Program : public testing::Test {
protected:
    Program() {
        token = Ask("POST", "login-with-guest", R"({"guest_id":"guest_secret"})")["token"]["token"].String();
        Ask("POST", "player-character/create", R"({"name":"Alda","slot_number":0,"gender":1,"appearance":[]})");
        character = Account()["character_slot"].Elements().at(0)["_id"].String();
    }

    void Start(const std::string& method, const std::string& path, const std::string& body,
               HttpTransport::Completion done) {
        web->Start({method, backend.Url() + "/api/" + path, {{"Authorization", "Bearer " + token}}, body},
                   std::move(done));
    }

    void WaitUntil(const std::function<bool()>& condition) {
        ASSERT_TRUE(PollUntil([&] { return web->Poll(), condition(); }));
    }

    JsonValue Ask(const std::string& method, const std::string& path, const std::string& body = {}) {
        std::optional<HttpResponse> response;
        Start(method, path, body, [&](HttpResponse given) { response = std::move(given); });
        WaitUntil([&] { return response.has_value(); });
        const HttpResponse& answer = response.value();
        EXPECT_EQ(answer.status, 200) << path << ": " << answer.error << answer.body;
        return JsonValue::Parse(answer.body).value();
    }

    JsonValue Account() { return Ask("POST", "players/information")["data"]; }

    /// Starts that many writes at once.
    void UnlockTeleports(int count) {
        for (int i = 0; i < count; ++i)
            Start("PUT", "map/teleport-node/unlock",
                  fmt::format(R"({{"character_id":"{}","teleport_id":"{}"}})", character, i),
                  [this, i](const HttpResponse& response) {
                      ++finished;
                      if (response.Succeeded())
                          acknowledged.insert(std::to_string(i));
                  });
    }

    std::set<std::string> StoredTeleports() {
        std::set<std::string> stored;
        const JsonValue reply = Ask("GET", "player-character/" + character);
        for (const JsonValue& id : reply["data"]["teleport_node_unlocked"].Elements())
            stored.insert(id.String());
        return stored;
    }

    BackendProcess backend{TestBackend::SampleContent(), TestBackend::Key};
    std::unique_ptr<HttpTransport> web = std::make_unique<NetworkHttpTransport>(backend.Certificate());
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

    web.reset();
    EXPECT_EQ(backend.Stop(SIGTERM), 0);
}

TEST_F(Program, LosesNothingThatItAcknowledgedWhenKilled) {
    UnlockTeleports(500);
    WaitUntil([&] { return acknowledged.size() >= 50; });
    backend.Stop(SIGKILL);
    WaitUntil([&] { return finished == 500; });

    backend.Start();
    EXPECT_TRUE(std::ranges::includes(StoredTeleports(), acknowledged));
}

TEST_F(Program, TakesAnOperatorsCommandsWhileItRuns) {
    EXPECT_EQ(backend.Run("role Alda admin"), 0);
    EXPECT_EQ(backend.Run("ban Alda"), 0);
    EXPECT_NE(backend.Run("ban Nobody"), 0);
    EXPECT_NE(backend.Run("role Alda king"), 0);
    EXPECT_EQ(Account()["role"].String(), "Admin");
    EXPECT_EQ(Account()["penalty"]["penalty_status"].String(), "banned");

    EXPECT_EQ(backend.Run("unban " + Account()["account"]["account_id"].String()), 0);
    EXPECT_EQ(Account()["penalty"]["penalty_status"].String(), "not");
}

TEST_F(Program, KeepsNoSecretInTheClearAndRefusesADatabaseThatItCannotRead) {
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
    for (const std::string& secret : std::vector<std::string>{"swordfish", "guest_secret", "\"4711\"", token})
        EXPECT_FALSE(Contains(stored, secret)) << secret;

    const auto open = [&] { local_backend::Backend({.database = file, .pinKey = "another"}); };
    EXPECT_THAT(open, ThrowsMessage<std::runtime_error>(HasSubstr("pin_key")));
    database.Run("PRAGMA user_version = 99");
    EXPECT_THAT(open, ThrowsMessage<std::runtime_error>(HasSubstr("schema version 99")));
}

}  // namespace
