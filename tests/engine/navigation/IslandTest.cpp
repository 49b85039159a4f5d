#include "engine/content/Resources.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Route.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

/// Where a walker ends up who heads for the goal, planning anew at every step.
Vec3 Walk(Route route, Vec3 goal) {
    for (int step = 0; step < 600 && Distance(route.Position(), goal) > 0.5f; ++step) {
        route.Plan(goal);
        route.MoveStart(MoveTowards(route.Position(), route.LookAhead().corner, 5));
    }
    return route.Position();
}

}  // namespace

TEST_F(EngineTest, EveryBossOfTheIslandCanBeReachedOnFootFromTheTown) {
    const auto mesh = Service<Resources>().Require<NavMesh>("World/MMO_Tavrel/Navigation");
    const auto gate = mesh->Nearest({640, 29.5f, 717}, 1);
    ASSERT_TRUE(gate);

    const std::pair<const char*, Vec3> goals[] = {
        {"orcs", {800, 42, 920}},     {"crab", {852, 23.5f, 420}},
        {"spider", {680, 27, 222}},   {"forest witch", {300, 24.5f, 326}},
        {"werewolf", {208, 40, 650}}, {"witch queen", {270, 56, 928}},
    };
    for (const auto& [name, goal] : goals)
        EXPECT_LT(Distance(Walk(Route(mesh, *gate), goal), goal), 1) << name;
}
