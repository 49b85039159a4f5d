// The three real programs, over UDP and HTTPS, set up as `./play` sets them up.

#include <unistd.h>

#include <chrono>
#include <csignal>

#include "engine/base/Files.h"
#include "engine/base/JsonValue.h"
#include "engine/base/Math.h"
#include "engine/base/Settings.h"
#include "engine/base/Strings.h"
#include "services/backend/Database.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Floods.h"
#include "tests/support/RealNetwork.h"

using namespace engine;
using testing::HasSubstr;

namespace {

class RealPrograms : public testing::Test {
protected:
    RealPrograms() {
        for (const char* name : {"server", "client-1"})
            EXPECT_EQ(RunCommand(home.Path(), fmt::format("'{}/../setup/local-settings' . {} {}", bin, name, address)),
                      0);
    }

    std::string Read(const std::string& file) const { return ReadFile(home.Path() / file).value_or(""); }

    /// Starts a program and waits for a line of its log.
    void Start(std::optional<ChildProcess>& process, const std::string& program, const std::string& readyLine) {
        const std::string log = "server/" + program + ".log";
        home.Write(log, "");
        process.emplace(home.Path() / "server", fmt::format("'{0}/tavrin-{1}' 2>{1}.log", bin, program));
        ASSERT_TRUE(PollUntil([&] { return Contains(Read(log), readyLine); })) << Read(log);
    }

    /// Plays the commands, and returns the place that the last of them, a `where`, printed.
    Vec3 Play(const std::string& commands, const std::string& client = "client-1") {
        home.Write(client + "/commands", commands);
        EXPECT_EQ(RunCommand(home.Path() / client, fmt::format("'{}/tavrin-driver' <commands >replies 2>log", bin)), 0)
            << Read(client + "/log");
        const std::string replies = Read(client + "/replies");
        EXPECT_THAT(replies, Not(HasSubstr("error:"))) << Read(client + "/log") << Read("server/server.log");
        Vec3 place;
        const auto line = replies.rfind("MMO_Tavrel ");
        EXPECT_TRUE(line != replies.npos &&
                    std::sscanf(&replies[line], "MMO_Tavrel %f %f %f", &place.x, &place.y, &place.z) == 3)
            << replies;
        return place;
    }

    /// The body and the status of the administration listener's reply.
    std::string Curl(const std::string& key, const std::string& route, const std::string& body) {
        RunCommand(
            home.Path(),
            fmt::format(
                "curl -s --noproxy '*' -w ' %{{http_code}}' -H 'Tavs-API-Key: {}' -d '{}' http://{}:9998/{} >reply",
                key, body, address, route));
        return Read("reply");
    }

    /// Sends a request to the backend from `from`, as anybody on the network could, and returns the reply.
    std::string Post(const std::string& from, const std::string& route, const std::string& body) {
        RunCommand(home.Path(), fmt::format("curl -sk --noproxy '*' --interface {} -d '{}' {}{} >reply", from, body,
                                            BackendUrl(), route));
        return Read("reply");
    }

    std::string BackendUrl() const { return fmt::format("https://{}:8443/v4/api/", address); }

    /// The body and the status of the backend's reply to a request from outside, such as a player could make.
    std::string Ask(const std::string& route, const std::string& token, const std::string& body) {
        RunCommand(home.Path(), fmt::format("curl -s --noproxy '*' --cacert server/backend.crt -w ' %{{http_code}}' -H "
                                            "'Authorization: Bearer {}' -H 'Content-Type: application/json' -d '{}' "
                                            "https://{}:8443/v4/api/{} >reply",
                                            token, body, address, route));
        return Read("reply");
    }

    /// An address of its own, so that the fixed ports are free.
    const std::string address = LoopbackOfThisProcess();
    const std::string bin = ExecutableFolder();
    TemporaryFolder home;
    std::optional<ChildProcess> backend;
    std::optional<ChildProcess> server;
};

TEST_F(RealPrograms, APlayerWalksAndIsFoundThereAfterARestart) {
    Start(backend, "backend", "https://");
    Start(server, "server", "quests.");
    const Vec3 left = Play("enter Rowan\nkey w 1.5\nwait 1.5\nwhere\nquit\n");
    EXPECT_GT(Length(Flattened(left - Vec3{590, 0, 580})), 1);

    const std::string key = Settings::Load(home.Path() / "server/settings.yaml").backend.key;
    EXPECT_THAT(Read("client-1/settings.yaml") + Read("client-1/log"), Not(HasSubstr(key)));

    // A guest's own token does not reach what only a game server may do.
    const std::string signIn = Ask("login-with-guest", "", R"({"guest_id":"guest_outside"})");
    const std::string token =
        JsonValue::Parse(signIn.substr(0, signIn.rfind(' '))).value_or(JsonValue())["token"]["token"].String();
    EXPECT_EQ(
        Ask("player-character/create", token, R"({"name":"Outsider","slot_number":0,"gender":1,"appearance":[]})"),
        R"({"status":false,"message":"Only a game server may do this."} 403)");
    EXPECT_EQ(Ask("players/information", token, "{}"),
              R"({"status":false,"message":"Only a game server may do this."} 403)");
    EXPECT_EQ(Curl("wrong", "announce", "{}"), R"({"status":false,"message":"Unauthorized"} 401)");
    EXPECT_EQ(Curl(key, "kick/more?x=1", R"({"username":"Nobody"})"),
              R"({"status":true,"message":"Kicking Nobody."} 200)");
    EXPECT_EQ(server->Stop(SIGTERM), 0) << Read("server/server.log");
    EXPECT_THAT(Read("server/server.log") + Read("server/backend.log"), Not(HasSubstr(key)));
    EXPECT_THAT(Read("server/server.log"), Not(HasSubstr("did nothing")))
        << "the scenes are torn down after the server";
    EXPECT_THAT(Read("server/server.log"), Not(HasSubstr("[Movement] Refused"))) << "a walk over a real link";

    Start(server, "server", "quests.");
    EXPECT_LT(Distance(Play("enter Rowan\nwhere\nquit\n"), left), 0.5f);
}

// Sixteen connections guess at a password and make guest accounts as fast as they can, from one address;
// the player, from another, notices nothing.
TEST_F(RealPrograms, AFloodOfSignInsFromOneAddressKeepsNobodyElseOut) {
    Start(backend, "backend", "https://");
    Start(server, "server", "quests.");
    const std::string attacker = LoopbackOfThisProcess(1);
    const std::string ann = R"("email":"ann@example.org")";
    Post(attacker, "quellmark/signup/verification/email", "{" + ann + "}");
    const std::string mail = ReadFile(*std::filesystem::directory_iterator(home.Path() / "server/outbox")).value();
    const std::string signUp = fmt::format(R"({{{},"verificationCode":"{}","username":"Ann","password":"right"}})", ann,
                                           mail.substr(mail.size() - 7, 6));
    ASSERT_THAT(Post(attacker, "quellmark/signup", signUp), HasSubstr("created"));

    const auto seconds = [&](const std::string& commands, const std::string& client) {
        const auto start = std::chrono::steady_clock::now();
        Play(commands, client);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double alone = seconds("enter Rowan\nwhere\nquit\n", "client-1");

    ASSERT_EQ(RunCommand(home.Path(), fmt::format("'{}/../setup/local-settings' . client-2 {}", bin, address)), 0);
    // Batches of requests over 16 kept connections, until the player is in, or for at most 200 batches.
    std::string batch;
    for (int i = 0; i < 320; ++i)
        for (const auto& [route, body] : {std::pair{"login/", fmt::format(R"({},"password":"guess {}")", ann, i)},
                                          {"login-with-guest", fmt::format(R"("guest_id":"guest_{}")", i)}})
            batch +=
                fmt::format("url = \"{}{}\"\ndata = \"{{{}}}\"\ninterface = {}\ninsecure\noutput = /dev/null\nnext\n",
                            BackendUrl(), route, ReplaceAll(body, "\"", "\\\""), attacker);
    home.Write("batch", batch);
    home.Write("flood",
               "n=0; while [ ! -e stop ] && [ $n -lt 200 ]; do\n"
               "curl -s --noproxy '*' --parallel --parallel-max 16 -K batch; n=$((n+1)); echo >>batches\n"
               "done\n");
    ChildProcess flood(home.Path(), "sh flood");
    const double attacked = seconds("enter Sela\nwhere\nquit\n", "client-2");
    home.Write("stop", "");
    EXPECT_EQ(flood.Stop(0), 0);
    const std::size_t batches = Read("batches").size();
    EXPECT_LT(attacked - alone, 5) << alone << " s without the flood, " << batches << " batches of it";
    EXPECT_LT(batches, 200U) << "it went on to the end";

    EXPECT_THAT(Post(attacker, "login/", "{" + ann + R"(,"password":"right"})"), HasSubstr("Too many tries"));
    const JsonValue guests = local_backend::Database(home.Path() / "server/backend.sqlite")
                                 .Value("SELECT count(*) FROM accounts WHERE guest_digest IS NOT NULL");
    EXPECT_GT(guests.Integer(), 2) << "the flood reached the backend";
    EXPECT_LE(guests.Integer(), 12) << "Rowan, Sela and the flood's allowance";
}

TEST_F(RealPrograms, APlayerEntersAndTheOperatorIsAnsweredWhileEveryDoorIsBesieged) {
    Start(backend, "backend", "https://");
    Start(server, "server", "quests.");
    const auto seconds = [](const std::function<void()>& action) {
        const auto began = std::chrono::steady_clock::now();
        action();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    const double calm = seconds([&] { Play("enter Ada\nwhere\nquit\n"); });

    const Intruders handshakes(1, 5000, address, 9998);
    const Siege onTheBackend(address, 8443, 129, 300, Siege::tlsOpening);
    const Siege onTheAdministration(address, 9998, 9, 300, Siege::httpOpening);
    EXPECT_LT(seconds([&] { Play("enter Bea\nwhere\nquit\n"); }), calm + 5);
    const std::string key = Settings::Load(home.Path() / "server/settings.yaml").backend.key;
    std::string reply;
    EXPECT_LT(seconds([&] { reply = Curl(key, "announce", R"({"message":"Still open"})"); }), 5);
    EXPECT_EQ(reply, R"({"status":true,"message":"Server got announcement"} 200)");
}

}  // namespace
