/*
 * Runs the game's server under measurement and publishes its figures on the shared Scoreboard.
 * Systems registered around the game's own mark the time as a frame passes through its phases, and
 * the last of them writes the finished frame into the board's ring. Beside them run two
 * coroutines: one fills and wakes the world and then refreshes the head counts, the other answers
 * requests for ledgers. The order of registration matters, since the timer's marks have to enclose
 * the game's systems.
 */
#include "bench/world/WatchedServer.h"

#include <sys/resource.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "bench/world/Ledger.h"
#include "bench/world/Process.h"
#include "bench/world/StageClock.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Random.h"
#include "engine/navigation/Navigation.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/transport/UdpTransport.h"
#include "engine/physics/Collider.h"
#include "game/core/Program.h"
#include "game/core/SceneNames.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/behaviour/MonsterZoneManager.h"
#include "game/creatures/monsters/Monster_Base.h"

namespace bench {
namespace {

// The trigger is found from the zone's first monster, two parents up, so the list must not be
// empty.
Zone ExtentOf(const MonsterZoneData& zone) {
    const Ref<Object> trigger = zone.monsterList.front()->GetObject().Parent()->Parent()->Find("Trigger");
    return {trigger->Position(), trigger->GetComponent<SphereCollider>()->Bounds().extents.x};
}

// Monsters already there count towards the total, bosses included, but only the others are copied,
// in turn. With 120 in the world and a total of 500, 380 copies are made; from 100 originals, the
// first 80 are copied four times and the rest three times.
void AddCopies(MonsterZoneManager& manager, int total) {
    // Gathered before anything is added, so that no copy is itself copied.
    std::vector<std::pair<MonsterZoneData*, Ref<MonsterComponents>>> originals;
    for (MonsterZoneData& zone : manager.ZoneDatas) {
        total -= static_cast<int>(zone.monsterList.size());
        for (const Ref<MonsterComponents>& monster : zone.monsterList)
            if (!monster->MonsterBase()->IsBoss() && !monster->MonsterBase()->IsMiniBoss())
                originals.emplace_back(&zone, monster);
    }
    for (int made = 0; made < total; ++made) {
        const auto& [zone, original] = originals.at(made % originals.size());
        const Zone extent = ExtentOf(*zone);
        // The circle's y becomes z: at radius 14, a point of (0.5, -0.5) moves the place by 7
        // along x and -7 along z.
        const Vec2 offset = Random().InsideUnitCircle() * extent.radius;
        const auto place = Service<Navigation>().NearestWalkable(extent.centre + Vec3(offset.x, 0, offset.y));
        if (!place)
            throw std::runtime_error("a zone of the world has no walkable ground near its centre");
        // Appending keeps an original at the front, where ExtentOf looks. The copy starts
        // inactive, so CountAwake leaves it out until it is activated.
        zone->monsterList.push_back(
            Instantiate<MonsterComponents>(original->GetObject(), {.position = place, .activate = false}));
    }
    manager.SetMonsterID();
}

int CountAwake(const MonsterZoneManager& manager) {
    int awake = 0;
    for (const MonsterZoneData& zone : manager.ZoneDatas)
        for (const Ref<MonsterComponents>& monster : zone.monsterList)
            awake += monster && monster->GetObject().IsActive() && !monster->MonsterBase()->IsDead;
    return awake;
}

Task<void> KeepWorld(Scoreboard& board, int monsters) {
    co_await Until([] { return ServerSystemManager::Instance() && !MasterData().questMasterData.empty(); });
    if (board.serverFrameRate > 0)
        App().targetFrameRate = board.serverFrameRate;
    // The manager is used right after this without waiting, so the scene must be loaded when the
    // call returns.
    TavrinsSystem::Instance()->Scene->LoadServerConnectionScene(SceneNames::World);
    const Ref<MonsterZoneManager> manager = MonsterZoneManager::Instance();
    AddCopies(*manager, monsters);
    // A server that starts again finds the zones of the one before.
    board.zoneCount = 0;
    for (const MonsterZoneData& zone : manager->ZoneDatas) {
        // The entry is written before the count rises, so a reader who goes by zoneCount finds it
        // filled. The first zone lies at index 0 but is woken as number 1; a zone beyond the
        // board's 64 throws.
        board.zones.at(board.zoneCount) = ExtentOf(zone);
        manager->SetZoneStatus(true, ++board.zoneCount);
    }
    co_await Delay(0.5f);
    LogInfo("{}", WorldAwakeLine);

    for (;;) {
        board.playersInWorld = static_cast<int>(Server().PlayersDictionary.size());
        board.monstersAwake = CountAwake(*manager);
        co_await Delay(0.5f);
    }
}

Task<void> KeepLedgers(Scoreboard& board) {
    for (;;) {
        co_await NextFrame();
        // One ledger answers all requests up to the number read here: with 5 asked and 3 written,
        // one is written and the count jumps to 5. A request that arrives during the writing stays
        // open for the next frame.
        if (const int asked = board.ledgersAsked; asked > board.ledgersWritten) {
            WriteLedger(ServerLedger(), LedgerFile);
            board.ledgersWritten = asked;
        }
    }
}

/// Its first systems must come before all others in each phase, and its last after them. The routines' own system
/// comes first in its phase, so their time counts in the phase before.
class FrameTimer {
public:
    explicit FrameTimer(Scoreboard& board) : board(board) {}

    void Begin() {
        began = std::chrono::steady_clock::now();
        beganCpu = ThreadCpuMilliseconds();
        stages.Start(beganCpu);
        current = Phase::Input;
        physicsSteps = 0;
        received = false;
        systems.Start(beganCpu);
        usageAtStart = ThreadUsage();
    }

    /// After each system: gives the time since the last one ended to this one, if it is among those timed.
    void SystemEnded(const char* name) { systems.Ended(name, ThreadCpuMilliseconds()); }

    // Closes the stage that was running and opens the next. PhysicsUpdate may be entered several
    // times in a frame; each entry counts a step, and its time adds to the same slot.
    void Enter(Phase next) {
        const double now = ThreadCpuMilliseconds();
        stages.Mark(static_cast<std::size_t>(current), now);
        current = next;
        physicsSteps += next == Phase::PhysicsUpdate;
        // The first stage after receiving.
        if ((next == Phase::PhysicsUpdate || next == Phase::Update) && !std::exchange(received, true))
            receiveMilliseconds = static_cast<float>(now - beganCpu);
    }

    void End() {
        const std::chrono::duration<float, std::milli> wall = std::chrono::steady_clock::now() - began;
        // From end to end, since sleeping takes no processor time.
        const double cpu = ThreadCpuMilliseconds();
        stages.Mark(static_cast<std::size_t>(current), cpu);
        // lastCpu starts at 0, so the first frame is given the thread's whole reading so far.
        const float frameCpu = static_cast<float>(cpu - std::exchange(lastCpu, cpu));
        std::array<float, framePhases> phases{};
        std::ranges::copy(stages.Times(), phases.begin());
        // What no mark accounts for goes to the extra last slot: a frame of 9 ms whose stages sum
        // to 7.5 leaves 1.5.
        phases.back() = frameCpu - std::accumulate(phases.begin(), phases.end() - 1, 0.0f);
        const HandOvers handOvers = transport ? HandOversOf(*transport) : HandOvers{};
        const double network = transport ? ThreadSecondsOf(*transport) * 1000 : 0;
        const rusage usage = ThreadUsage();
        const auto counted = [](long now, long before) {
            return static_cast<std::uint16_t>(std::clamp<long>(now - before, 0, UINT16_MAX));
        };
        // Turns a running total into this frame's share, capped to fit the field: 1200 after 1150
        // gives 50.
        const auto since = [](uint64_t now, uint64_t& last) {
            return static_cast<std::uint16_t>(std::min<uint64_t>(now - std::exchange(last, now), UINT16_MAX));
        };
        // Slots are reused once the ring is full: frame 131072 overwrites slot 0. The count rises
        // only after the frame is written.
        board.frames[board.frameCount % board.frames.size()] = {
            .cpuMilliseconds = frameCpu,
            .wallMilliseconds = wall.count(),
            .receiveMilliseconds = std::exchange(receiveMilliseconds, 0.0f),
            .eventsTaken = since(handOvers.eventsTaken, last.eventsTaken),
            .handOversTaken = since(handOvers.handOversTaken, last.handOversTaken),
            .deltaMilliseconds = Time().delta * 1000,
            .physicsSteps = physicsSteps,
            .networkMilliseconds = static_cast<float>(network - std::exchange(lastNetwork, network)),
            .phaseMilliseconds = phases,
            .systemMilliseconds = systems.Times(),
            .memoryFaults = counted(usage.ru_minflt + usage.ru_majflt, usageAtStart.ru_minflt + usageAtStart.ru_majflt),
            .forcedSwitches = counted(usage.ru_nivcsw, usageAtStart.ru_nivcsw)};
        for (std::size_t size = 0; size < handOvers.bySize.size(); ++size)
            board.handOverSizes[size] = static_cast<std::int64_t>(handOvers.bySize[size]);
        ++board.frameCount;
    }

    /// The server's, while it listens: a new one starts counting afresh.
    void Watch(const Transport* listening) {
        transport = listening;
        // Totals left from an earlier transport could exceed the new ones, and the unsigned
        // difference in End would wrap and be stored as 65535.
        last = {};
        lastNetwork = 0;
    }

private:
    // Covers the calling thread alone, so it has to be called on the thread being measured.
    static rusage ThreadUsage() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage;
    }

    Scoreboard& board;
    const Transport* transport = nullptr;
    HandOvers last;
    std::chrono::steady_clock::time_point began;
    double beganCpu = 0;
    double lastCpu = 0;
    double lastNetwork = 0;
    StageClock<framePhases> stages;
    // The stage that the next mark gives its time to.
    Phase current = Phase::Input;
    float receiveMilliseconds = 0;
    SystemClock<timedSystems.size()> systems{timedSystems};
    rusage usageAtStart{};
    std::uint16_t physicsSteps = 0;
    bool received = false;
};

}  // namespace

void RunWatchedServer(Scoreboard& board, int monsters) {
    // Declared before the application, so that it outlives the systems that refer to it.
    FrameTimer timer(board);
    Application app(ProgramOptions(Side::Server, Devices::None));
    const Application::Scope scope(app);
    app.AddSystem(Phase::Input, [&] { timer.Begin(); });
    // Input is left out, since Begin already opens it. The phase is captured by value because the
    // loop changes it.
    for (int phase = static_cast<int>(Phase::Receive); phase < static_cast<int>(Phase::Count); ++phase)
        app.AddSystem(static_cast<Phase>(phase), [&timer, phase] { timer.Enter(static_cast<Phase>(phase)); });
    app.Get<NetworkManager>().makeTransport = [&timer] {
        std::unique_ptr<Transport> transport = MakeUdpTransport();
        timer.Watch(transport.get());
        return transport;
    };
    // Looked at once, before the game starts; without the probe, the times by system stay zero.
    if (board.timeSystems)
        app.systemProbe = [&timer](const char* name) { timer.SystemEnded(name); };
    StartGame();
    app.AddSystem(Phase::Cleanup, [&] { timer.End(); });
    KeepWorld(board, monsters).Forget();
    KeepLedgers(board).Forget();
    RunMainLoop(app);
}

}  // namespace bench
