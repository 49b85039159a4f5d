/*
 * Runs a real server and its clients in one process on a virtual clock. Step moves it all: it
 * advances the memory network by one client frame, runs the server frames that have come due, then
 * gives each client its frame. The waits are built on Step, and a client's driver steps the same
 * way, so the server and the other clients go on while one of them waits. Each program takes its
 * settings when it is built, and each device name keeps one folder, where a restarted program
 * finds its files again.
 */
#include "tests/game/support/GameTest.h"

#include <memory>

#include "engine/base/Files.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/NetworkTransform.h"
#include "engine/render/Screen.h"
#include "game/account/AccountScriptable.h"
#include "game/account/server/AccountData.h"
#include "game/core/Program.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/server/MovementBound.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/support/Enter.h"

namespace {

/// Long enough for the start-up chain and the server's master data.
constexpr float StartUpSeconds = 0.5f;

/// A build without the generated art and navigation meshes starts, but the first model or clip that the game needs
/// would be missing under it. This stops the test at once, naming the first piece that its start-up did not find.
void RefuseMissingContent(TestProgram& program) {
    const std::optional<std::string> missing = program.log.First("there is no engine::");
    if (!missing)
        return;
    // Counting asks after these entries, so that the exception below is the one report of them.
    program.log.Count("there is no engine::");
    throw std::runtime_error(
        fmt::format("The content is incomplete; build the art and navigation targets. {}", *missing));
}

const char* ShotFolder() {
    return std::getenv("TAVRIN_SHOTS");
}

ApplicationOptions GameOptions(Settings settings, const TemporaryFolder& folder, TestLog& log, Side side) {
    ApplicationOptions options = TestOptions(folder, log, side);
    // The test's settings replace those of TestOptions except for the data folder, which stays the
    // one chosen for this program.
    settings.data_folder = options.settings->data_folder;
    if (side == Side::Server)
        settings.backend.key = TestBackend::Key;
    else if (ShotFolder())
        options.devices = Devices::Offscreen;
    options.settings = std::make_shared<Settings>(std::move(settings));
    options.contentRoots = PackagedContentRoots();
    options.contentRoots.insert(options.contentRoots.begin(), folder.Path() / "content");
    return options;
}

}  // namespace

// The order of the members matters here: the options need the log, and the backend needs an
// application to serve. The transport and the window size are set before StartGame, so that the
// game starts with them.
TestProgram::TestProgram(GameTest& test, std::string name, Side side, const TemporaryFolder& folder)
    : log(std::move(name)), app(GameOptions(test.settings, folder, log, side)), web(test.backend.Serve(app)) {
    Run([&] {
        Service<NetworkManager>().makeTransport = [&network = test.network] { return network.MakeTransport(); };
        Service<Screen>().SetSize(test.settings.window_size[0], test.settings.window_size[1]);
        StartGame();
    });
}

// The driver steps the whole test rather than this client alone, or the server could not answer
// while it waits. The base takes a copy of the name, which is moved only into the last member.
TestClient::TestClient(GameTest& test, std::string clientName, const TemporaryFolder& folder)
    : TestProgram(test, clientName, Side::Client, folder),
      Driver(app, [&test] { test.Step(); }),
      name(std::move(clientName)) {}

Ref<PlayerComponents> TestClient::Player() {
    return Run(LocalPlayer);
}

Vec3 TestClient::Position() {
    return Player()->Position();
}

void TestClient::Picture(const std::string& picture) {
    if (ShotFolder())
        Shot(fmt::format("{}/{}.png", ShotFolder(), picture));
}

std::vector<std::string> TestClient::Offered() {
    return Run([] {
        std::vector<std::string> captions;
        for (const Ref<Object>& child : HudView().interactedContents->Children())
            if (const auto offer = child->GetComponent<UIInteractButton>(); offer && child->IsActive())
                captions.emplace_back(offer->description->text);
        return captions;
    });
}

Settings GameTest::LocalSettings() {
    Settings local;
    local.server_list = {{{"Local", "127.0.0.1", 9998}}};
    local.backend.development = {"http://127.0.0.1:8443", "http://127.0.0.1:8443"};
    local.login_record = {std::string(32, 'k'), std::string(16, 'v')};
    return local;
}

GameTest::GameTest(const std::function<void(GameTest&)>& beforeStart)
    : server(*this, "server", Side::Server, devices["server"]) {
    // StartGame has already run in the server's constructor, but no frame has.
    if (beforeStart)
        beforeStart(*this);
    Wait(StartUpSeconds);
    RefuseMissingContent(server);
}

void GameTest::TearDown() {
    if (!movesRefused)
        EXPECT_FALSE(server.log.Has("[Movement] Refused")) << "a player was put back";
}

TestClient& GameTest::StartClient(const std::string& name, const std::function<void(TestClient&)>& beforeStart) {
    // A list leaves its other elements in place as clients come and go, so a test may hold its
    // reference until that client is killed.
    TestClient& client = clients.emplace_back(*this, name, devices[name]);
    if (beforeStart)
        beforeStart(client);
    Wait(StartUpSeconds);
    RefuseMissingContent(client);
    return client;
}

TestClient& GameTest::Join(const std::string& name) {
    TestClient& client = StartClient(name);
    // Enter reads the client's managers directly, so the client has to be current all the way
    // through.
    client.Run([&] { Enter(client, name); });
    return client;
}

void GameTest::Kill(TestClient& client) {
    // Matched by address, not by name. The caller's reference is dead afterwards.
    clients.remove_if([&](const TestClient& other) { return &other == &client; });
}

void GameTest::Leave(TestClient& client) {
    client.app.RequestQuit();
    // The quit needs some frames to be handled before the client is destroyed.
    Wait(0.5f);
    Kill(client);
    EXPECT_TRUE(WaitUntil([] { return TavrinsSystem::Instance()->Network->IsDisconnectQueueEmpty(); }));
}

TestClient& GameTest::Rejoin(TestClient& client) {
    // Copied first, as Leave destroys the client that holds the name.
    const std::string name = client.name;
    Leave(client);
    return Join(name);
}

void GameTest::CutBackend(std::string part) {
    if (part.empty())
        server.web.fate = nullptr;
    else
        server.web.fate = [part = std::move(part)](const HttpRequest& request) {
            return request.url.find(part) != std::string::npos ? HttpFate::Unreachable() : HttpFate{};
        };
}

// The caller has to cut the backend beforehand; this only mends it, once the client is gone.
void GameTest::LeaveDuringOutage(TestClient& client, float seconds) {
    client.app.RequestQuit();
    Wait(seconds);
    Kill(client);
    CutBackend();
    EXPECT_TRUE(WaitUntil([] { return TavrinsSystem::Instance()->Network->IsDisconnectQueueEmpty(); }));
}

void GameTest::RestartServer() {
    // The clients go first, so that none outlives the server it is connected to.
    clients.clear();
    std::destroy_at(&server);
    // The server is held in place; one that failed to start would leave nothing to end, so that ends the run.
    [&]() noexcept { std::construct_at(&server, *this, "server", Side::Server, devices["server"]); }();
    Wait(StartUpSeconds);
    RefuseMissingContent(server);
}

namespace {

// The id comes from the client's own application, but Service means the current program, so the
// callers run this on the server.
Connection ConnectionOf(TestClient& client) {
    return Service<NetworkServer>().FindConnection(client.app.Get<NetworkClient>().LocalConnection().Id());
}

}  // namespace

Ref<PlayerComponents> GameTest::OnServer(TestClient& client) {
    return server.Run([&] { return Server().FindPlayer(ConnectionOf(client)); });
}

void GameTest::MakeAdmin(TestClient& client) {
    server.Run([&] { AccountData::Get(ConnectionOf(client))->role = RoleType::Admin; });
}

void GameTest::Place(TestClient& client, Vec3 position, float yaw) {
    // The server takes it as a move of its own, and the owner hears of it without the rest of a teleport.
    if (const Ref<PlayerComponents> player = OnServer(client))
        server.Run([&] { player->MovementBound->Accept(position); });
    // The server has accepted the place by now. The other way round, it could hear of a jump that
    // it had not been told about.
    client.Run([&] {
        const Ref<PlayerComponents> player = LocalPlayer();
        player->GetObject().SetPose(position, FromEuler(0, yaw, 0));
        const Ref<NetworkTransform> transform = player->GetComponent<NetworkTransform>();
        transform->Teleport();
        transform->HeardMove();
    });
    Wait(1.2f);
}

// With the server at 30 frames a second and the clients at 15, each step owes 1/15 of a second and
// runs two server frames. With the clients at 60, the first step owes just half a server frame,
// which is not enough, so the server runs on every second step.
void GameTest::Step() {
    const float clientFrame = clientFrames[nextFrame++ % clientFrames.size()];
    network.Advance(clientFrame);
    // The server keeps its own rate, whatever the clients' machines manage.
    for (serverDue += clientFrame; serverDue > serverFrame / 2; serverDue -= serverFrame)
        server.app.RunFrame(serverFrame);
    for (TestClient& client : clients)
        client.app.RunFrame(clientFrame);
}

// Frames of uneven length are counted ahead from nextFrame without using them up, and a rest of no
// more than half the next frame is dropped. With 0.1 and 0.3 seconds in turn, 0.5 seconds take
// three frames.
int GameTest::FramesWithin(float seconds) const {
    if (clientFrames.size() == 1)
        return RoundToInt(seconds / clientFrames.front());
    int frames = 0;
    for (double left = seconds; left > clientFrames[(nextFrame + frames) % clientFrames.size()] / 2; ++frames)
        left -= clientFrames[(nextFrame + frames) % clientFrames.size()];
    return frames;
}

void GameTest::Wait(float seconds) {
    for (int frame = FramesWithin(seconds); frame > 0; --frame)
        Step();
}

// Neither the server nor the other clients run meanwhile, and serverDue is left alone, so the
// server does not make up for this time later.
void GameTest::RunClientAt(TestClient& client, float framesPerSecond, float seconds) {
    const float frame = 1 / framesPerSecond;
    for (int frames = RoundToInt(seconds * framesPerSecond); frames > 0; --frames) {
        network.Advance(frame);
        client.app.RunFrame(frame);
    }
}

void GameTest::RunClientsAt(float framesPerSecond) {
    RunClientsAt(std::vector{framesPerSecond});
}

// Needs at least one rate, each above zero: Step takes the remainder by the size of the list.
void GameTest::RunClientsAt(std::vector<float> framesPerSecond) {
    clientFrames.clear();
    for (const float rate : framesPerSecond)
        clientFrames.push_back(1 / rate);
    nextFrame = 0;
}

void GameTest::RunServerAt(float framesPerSecond) {
    serverFrame = 1 / framesPerSecond;
}

// Asked before each step, so a condition already met costs no time, and once more at the end, as
// the last step may have met it.
bool GameTest::WaitUntil(const std::function<bool()>& condition, float seconds) {
    for (int frame = FramesWithin(seconds); frame > 0 && !server.Run(condition); --frame)
        Step();
    return server.Run(condition);
}
