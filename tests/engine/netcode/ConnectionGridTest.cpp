#include <gtest/gtest.h>

#include <random>

#include "engine/netcode/observation/ConnectionGrid.h"
#include "engine/netcode/protocol/ConnectionRecord.h"

namespace engine {
namespace {

/// A grid rebuilt over and over from its last state must find exactly what one built afresh finds, in the same
/// order: after small steps, after the whole crowd has jumped, with fewer in it, and with others in their places.
TEST(ConnectionGrid, RebuiltInPlaceFindsWhatAFreshOneFinds) {
    std::vector<Connection> connections;
    for (int id = 1; id <= 300; ++id)
        connections.emplace_back(std::make_shared<ConnectionRecord>(id));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-400, 400), step(-3, 3);
    std::vector<ConnectionGrid::Placing> placings;
    for (const Connection& connection : connections)
        placings.push_back({{across(random), 0, across(random)}, &connection});

    const auto found = [](const ConnectionGrid& grid, Vec3 point) {
        std::vector<const Connection*> near;
        grid.FindNear(point, 60, near);
        std::vector<int> ids;
        for (const Connection* connection : near)
            ids.push_back(connection->Id());
        return ids;
    };
    ConnectionGrid kept;
    const auto expectSame = [&](const std::string& after) {
        kept.Rebuild(placings);
        ConnectionGrid fresh;
        fresh.Rebuild(placings);
        for (int i = 0; i < 40; ++i) {
            const Vec3 point(across(random), 0, across(random));
            ASSERT_EQ(found(kept, point), found(fresh, point)) << after;
        }
    };

    expectSame("the first rebuild");
    for (int frame = 0; frame < 5; ++frame) {
        for (auto& placing : placings)
            placing.position += Vec3(step(random), 0, step(random));
        expectSame("small steps");
    }
    for (auto& placing : placings)
        placing.position = -placing.position;
    expectSame("the whole crowd jumped");
    placings.resize(200);
    expectSame("fewer in the crowd");
    std::ranges::reverse(placings);
    for (size_t i = 0; i < placings.size(); ++i)
        placings[i].connection = &connections[connections.size() - 1 - i];
    expectSame("others in the same places");
}

}  // namespace
}  // namespace engine
