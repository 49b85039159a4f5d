#pragma once

#include <list>

#include "engine/base/Settings.h"
#include "engine/netcode/transport/MemoryNetwork.h"
#include "game/player/PlayerComponents.h"
#include "tests/driver/Driver.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestBackend.h"

class GameTest;

/// One side of the real game inside a test. An error that it logs fails the test, unless asked after in `log`.
class TestProgram {
public:
    TestProgram(GameTest& test, std::string name, Side side, const TemporaryFolder& folder);

    /// Runs `work` with this program as the current application.
    template <class Work>
    auto Run(Work&& work) {
        const Application::Scope scope(app);
        return work();
    }

    TestLog log;
    Application app;
    /// Its requests to the backend, and their fate.
    MemoryHttpTransport& web;
};

/// A client, steered as a person would by the `Driver`'s commands.
class TestClient : public TestProgram, public Driver {
public:
    TestClient(GameTest& test, std::string clientName, const TemporaryFolder& folder);

    /// Its own player; empty outside the world. Use it inside `Run`.
    Ref<PlayerComponents> Player();
    Vec3 Position();
    /// With TAVRIN_SHOTS naming a folder, writes the screen there as `picture`.png; otherwise does nothing.
    void Picture(const std::string& picture);
    /// The captions of the buttons for what is near, top to bottom, as the player sees them.
    std::vector<std::string> Offered();

    const std::string name;
};

/// The real server, the real backend and any number of real clients in one process, on a virtual clock.
/// The server has started, and is the current application.
class GameTest : public testing::Test {
public:
    static constexpr float FrameLength = 1.0f / 30;

    /// `beforeStart` runs before the server's first frame.
    explicit GameTest(const std::function<void(GameTest&)>& beforeStart = {});
    void TearDown() override;

    /// A client at its main menu. One of the same name as an earlier one is on the same device, with its files.
    TestClient& StartClient(const std::string& name, const std::function<void(TestClient&)>& beforeStart = {});
    /// A client whose character of that name stands in the world and can move.
    TestClient& Join(const std::string& name);
    /// Ends a client without a goodbye.
    void Kill(TestClient& client);
    /// Closes a client as its window's button does, and waits for the server's save.
    void Leave(TestClient& client);
    /// Leaves, and joins again as a new start of the program.
    TestClient& Rejoin(TestClient& client);
    /// Until it is called again without one, no request whose address holds `part` reaches the backend.
    void CutBackend(std::string part = {});
    /// Closes a client while the backend is cut off, mends it `seconds` later, and waits for the server's save.
    void LeaveDuringOutage(TestClient& client, float seconds);
    /// Ends the server program where it stands, whether it has quit or not, and starts it again on the same backend,
    /// as its operator would. Every client goes with the old one.
    void RestartServer();

    /// The server's side of a client's player.
    Ref<PlayerComponents> OnServer(TestClient& client);
    void MakeAdmin(TestClient& client);
    /// Puts a client's player on the ground there, facing `yaw`, and waits for the server to hear of it. The server
    /// accepts the place as it does a teleport.
    void Place(TestClient& client, Vec3 position, float yaw = 0);

    void Step();
    void Wait(float seconds);
    /// Runs that client alone, at that many frames a second, as a slower or a faster machine would.
    void RunClientAt(TestClient& client, float framesPerSecond, float seconds);
    /// From now on every client runs at that many frames a second, as on a slower or a faster machine, while the
    /// server keeps its own rate.
    void RunClientsAt(float framesPerSecond);
    /// From now on the clients' frames follow these rates in turn, over and over, as on a machine whose frames are
    /// of uneven length.
    void RunClientsAt(std::vector<float> framesPerSecond);
    /// From now on the server runs at that many frames a second, as on a busier or an idler machine; the clients keep
    /// theirs.
    void RunServerAt(float framesPerSecond);
    /// False if the time ran out first. The condition runs on the server.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, float seconds = Driver::Patience);

    TestBackend backend;
    MemoryNetwork network;
    /// Those of every program that starts from now on.
    Settings settings = LocalSettings();
    /// Unless a test says otherwise, its players move only as the game lets them, and the server puts none back.
    bool movesRefused = false;

private:
    static Settings LocalSettings();
    /// How many of the clients' next frames make up that time.
    int FramesWithin(float seconds) const;

    std::map<std::string, TemporaryFolder> devices;
    /// The lengths of the clients' frames, taken in turn.
    std::vector<float> clientFrames{FrameLength};
    std::size_t nextFrame = 0;
    /// The time that the clients have run ahead of the server.
    float serverDue = 0;
    float serverFrame = FrameLength;

public:
    TestProgram server;

private:
    Application::Scope onServer{server.app};
    std::list<TestClient> clients;
};
