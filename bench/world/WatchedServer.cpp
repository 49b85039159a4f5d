#include "bench/world/WatchedServer.h"

#include <stdexcept>

#include "bench/world/Ledger.h"
#include "bench/world/Process.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Random.h"
#include "engine/navigation/Navigation.h"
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

Zone ExtentOf(const MonsterZoneData& zone) {
    const Ref<Object> trigger = zone.monsterList.front()->GetObject().Parent()->Parent()->Find("Trigger");
    return {trigger->Position(), trigger->GetComponent<SphereCollider>()->Bounds().extents.x};
}

void AddCopies(MonsterZoneManager& manager, int total) {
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
        const Vec2 offset = Random().InsideUnitCircle() * extent.radius;
        const auto place = Service<Navigation>().NearestWalkable(extent.centre + Vec3(offset.x, 0, offset.y));
        if (!place)
            throw std::runtime_error("a zone of the world has no walkable ground near its centre");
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
    TavrinsSystem::Instance()->Scene->LoadServerConnectionScene(SceneNames::World);
    const Ref<MonsterZoneManager> manager = MonsterZoneManager::Instance();
    AddCopies(*manager, monsters);
    // A server that starts again finds the zones of the one before.
    board.zoneCount = 0;
    for (const MonsterZoneData& zone : manager->ZoneDatas) {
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
        if (const int asked = board.ledgersAsked; asked > board.ledgersWritten) {
            WriteLedger(ServerLedger(), LedgerFile);
            board.ledgersWritten = asked;
        }
    }
}

/// Its first system must come before all others, and its last after them.
class FrameTimer {
public:
    explicit FrameTimer(Scoreboard& board) : board(board) {}

    void Begin() { began = std::chrono::steady_clock::now(); }

    void End() {
        const std::chrono::duration<float, std::milli> wall = std::chrono::steady_clock::now() - began;
        // From end to end, since sleeping takes no processor time.
        const double cpu = ThreadCpuMilliseconds();
        board.frames[board.frameCount % board.frames.size()] = {static_cast<float>(cpu - std::exchange(lastCpu, cpu)),
                                                                wall.count()};
        ++board.frameCount;
    }

private:
    Scoreboard& board;
    std::chrono::steady_clock::time_point began;
    double lastCpu = 0;
};

}  // namespace

void RunWatchedServer(Scoreboard& board, int monsters) {
    FrameTimer timer(board);
    Application app(ProgramOptions(Side::Server, Devices::None));
    const Application::Scope scope(app);
    app.AddSystem(Phase::Input, [&] { timer.Begin(); });
    StartGame();
    app.AddSystem(Phase::Cleanup, [&] { timer.End(); });
    KeepWorld(board, monsters).Forget();
    KeepLedgers(board).Forget();
    RunMainLoop(app);
}

}  // namespace bench
