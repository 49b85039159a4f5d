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

// A walker that only asks whether it is nearly there, or whether it may go at full speed, is told from the first
// corners of a long way; what it is told must be the start of the whole measure, so that it decides as before.
TEST_F(EngineTest, AFirstStretchOfTheWayAheadIsTheStartOfTheWholeMeasure) {
    const auto mesh = Service<Resources>().Require<NavMesh>("World/MMO_Tavrel/Navigation");
    const auto gate = mesh->Nearest({640, 29.5f, 717}, 1);
    ASSERT_TRUE(gate);

    const Vec3 goals[] = {{800, 42, 920}, {680, 27, 222}, {650, 30, 700}};
    const float limits[] = {0.2f, 1, 4, 30};
    int stretches = 0, wholes = 0;
    for (const Vec3& goal : goals) {
        Route route(mesh, *gate);
        route.Plan(goal);
        for (int step = 0; step < 1500; ++step) {
            const float beyond = limits[step % std::size(limits)];
            const Route::Outlook first = route.LookAhead(beyond);
            const Route::Outlook whole = route.LookAhead();
            ASSERT_TRUE(whole.whole);
            ASSERT_EQ(first.corner, whole.corner) << step;
            if (first.whole) {
                ++wholes;
                ASSERT_EQ(first.length, whole.length) << step;
            } else {
                ++stretches;
                ASSERT_GT(first.length, beyond) << step;
                ASSERT_LE(first.length, whole.length) << step;
            }
            if (whole.length < 0.1f)
                break;
            if (step % 15 == 0)
                route.Straighten();
            route.MoveStart(MoveTowards(route.Position(), whole.corner, 0.7f));
        }
        EXPECT_LT(Distance(route.Position(), goal), 2);
    }
    EXPECT_GT(stretches, 100);
    EXPECT_GT(wholes, 100);
}
