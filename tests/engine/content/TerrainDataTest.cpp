/*
 * Checks terrain data from both ends: the shipped island must agree with where its props were
 * placed, and small faulty files must be refused with a message that gives the line and the
 * reason. A last test reads a prop with two collider shapes on different layers. Everything goes
 * through Resources::Require, which throws DataError for the faulty files.
 */
#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::AllOf, testing::HasSubstr, testing::ThrowsMessage;

using TerrainFiles = EngineTest;

TEST_F(TerrainFiles, TheIslandLoadsTheRightWayRound) {
    // Props serve as an independent witness: if the height or layer map were flipped or turned,
    // heights under them would no longer match and the grass would stand on other layers.
    const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
    // The art puts every prop on the ground by its own arithmetic.
    const auto grass =
        std::ranges::max_element(island->props, {}, [](const auto& prop) { return prop.instances.size(); });
    int onGrass = 0;
    for (const auto& [position, yaw, scale] : grass->instances) {
        ASSERT_NEAR(position.y, island->HeightAt(position.x, position.z), 0.5f);
        onGrass += island->LayerAt(position.x, position.z)->name.starts_with("Grass");
    }
    // A tenth may stand elsewhere: of 1000 instances, more than 900 must be on a layer whose name
    // starts with Grass.
    EXPECT_GT(onGrass, grass->instances.size() * 0.9);
}

TEST_F(TerrainFiles, FaultsAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"size: [10, 0, 10]", "above 0"},
        {"heights: Missing", "no file \"Missing.png\""},
        {"heights: Junk", "cannot be decoded"},
        {"props: [{instances: Junk}]", "five floats"},
        {"props: [{instances: [[0, 0, 0, 0, 0]]}]", "scale above 0"},
        {"props: [{collider: {box: {}}}]", "a list of boxes, capsules and the hull"},
        {"props: [{collider: []}]", "a list of boxes, capsules and the hull"},
        {"props: [{collider: [{cone: {}}]}]", "one box, one capsule or the hull"},
        {"props: [{collider: [{hull: {size: [1, 1, 1]}}]}]", "wrapped round the prop's own mesh"},
        {"props: [{collider: [{hull: {}, box: {}}]}]", "one box, one capsule or the hull"},
        {"props: [{collider: [{box: {size: [1, 0, 1]}}]}]", "above 0"},
        {"props: [{collider: [{box: {}, tag: Wood}]}]", "one box, one capsule or the hull, and a layer or none"},
        {"props: [{collider: [{capsule: {}, layer: Moon}]}]", "no layer"},
        {"props: [{layer: Moon}]", "no layer"}};
    WriteContent("Junk.png", "junk");
    // Four bytes cannot hold an instance, which takes five floats.
    WriteContent("Junk.bin", "junk");
    // The row's place in the table names its file, Land0 to Land13. The loop variable has to be a
    // reference, since a copy's address would give no index.
    for (const auto& row : cases)
        WriteContent(fmt::format("Land{}.yaml", &row - cases), fmt::format("type: TerrainData\n{}", row.first));
    for (const auto& row : cases) {
        const auto load = [&] { Service<Resources>().Require<TerrainData>(fmt::format("Land{}", &row - cases)); };
        EXPECT_THAT(load, ThrowsMessage<DataError>(AllOf(HasSubstr(".yaml:2"), HasSubstr(row.second))));
    }
}

// A prop may stop one layer with the hull round its own mesh and another with rounder shapes, as leaves that the view
// keeps out of beside the leaves' faces that stop a walker.
TEST_F(TerrainFiles, APropsHullMayStandOnALayerOfItsOwnBesideItsShapes) {
    WriteContent("Shaped.yaml",
                 "type: TerrainData\n"
                 "props: [{layer: IgnoreRaycast, collider: [{capsule: {radius: 1, height: 2}},"
                 " {hull: {}, layer: PlayerBarrier}]}]");
    const auto land = Service<Resources>().Require<TerrainData>("Shaped");
    using Kind = TerrainData::PropShape::Kind;
    // The shapes keep the order of the file. The capsule names no layer and takes the prop's,
    // while the hull's own layer wins over it.
    const auto& shapes = land->props.at(0).collider;
    ASSERT_EQ(shapes.size(), 2U);
    EXPECT_EQ(shapes[0].kind, Kind::Capsule);
    EXPECT_EQ(shapes[0].layer, Layers::Index("IgnoreRaycast"));
    EXPECT_EQ(shapes[1].kind, Kind::Hull);
    EXPECT_EQ(shapes[1].layer, Layers::Index("PlayerBarrier"));
}
