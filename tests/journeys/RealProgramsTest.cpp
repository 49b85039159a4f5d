// The three real programs, over UDP and HTTPS, set up as `./play` sets them up.

#include <unistd.h>

#include <csignal>

#include "engine/base/Files.h"
#include "engine/base/Math.h"
#include "engine/base/Settings.h"
#include "engine/base/Strings.h"
#include "tests/support/EngineTest.h"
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
    Vec3 Play(const std::string& commands) {
        home.Write("client-1/commands", commands);
        EXPECT_EQ(RunCommand(home.Path() / "client-1", fmt::format("'{}/tavrin-driver' <commands >replies 2>log", bin)),
                  0)
            << Read("client-1/log");
        const std::string replies = Read("client-1/replies");
        EXPECT_THAT(replies, Not(HasSubstr("error:"))) << Read("client-1/log") << Read("server/server.log");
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

    /// An address of its own, so that the fixed ports are free.
    const std::string address = fmt::format("127.{}.{}.2", 1 + getpid() / 256 % 250, getpid() % 256);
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

}  // namespace
