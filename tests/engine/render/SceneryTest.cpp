#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <ranges>

#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/render/Graphics.h"
#include "engine/render/GroundPatches.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropField.h"
#include "engine/render/Terrain.h"
#include "tests/engine/render/RenderTest.h"
#include "tests/support/TestModel.h"

using namespace engine;

using SceneryTest = EngineTest;

TEST_F(SceneryTest, PatchesCoverTheGroundOnceAndCoarsenWithDistance) {
    constexpr int columns = 301;
    constexpr int rows = 140;
    RenderQueue queue;
    GroundPatches(std::make_shared<HeightField>(
                      HeightField{.columns = columns, .rows = rows, .heights = std::vector<float>(columns * rows)}))
        .Submit(queue);

    std::vector<int> steps((columns - 1) * (rows - 1));
    for (const RenderQueue::Patch& patch : queue.grounds.at(0).patches) {
        const int side = static_cast<int>(patch.step) * HeightField::patchCells;
        const glm::ivec2 first(patch.column, patch.row);
        for (int row = first.y; row < std::min(first.y + side, rows - 1); ++row)
            for (int column = first.x; column < std::min(first.x + side, columns - 1); ++column)
                ASSERT_EQ(std::exchange(steps[row * (columns - 1) + column], static_cast<int>(patch.step)), 0);
    }
    EXPECT_THAT(steps, testing::Not(testing::Contains(0)));
    EXPECT_EQ(steps.front(), 1);
    EXPECT_GT(steps.back(), 4);
}

TEST_F(SceneryTest, PropsAreCulledAndSwappedByDistance) {
    const auto tree = std::make_shared<Mesh>(Mesh{.vertices = {{.position = {3, 0, 0}}}});
    const auto farTree = std::make_shared<Mesh>();
    PropField field({tree, farTree, 50, 200});
    // In view, leaning into view, far, too far, and aside.
    for (const Vec3& at : {Vec3(0, 0, 10), Vec3(12, 0, 20), Vec3(0, 0, 100), Vec3(0, 0, 210), Vec3(30, 0, 10)})
        field.Add(at, 0, 1);

    RenderQueue queue{.frustum = Frustum(Mat4(glm::mat3(0.1f, 0, 0, 0, 0.1f, 0, 0, 0, 0.001f)))};
    field.Submit(queue);
    ASSERT_EQ(queue.instanced.size(), 2);
    EXPECT_EQ(queue.instanced[0].mesh, tree);
    EXPECT_EQ(queue.instanced[0].instances.size(), 2);
    EXPECT_EQ(queue.instanced[1].mesh, farTree);
    EXPECT_EQ(queue.instanced[1].instances.size(), 1);
}

TEST_F(SceneryTest, PropsForTwoViewsFromOneEyeAreWhatEachViewWouldHaveAlone) {
    const auto tree = std::make_shared<Mesh>(Mesh{.vertices = {{.position = {3, 0, 0}}}});
    PropField field({tree, std::make_shared<Mesh>(), 50, 200});
    for (int x = -40; x <= 40; x += 8)
        for (int z = -30; z <= 230; z += 13)
            field.Add(Vec3(x, 0, z), float(x + z), 1 + float(z % 3) / 4);
    const auto views = [] {
        const Vec3 eye{0, 2, 0};
        return std::pair{RenderQueue{.frustum = Frustum(glm::perspectiveLH_NO(1.0f, 1.5f, 0.3f, 500.0f) *
                                                        glm::lookAtLH(eye, eye + Vec3(0, 0, 1), Vec3(0, 1, 0))),
                                     .eye = eye},
                         RenderQueue{.pass = RenderQueue::Pass::NearShadow,
                                     .frustum = Frustum(glm::orthoLH_NO(-25.0f, 25.0f, -25.0f, 25.0f, -300.0f, 300.0f) *
                                                        glm::lookAtLH(eye, eye - Vec3(0, 1, 0), Vec3(0, 0, 1))),
                                     .eye = eye}};
    };
    const auto shown = [](const RenderQueue& queue) {
        std::vector<std::tuple<const Mesh*, float, float, float, float>> all;
        for (const RenderQueue::InstancedDraw& draw : queue.instanced)
            for (const RenderQueue::Instance& one : draw.instances)
                all.emplace_back(draw.mesh.get(), one.position.x, one.position.z, one.scale, one.cosYaw);
        return all;
    };

    auto [picture, shadows] = views();
    field.Submit(picture);
    field.Submit(shadows);
    auto [picturePart, shadowPart] = views();
    const std::array both{&shadowPart, &picturePart};
    field.SubmitToEach(both);

    EXPECT_EQ(shown(picturePart), shown(picture));
    EXPECT_EQ(shown(shadowPart), shown(shadows));
    EXPECT_EQ(picture.instanced.size(), 2);
    EXPECT_NE(shown(picture).size(), shown(shadows).size());
}

TEST_F(SceneryTest, TheGroundAndItsPropsGiveEachViewWhatItsOwnEyeAndVolumeTakeIn) {
    const auto land = std::make_shared<TerrainData>();
    land->origin = {-50, 0, -50};
    land->size = {100, 1, 100};
    TerrainData::Prop& trees = land->props.emplace_back();
    trees.mesh = LazyMesh(std::make_shared<Mesh>(Mesh{.vertices = {{.position = {3, 0, 0}}}}));
    trees.drawDistance = 45;
    // Out to the draw distance, where a copy shrinks with the eye's every step.
    for (int x = -45; x <= 45; x += 6)
        for (int z = -45; z <= 45; z += 7)
            trees.instances.push_back({.position = Vec3(x, 0, z), .yaw = float(x * z)});
    const auto terrainOf = [&] {
        const auto terrain = Build("{}")->AddComponent<Terrain>();
        terrain->terrain = land;
        return terrain;
    };
    struct View {
        RenderQueue::Pass pass;
        Vec3 eye;
        float side;
    };
    // Looking down from over the middle, as the sun's maps do wherever the eye stands within them.
    const auto drawn = [](Terrain& terrain, std::vector<View> views) {
        std::vector<RenderQueue> queues;
        for (const View& view : views)
            queues.push_back(
                {.pass = view.pass,
                 .frustum = Frustum(glm::orthoLH_NO(-view.side, view.side, -view.side, view.side, -300.0f, 300.0f) *
                                    glm::lookAtLH(Vec3(0), Vec3(0, -1, 0), Vec3(0, 0, 1))),
                 .eye = view.eye});
        std::vector<RenderQueue*> filled;
        for (RenderQueue& queue : queues)
            filled.push_back(&queue);
        terrain.SubmitToEach(filled);
        std::vector<std::tuple<int, float, float, float, float>> all;
        for (std::size_t view = 0; view < queues.size(); ++view) {
            for (const RenderQueue::InstancedDraw& draw : queues[view].instanced)
                for (const RenderQueue::Instance& one : draw.instances)
                    all.emplace_back(view, one.position.x, one.position.z, one.scale, one.cosYaw);
            for (const RenderQueue::GroundDraw& draw : queues[view].grounds)
                for (const RenderQueue::Patch& patch : draw.patches)
                    all.emplace_back(view, patch.column, patch.row, patch.step, patch.skirtDepth);
        }
        return all;
    };

    using enum RenderQueue::Pass;
    const Vec3 eye{0, 2, 0}, on = eye + Vec3(0, 0, 0.01f);
    const auto kept = terrainOf();
    const auto first = drawn(*kept, {{FarShadow, eye, 60}});
    EXPECT_NE(drawn(*terrainOf(), {{FarShadow, on, 60}}), first);
    // As frames come: the same views again, another pass, the eye moved, another volume, the picture with its shadows.
    for (const auto& [change, views] : std::vector<std::pair<const char*, std::vector<View>>>{
             {"the same again", {{FarShadow, eye, 60}}},
             {"a picture from there", {{Color, eye, 60}}},
             {"the eye a centimetre on", {{FarShadow, on, 60}}},
             {"a narrower volume", {{FarShadow, eye, 20}}},
             {"two views", {{NearShadow, eye, 20}, {Color, eye, 60}}},
             {"the two again", {{NearShadow, eye, 20}, {Color, eye, 60}}},
             {"one of the two moved on", {{NearShadow, eye, 20}, {Color, on, 60}}},
             {"the first look once more", {{FarShadow, eye, 60}}}}) {
        SCOPED_TRACE(change);
        EXPECT_EQ(drawn(*kept, views), drawn(*terrainOf(), views));
    }
}

// A banner's cloth 4 m tall, 1.5 m wide and hung before its pole, turned a quarter round, beside a view that passes
// it: a copy that the eye comes within the distance of is left out of the picture and of its sharp shadows, though
// not of the wide ones, which lie beyond them; one a little further off is drawn.
TEST_F(SceneryTest, APropBesideTheEyeIsLeftOutOfThePictureWithItsShadow) {
    const auto banner =
        std::make_shared<Mesh>(Mesh{.vertices = {{.position = {-0.75f, 0, 0}}, {.position = {0.75f, 4, 0.3f}}},
                                    .boundsMin = {-0.75f, 0, 0},
                                    .boundsMax = {0.75f, 4, 0.3f}});
    const auto count = [&](float hiddenWithin, Vec3 eye, RenderQueue::Pass pass) {
        PropField field({banner, {}, 50, 200, hiddenWithin});
        field.Add({0, 0, 10}, 90, 1);
        RenderQueue queue{.pass = pass,
                          .frustum = Frustum(glm::perspectiveLH_NO(1.0f, 1.5f, 0.1f, 500.0f) *
                                             glm::lookAtLH(eye, Vec3(0, 2, 10), Vec3(0, 1, 0))),
                          .eye = eye};
        field.Submit(queue);
        return queue.instanced.empty() ? 0 : int(queue.instanced[0].instances.size());
    };
    // Turned a quarter round, the cloth runs along z, from 9.25 to 10.75, and hangs from x = 0 to 0.3.
    const struct {
        Vec3 eye;
        float hiddenWithin;
        RenderQueue::Pass pass;
        int drawn;
    } cases[] = {{{1.4f, 3, 10}, 1.2f, RenderQueue::Pass::Color, 0},  // 1.1 m off its face
                 {{0, 3, 11.5f}, 1.2f, RenderQueue::Pass::Color, 0},  // 0.75 m off its end
                 {{1.4f, 3, 10}, 1.2f, RenderQueue::Pass::NearShadow, 0},
                 {{1.4f, 3, 10}, 1.2f, RenderQueue::Pass::FarShadow, 1},
                 {{1.4f, 3, 10}, 0, RenderQueue::Pass::Color, 1},
                 {{-1.4f, 3, 10}, 1.2f, RenderQueue::Pass::Color, 1},  // 1.4 m off its back
                 {{0, 3, 12.2f}, 1.2f, RenderQueue::Pass::Color, 1}};  // 1.45 m off its end
    for (const auto& [eye, hiddenWithin, pass, drawn] : cases)
        EXPECT_EQ(count(hiddenWithin, eye, pass), drawn)
            << "the eye at " << eye.x << " " << eye.y << " " << eye.z << ", hidden within " << hiddenWithin;
}

// A counter's front, 2 m wide and 1 m tall, of two faces, in a copy turned a quarter round and drawn twice as large: a
// line from the eye meets the copy only where it crosses those faces, not beside, over or short of them.
TEST_F(SceneryTest, ALineMeetsACopyOnlyWhereItCrossesItsFaces) {
    const Mesh front{.vertices = {{.position = {-1, 0, 0}},
                                  {.position = {1, 0, 0}},
                                  {.position = {1, 1, 0}},
                                  {.position = {-1, 1, 0}}},
                     .indices = {0, 1, 2, 0, 2, 3},
                     .boundsMin = {-1, 0, 0},
                     .boundsMax = {1, 1, 0}};
    // Turned a quarter round and doubled, the front runs along z from 8 to 12 at x = 0, 2 m tall.
    const RenderQueue::Instance copy{{0, 0, 10}, 2, 0, 1, 1};
    const struct {
        const char* what;
        Vec3 eye, to;
        bool meets;
    } cases[] = {{"across its middle", {-3, 1, 10}, {3, 1, 10}, true},
                 {"rising across it near an end", {-3, 0.5f, 11.5f}, {3, 2.5f, 11.5f}, true},
                 {"beside its end", {-3, 1, 12.5f}, {3, 1, 12.5f}, false},
                 {"over its top", {-3, 2.5f, 10}, {3, 2.5f, 10}, false},
                 {"ending short of it", {-3, 1, 10}, {-0.5f, 1, 10}, false},
                 {"along it, beside it", {0.5f, 1, 7}, {0.5f, 1, 13}, false}};
    for (const auto& [what, eye, to, meets] : cases)
        EXPECT_EQ(PropField::Meets(front, copy, eye, to), meets) << what;
}

// A wall 2 m wide and 1 m tall across x = 0, with a roof at 2 m over x = 1 to 2, in bounds from x = -1 to 2: a line
// that passes through the bounds crosses the copy, but one that ends within them only where it meets a face on the
// way or ends under the roof, as a body pressed against a heap stands within its bounds and behind none of it.
TEST_F(SceneryTest, ALineEndingWithinACopysBoundsCrossesItOnlyPastAFaceOrUnderItsRoof) {
    const Mesh shed{.vertices = {{.position = {0, 0, -1}},
                                 {.position = {0, 0, 1}},
                                 {.position = {0, 1, 1}},
                                 {.position = {0, 1, -1}},
                                 {.position = {1, 2, -1}},
                                 {.position = {2, 2, -1}},
                                 {.position = {2, 2, 1}},
                                 {.position = {1, 2, 1}}},
                    .indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
                    .boundsMin = {-1, 0, -1},
                    .boundsMax = {2, 2, 1}};
    const RenderQueue::Instance copy{{0, 0, 0}, 1, 1, 0, 1};
    const struct {
        const char* what;
        Vec3 eye, to;
        bool across;
    } cases[] = {{"through its bounds over the wall and under the roof", {-5, 1.5f, 0}, {5, 1.5f, 0}, true},
                 {"ending within them short of the wall", {-5, 0.5f, 0}, {-0.5f, 0.5f, 0}, false},
                 {"ending within them past the wall", {-5, 0.5f, 0}, {0.5f, 0.5f, 0}, true},
                 {"ending under the roof", {5, 0.5f, 0}, {1.5f, 0.5f, 0}, true},
                 {"ending within them beside the roof", {5, 0.5f, 0}, {0.5f, 0.5f, 0}, false},
                 {"ending short of them", {-5, 0.5f, 0}, {-1.5f, 0.5f, 0}, false}};
    for (const auto& [what, eye, to, across] : cases)
        EXPECT_EQ(PropField::Across(shed, copy, eye, to), across) << what;
}

// A house 4 m wide, 3 m deep and 5 m tall, turned a quarter round, with a view looking through it to a point beyond:
// the picture leaves out only the copies that stand across the line from the eye to that point, and its sharp shadows
// with it, and a view that looks through to nothing leaves out none. A kind kept whole, as a tower of the town wall,
// is left out only where the line meets its faces, not wherever it crosses its bounds.
TEST_F(SceneryTest, APropBetweenTheEyeAndWhatItIsSeenThroughToIsLeftOutOfThePictureWithItsShadow) {
    const auto house =
        std::make_shared<Mesh>(Mesh{.vertices = {{.position = {-2, 0, -1.5f}}, {.position = {2, 5, 1.5f}}},
                                    .boundsMin = {-2, 0, -1.5f},
                                    .boundsMax = {2, 5, 1.5f}});
    PropField field({house, {}, 50, 200});
    // The same bounds, with one face: a triangle across the house's middle, along its length, under the line from its
    // foot at one end to its top at the other.
    const auto tower = std::make_shared<Mesh>(
        Mesh{.vertices = {{.position = {-2, 0, 0}}, {.position = {2, 0, 0}}, {.position = {-2, 5, 0}}},
             .indices = {0, 1, 2},
             .boundsMin = {-2, 0, -1.5f},
             .boundsMax = {2, 5, 1.5f}});
    PropField keptWhole({.mesh = tower, .drawDistance = 200, .keptWhole = true});
    // Turned a quarter round, each runs from 1.5 either side of its x and 2 either side of its z.
    for (const float x : {0.0f, 6.0f}) {
        field.Add({x, 0, 10}, 90, 1);
        keptWhole.Add({x, 0, 10}, 90, 1);
    }
    const auto drawnOf = [&](const PropField& of, Vec3 eye, std::vector<Vec3> to, RenderQueue::Pass pass) {
        RenderQueue queue{.pass = pass,
                          .frustum = Frustum(glm::perspectiveLH_NO(1.0f, 1.5f, 0.1f, 500.0f) *
                                             glm::lookAtLH(eye, Vec3(3, 1, 10), Vec3(0, 1, 0))),
                          .eye = eye,
                          .seenThroughTo = std::move(to)};
        of.Submit(queue);
        std::vector<float> xs;
        for (const auto& draw : queue.instanced)
            for (const RenderQueue::Instance& copy : draw.instances)
                xs.push_back(copy.position.x);
        std::ranges::sort(xs);
        return xs;
    };
    const auto drawn = [&](Vec3 eye, std::vector<Vec3> to, RenderQueue::Pass pass) {
        return drawnOf(field, eye, std::move(to), pass);
    };
    using Pass = RenderQueue::Pass;
    const struct {
        const char* what;
        Vec3 eye;
        std::vector<Vec3> to;
        Pass pass;
        std::vector<float> drawn;
    } cases[] = {
        {"through the first", {0, 2, 4}, {{0, 1.5f, 14}}, Pass::Color, {6}},
        {"from inside the first", {0, 2, 10}, {{0, 1.5f, 14}}, Pass::Color, {6}},
        {"through the first to a point beside the second", {-2, 2, 10}, {{8, 1.5f, 10}}, Pass::Color, {}},
        {"in the sharp shadows", {0, 2, 4}, {{0, 1.5f, 14}}, Pass::NearShadow, {6}},
        {"in the wide shadows", {0, 2, 4}, {{0, 1.5f, 14}}, Pass::FarShadow, {0, 6}},
        {"past them both, over the roofs", {0, 6, 4}, {{3, 6, 14}}, Pass::Color, {0, 6}},
        {"between them", {3, 2, 4}, {{3, 1.5f, 14}}, Pass::Color, {0, 6}},
        {"to nothing", {0, 2, 4}, {}, Pass::Color, {0, 6}},
    };
    for (const auto& [what, eye, to, pass, shown] : cases)
        EXPECT_EQ(drawn(eye, to, pass), shown) << what;
    // Turned a quarter round, the face runs along z at the copy's x, rising from 2 m before its middle to 2 m past.
    const struct {
        const char* what;
        Vec3 eye, to;
        std::vector<float> drawn;
    } kept[] = {
        {"through its face", {-3, 1, 10}, {3, 1, 10}, {6}},
        {"through its bounds over the face", {-3, 4.5f, 11.5f}, {3, 4.5f, 11.5f}, {0, 6}},
        {"from within its bounds, past the face", {-1, 1, 10}, {-1, 1, 4}, {0, 6}},
    };
    for (const auto& [what, eye, to, shown] : kept)
        EXPECT_EQ(drawnOf(keptWhole, eye, {to}, Pass::Color), shown) << what << ", kept whole";
}

// A prop that has something to show beside the eye, as a stall its counter under the awning, shows that there instead
// of nothing, and casts that shadow about the eye, and itself further off.
TEST_F(SceneryTest, APropBesideTheEyeShowsWhatItHasForThere) {
    const auto mesh = [](float top) {
        return std::make_shared<Mesh>(Mesh{.vertices = {{.position = {-1.5f, 0, -1}}, {.position = {1.5f, top, 1}}},
                                           .boundsMin = {-1.5f, 0, -1},
                                           .boundsMax = {1.5f, top, 1}});
    };
    const auto whole = mesh(3), counter = mesh(1);
    PropField field({whole, {}, 50, 200, 1.8f, counter});
    field.Add({0, 0, 10}, 0, 1);
    const auto drawn = [&](Vec3 eye, RenderQueue::Pass pass) {
        RenderQueue queue{.pass = pass,
                          .frustum = Frustum(glm::perspectiveLH_NO(1.0f, 1.5f, 0.1f, 500.0f) *
                                             glm::lookAtLH(eye, Vec3(0, 1, 10), Vec3(0, 1, 0))),
                          .eye = eye};
        field.Submit(queue);
        EXPECT_EQ(queue.instanced.size(), 1);
        return queue.instanced.empty() ? nullptr : queue.instanced[0].mesh.get();
    };
    EXPECT_EQ(drawn({0, 2, 7.8f}, RenderQueue::Pass::Color), counter.get()) << "1.2 m before it";
    EXPECT_EQ(drawn({0, 2, 7.8f}, RenderQueue::Pass::NearShadow), counter.get()) << "in the sharp shadows";
    EXPECT_EQ(drawn({0, 2, 7.8f}, RenderQueue::Pass::FarShadow), whole.get()) << "in the wide shadows";
    EXPECT_EQ(drawn({0, 2, 6}, RenderQueue::Pass::Color), whole.get()) << "3 m before it";
}

TEST_F(SceneryTest, AnOwnMaterialChangesNoOneElse) {
    WriteContent("Skin.yaml", "{type: Material, colors: {Hair: '#FF0000'}}");
    const auto one = Build("MeshRenderer: {material: Skin}")->GetComponent<MeshRenderer>();
    const auto other = Build("MeshRenderer: {material: Skin}")->GetComponent<MeshRenderer>();

    one->OwnMaterial()->SetColor("Eye", Color::Blue);
    one->OwnMaterial()->SetColor("Hair", Color::Green);
    EXPECT_EQ(one->GetMaterial()->GetColor("Eye"), Color::Blue);
    EXPECT_EQ(other->GetMaterial()->GetColor("Hair"), Color::Red);
}

TEST_F(SceneryTest, ASkinnedMeshIsBentByTheNearestAnimatorAboveItWhereverItGoes) {
    WriteContent("Cases/Figure.glb", TestModel().Bytes());
    const Ref<Object> one = Build("{Animator: {model: Cases/Figure}, children: {Hips: {}}}");
    const Ref<Object> other = Build("{children: {Hips: {}}}");
    const Ref<SkinnedMeshRenderer> cloth =
        Build("{SkinnedMeshRenderer: {mesh: 'Cases/Figure#Body'}}")->GetComponent<SkinnedMeshRenderer>();
    const auto bender = [] {
        RenderQueue queue;
        CollectRenderers(queue, LayerMask::All());
        return queue.meshes.at(0).figure;
    };
    const auto put = [&](const Ref<Object>& figure) { cloth->GetObject().SetParent(figure->Find("Hips")); };

    EXPECT_EQ(bender(), nullptr);
    put(one);
    EXPECT_EQ(bender(), one->GetComponent<Animator>().Get());
    put(other);
    EXPECT_EQ(bender(), nullptr);
    const Ref<Animator> arrived = other->AddComponent<Animator>();
    EXPECT_EQ(bender(), arrived.Get());
    const Ref<Animator> nearer = other->Find("Hips")->AddComponent<Animator>();
    EXPECT_EQ(bender(), nearer.Get());
    nearer->DestroyComponent();
    RunFrames(1);
    EXPECT_EQ(bender(), arrived.Get());
}

TEST_F(SceneryTest, ThePictureAndItsShadowsCollectedTogetherHaveWhatEachWouldHaveAlone) {
    WriteContent("Cases/Figure.glb", TestModel().Bytes());
    const auto place = [](std::string_view yaml, Vec3 at) {
        const Ref<Object> object = Build(yaml);
        object->SetPosition(at);
        return object;
    };
    const std::string figure =
        "{Animator: {model: Cases/Figure}, children: {Coat: {SkinnedMeshRenderer: {mesh: "
        "'Cases/Figure#Body'}}, Boots: {SkinnedMeshRenderer: {mesh: 'Cases/Figure#Body'}}}}";
    // Ahead, behind (in the shadows alone), far ahead (in the picture alone), beyond the draw distance, hidden from
    // the picture, casting no shadow, and a mesh and a skinned mesh with no animator.
    const Ref<Object> ahead = place(figure, {0, 0, 10});
    place(figure, {0, 0, -10});
    place(figure, {0, 0, 100});
    place(figure, {0, 0, 200});
    const Ref<Object> hidden = place(figure, {3, 0, 12});
    place(
        "{Animator: {model: Cases/Figure}, children: {Cape: {SkinnedMeshRenderer: {mesh: 'Cases/Figure#Body', "
        "castShadows: false}}}}",
        {-3, 0, 12});
    place("MeshRenderer: {mesh: 'Cases/Figure#Body'}", {2, 0, 5});
    place("SkinnedMeshRenderer: {mesh: 'Cases/Figure#Body'}", {-2, 0, 6});
    RunFrames(1);

    const Vec3 eye{0, 1.5f, 0};
    const auto queues = [&] {
        const Mat4 view = glm::lookAtLH(eye, eye + Vec3(0, 0, 1), Vec3(0, 1, 0));
        const Vec3 sunAt = eye + Vec3(0, 0, 8);
        const Mat4 light = glm::lookAtLH(sunAt, sunAt + Normalized(Vec3(0.2f, -1, 0.3f)), Vec3(0, 0, 1));
        return std::pair{
            RenderQueue{.frustum = Frustum(glm::perspectiveLH_NO(1.0f, 1.5f, 0.3f, 500.0f) * view), .eye = eye},
            RenderQueue{.pass = RenderQueue::Pass::NearShadow,
                        .frustum = Frustum(glm::orthoLH_NO(-20.0f, 20.0f, -20.0f, 20.0f, -300.0f, 300.0f) * light),
                        .eye = eye}};
    };
    using Drawn = std::tuple<const Mesh*, Mat4, const Material*, const Mat4*, std::size_t, const void*>;
    const auto drawn = [](const RenderQueue& queue) {
        std::vector<Drawn> all;
        for (const RenderQueue::MeshDraw& draw : queue.meshes)
            all.emplace_back(draw.mesh.get(), draw.world, draw.material, draw.bones.data(), draw.bones.size(),
                             draw.figure);
        return all;
    };

    auto [picture, shadows] = queues();
    CollectRenderers(picture, LayerMask::All(), hidden.Get());
    CollectRenderers(shadows, LayerMask::All());
    auto [picturePart, shadowPart] = queues();
    const std::array both{Collection{&shadowPart}, Collection{&picturePart, hidden.Get()}};
    CollectRenderers(both, LayerMask::All());

    EXPECT_EQ(drawn(picturePart), drawn(picture));
    EXPECT_EQ(drawn(shadowPart), drawn(shadows));
    // The fixture tells them apart: each figure has two meshes, and the mesh and the unbent one are in both.
    EXPECT_EQ(picture.meshes.size(), 2 + 2 + 1 + 2);
    EXPECT_EQ(shadows.meshes.size(), 2 + 2 + 2 + 2);
    const auto bent = [&](const RenderQueue& queue) {
        return std::ranges::count(queue.meshes, ahead->GetComponent<Animator>().Get(), &RenderQueue::MeshDraw::figure);
    };
    EXPECT_EQ(bent(picture), 2);
    EXPECT_EQ(bent(shadows), 2);
}

TEST_F(SceneryTest, AShadowHasTheMeshesOfEachFigureTogetherThoughTheyCameApart) {
    WriteContent("Cases/Figure.glb", TestModel().Bytes());
    const auto figure = [&](Vec3 at) {
        const Ref<Object> object = Build("{Animator: {model: Cases/Figure}}");
        object->SetPosition(at);
        return object;
    };
    const auto wear = [&](const Ref<Object>& wearer) {
        Build("{SkinnedMeshRenderer: {mesh: 'Cases/Figure#Body'}}")->SetParent(wearer);
    };
    // Each figure puts on a second piece after the others have theirs, so that its pieces are met apart.
    const std::array figures{figure({0, 0, 4}), figure({2, 0, 6}), figure({-2, 0, 5})};
    Build("MeshRenderer: {mesh: 'Cases/Figure#Body'}")->SetPosition({1, 0, 3});
    for (const Ref<Object>& wearer : figures)
        wear(wearer);
    for (const Ref<Object>& wearer : figures | std::views::reverse)
        wear(wearer);
    RunFrames(1);

    const Vec3 eye{0, 1.5f, 0}, sunAt = eye + Vec3(0, 0, 5);
    RenderQueue shadow{.pass = RenderQueue::Pass::NearShadow,
                       .frustum = Frustum(glm::orthoLH_NO(-20.0f, 20.0f, -20.0f, 20.0f, -300.0f, 300.0f) *
                                          glm::lookAtLH(sunAt, sunAt - Axis::Up, Vec3(0, 0, 1))),
                       .eye = eye};
    CollectRenderers(shadow, LayerMask::All());
    std::vector<const void*> runs;
    for (std::size_t draw = 0; draw < shadow.meshes.size(); ++draw)
        if (draw == 0 || shadow.meshes[draw].figure != shadow.meshes[draw - 1].figure)
            runs.push_back(shadow.meshes[draw].figure);
    // One run for each figure and one for the mesh that no animator bends, each figure's two pieces whole.
    EXPECT_EQ(shadow.meshes.size(), 3 * 2 + 1);
    ASSERT_EQ(runs.size(), 3 + 1);
    for (const Ref<Object>& wearer : figures)
        EXPECT_EQ(std::ranges::count(runs, wearer->GetComponent<Animator>().Get()), 1);
}

TEST_F(SceneryTest, FaultyPicturesAndModelsAreLoggedOnceWhenFirstWanted) {
    WriteContent("Torn.png", "not a picture");
    const TexturePtr torn = Service<Resources>().Load<Texture>("Torn");
    Build("MeshRenderer: {mesh: 'Lost#Rock'}");
    RunFrames(2);
    EXPECT_EQ(log.Count("Torn") + log.Count("Lost"), 0);

    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(torn->GetPixel(0, 0), Color::Clear);
        RenderQueue queue;
        CollectRenderers(queue, LayerMask::All());
    }
    EXPECT_EQ(log.Count("Torn"), 1);
    EXPECT_EQ(log.Count("Lost"), 1);
    EXPECT_TRUE(log.Has("Test.yaml:1: mesh: there is no engine::Mesh at \"Lost#Rock\""));
}

TEST_F(SceneryTest, WithoutADeviceNothingIsDrawn) {
    Service<Graphics>().drawScreen.Add([](DrawList&) { FAIL(); });
    RunFrames(2);
    EXPECT_EQ(Service<Graphics>().ReadBack(Texture::CreateRenderTarget(8, 4))->Width(), 8);
    EXPECT_EQ(Texture(Service<Graphics>().Screenshot()).GetPixel(0, 0), Color::Clear);
}
