#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::AllOf, testing::HasSubstr, testing::ThrowsMessage;

using TerrainFiles = EngineTest;

TEST_F(TerrainFiles, TheIslandLoadsTheRightWayRound) {
    const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
    // The art puts every prop on the ground by its own arithmetic.
    const auto grass =
        std::ranges::max_element(island->props, {}, [](const auto& prop) { return prop.instances.size(); });
    int onGrass = 0;
    for (const auto& [position, yaw, scale] : grass->instances) {
        ASSERT_NEAR(position.y, island->HeightAt(position.x, position.z), 0.5f);
        onGrass += island->LayerAt(position.x, position.z)->name.starts_with("Grass");
    }
    EXPECT_GT(onGrass, grass->instances.size() * 0.9);
}

TEST_F(TerrainFiles, FaultsAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"size: [10, 0, 10]", "above 0"},
        {"heights: Missing", "no file \"Missing.png\""},
        {"heights: Junk", "cannot be decoded"},
        {"props: [{instances: Junk}]", "five floats"},
        {"props: [{instances: [[0, 0, 0, 0, 0]]}]", "scale above 0"},
        {"props: [{collider: {box: {}}}]", "a list of boxes and capsules"},
        {"props: [{collider: []}]", "a list of boxes and capsules"},
        {"props: [{collider: [{cone: {}}]}]", "one box or one capsule"},
        {"props: [{collider: [{box: {size: [1, 0, 1]}}]}]", "above 0"},
        {"props: [{collider: [{box: {}, tag: Wood}]}]", "one box or one capsule, and a layer or none"},
        {"props: [{collider: [{capsule: {}, layer: Moon}]}]", "no layer"},
        {"props: [{layer: Moon}]", "no layer"}};
    WriteContent("Junk.png", "junk");
    WriteContent("Junk.bin", "junk");
    for (const auto& row : cases)
        WriteContent(fmt::format("Land{}.yaml", &row - cases), fmt::format("type: TerrainData\n{}", row.first));
    for (const auto& row : cases) {
        const auto load = [&] { Service<Resources>().Require<TerrainData>(fmt::format("Land{}", &row - cases)); };
        EXPECT_THAT(load, ThrowsMessage<DataError>(AllOf(HasSubstr(".yaml:2"), HasSubstr(row.second))));
    }
}
