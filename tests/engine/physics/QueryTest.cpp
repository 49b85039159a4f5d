#include "engine/base/Random.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/Mesh.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/geometry/Solid.h"
#include "tests/support/PhysicsTest.h"

using namespace engine;
using testing::AllOf, testing::ElementsAre, testing::Field, testing::FloatNear, testing::IsEmpty, testing::Optional,
    testing::SizeIs;

using Queries = PhysicsTest;

TEST_F(Queries, ShapesFollowTheScaleAndRotationOfTheirParents) {
    struct Case {
        const char* collider;
        Vec3 extents;
    };
    // The parent stretches by (2, 3, 4), then turns its X onto the world's Z.
    const Case cases[] = {{"BoxCollider: {size: [1, 2, 1]}", {2, 3, 1}},
                          {"SphereCollider: {radius: 0.5}", {2, 2, 2}},
                          {"CapsuleCollider: {radius: 0.25, height: 2}", {1, 3, 1}},
                          {"CapsuleCollider: {radius: 0.25, height: 5, direction: X}", {1, 1, 5}}};
    for (const Case& row : cases)
        WriteContent(fmt::format("Shape{}.yaml", &row - cases),
                     fmt::format("{{position: [900, 0, 900], rotation: [0, 90, 0], scale: [2, 3, 4], children: "
                                 "{{Shape: {{position: [0, 1, 0], {}}}}}}}",
                                 row.collider));
    const Vec3 center{900, 3, 900};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.collider);
        const Ref<Object> root = Instantiate(fmt::format("Shape{}", &row - cases));
        EXPECT_THAT(root->GetComponentInChildren<Collider>()->Bounds().extents, IsNear(row.extents, 1e-4f));
        for (const Vec3& side : {Axis::Right, Axis::Up, -Axis::Forward}) {
            const auto hit = Physics::Raycast(center + side * 20.0f, -side);
            ASSERT_TRUE(hit);
            EXPECT_THAT(hit->point, IsNear(center + side * row.extents, 1e-3f));
            EXPECT_THAT(hit->normal, IsNear(side, 1e-3f));
        }
        EXPECT_FALSE(Physics::Raycast(center, Axis::Up)) << "it starts inside";
        root->SetActive(false);
    }
}

TEST_F(Queries, SeeEveryChangeMadeEarlierInTheFrame) {
    const Ref<Object> parent = Object::Create("Parent");
    const auto ball = Put<SphereCollider>("Monster", {}, 1.0f);
    ball->GetObject().SetParent(parent);
    const LayerMask monsters = Layers::Mask({"Monster"});
    EXPECT_TRUE(Physics::CheckSphere({}, 0.1f, monsters));

    parent->SetPosition({10, 0, 0});
    EXPECT_FALSE(Physics::CheckSphere({}, 0.1f, monsters));
    EXPECT_FALSE(Physics::CheckSphere({12, 0, 0}, 0.9f, monsters));
    ball->SetRadius(1.2f);
    EXPECT_TRUE(Physics::CheckSphere({12, 0, 0}, 0.9f, monsters));

    ball->SetTrigger(true);
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 1, monsters));
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 1, monsters, Triggers::Ignore));

    ball->GetObject().SetLayer(Layers::Index("IgnoreRaycast"));
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 1, monsters));
    EXPECT_FALSE(Physics::Raycast({}, Axis::Right));
    EXPECT_TRUE(Physics::Raycast({}, Axis::Right, 20, LayerMask::All()));

    // A box that grows while it stands unturned, turns, and turns back.
    const auto box = Put<BoxCollider>("Monster", {30, 0, 0}, Vec3(1));
    EXPECT_FALSE(Physics::CheckSphere({31, 0, 0}, 0.1f, monsters));
    box->SetSize(Vec3(2.4f));
    EXPECT_TRUE(Physics::CheckSphere({31, 0, 0}, 0.1f, monsters));
    box->GetObject().SetRotation(glm::angleAxis(glm::radians(45.0f), Axis::Up));
    EXPECT_TRUE(Physics::CheckSphere({31.6f, 0, 0}, 0.1f, monsters)) << "its corner";
    box->GetObject().SetRotation(glm::angleAxis(0.0f, Axis::Up));
    EXPECT_FALSE(Physics::CheckSphere({31.6f, 0, 0}, 0.1f, monsters)) << "its face again";

    ball->SetEnabled(false);
    EXPECT_THAT(Physics::OverlapSphere({10, 0, 0}, 1), IsEmpty());
    parent->SetPosition({20, 0, 0});
    ball->SetEnabled(true);
    EXPECT_THAT(Physics::OverlapSphere({20, 0, 0}, 1), ElementsAre(ball));
}

// What a line meets may only differ once the count of changes to the solids of its layers has moved.
TEST_F(Queries, TheSolidsOfALayerCountEveryChangeThatALineCouldMeet) {
    const LayerMask walls = Layers::Mask({"Wall"});
    const auto wall = Put<BoxCollider>("Wall", {0, 0, 5}, Vec3(6, 4, 0.4f));
    const auto trigger = Put<SphereCollider>("Wall", {0, 0, 8}, 1.0f);
    trigger->SetTrigger(true);
    const auto other = Put<SphereCollider>("Monster", {0, 0, 3}, 1.0f);
    std::uint64_t last = Physics::SolidChanges(walls);

    struct Case {
        const char* change;
        std::function<void()> make;
        bool counted;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a solid of another layer moves", [&] { other->GetObject().SetPosition({1, 0, 3}); }, false},
        {"a trigger of the layer moves", [&] { trigger->GetObject().SetPosition({1, 0, 8}); }, false},
        {"the solid moves", [&] { wall->GetObject().SetPosition({1, 0, 5}); }, true},
        {"the solid grows", [&] { wall->SetSize(Vec3(8, 4, 0.4f)); }, true},
        {"the solid is disabled", [&] { wall->SetEnabled(false); }, true},
        {"the solid is enabled", [&] { wall->SetEnabled(true); }, true},
        {"the solid leaves the layer", [&] { wall->GetObject().SetLayer(Layers::Index("Monster")); }, true},
        {"a solid joins the layer", [&] { other->GetObject().SetLayer(Layers::Index("Wall")); }, true},
        {"a solid is destroyed", [&] { other->GetObject().Destroy(); }, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.change);
        row.make();
        RunFrames(1);
        const std::uint64_t now = Physics::SolidChanges(walls);
        EXPECT_EQ(now != last, row.counted);
        last = now;
    }
}

TEST_F(Queries, AnObjectWithACapsuleAndAControllerAnswersOnce) {
    const auto controller = Put<CharacterController>("Player", {});
    EXPECT_THAT(Physics::OverlapSphere({}, 2), ElementsAre(controller));
    const auto capsule = controller->AddComponent<CapsuleCollider>();
    EXPECT_THAT(Physics::OverlapSphere({}, 2), ElementsAre(capsule));
    capsule->SetEnabled(false);
    EXPECT_THAT(Physics::OverlapSphere({}, 2), ElementsAre(controller));
}

TEST_F(Queries, CastsReportWhatIsInTheWayNearestFirst) {
    const auto far = Put<BoxCollider>("Player", {0, 0, 9});
    const auto near = Put<SphereCollider>("Player", {0, 0, 4});
    const auto beside = Put<CapsuleCollider>("Player", {2.4f, 0, 6});
    const auto behind = Put<SphereCollider>("Player", {0, 0, -1.2f});
    Put<SphereCollider>("Player", {2.6f, 0, 6});
    const auto hitOn = [](Ref<Collider> collider, float distance) {
        return AllOf(Field(&RaycastHit::collider, collider), Field(&RaycastHit::distance, FloatNear(distance, 1e-3f)));
    };

    EXPECT_THAT(Physics::RaycastAll({}, {0, 0, 7}), ElementsAre(hitOn(near, 3.5f), hitOn(far, 8.5f)));
    EXPECT_THAT(Physics::Linecast({}, {0, 0, 20}), Optional(hitOn(near, 3.5f)));
    EXPECT_FALSE(Physics::Linecast({}, {0, 0, 3.4f}));
    EXPECT_THAT(Physics::BoxCastAll({}, {2, 1, 1}, {}, Axis::Forward, 10),
                ElementsAre(hitOn(behind, 0), hitOn(near, 2.5f), hitOn(beside, 4.7f), hitOn(far, 7.5f)));

    const auto glance = Physics::SphereCast({-0.6f, 0, 0}, 0.5f, Axis::Forward);
    ASSERT_THAT(glance, Optional(hitOn(near, 3.2f)));
    EXPECT_THAT(glance->normal, IsNear(Vec3(-0.6f, 0, -0.8f), 1e-3f));

    EXPECT_THAT(Physics::OverlapBox({0, 0, 6.5f}, {3, 1, 0.1f}, AngleAxis(90, Axis::Up)), ElementsAre(far, near));
}

TEST_F(Queries, ALineIsBlockedWhereverALinecastHitsSomething) {
    // Enabled far first, so that the first part tried lies beyond the nearest, or beyond the line's end.
    Put<BoxCollider>("Player", {0, 0, 9});
    Put<SphereCollider>("Player", {0, 0, 4});
    // Its box reaches the line from (1.1, 0, -2) to (1.1, 0, 8), its ball does not.
    Put<SphereCollider>("Player", {2, 0, 6});
    Put<BoxCollider>("Wall", {0, 0, -3});
    struct Case {
        Vec3 from, to;
        bool blocked;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 20}, true},     // through both, the far one met first
        {{0, 0, 6}, {0, 0, 20}, true},     // beyond the ball, to the far box only
        {{0, 0, 0}, {0, 0, 3.4f}, false},  // short of the ball
        {{1.1f, 0, -2}, {1.1f, 0, 8}, false},
        {{0, 0, 9}, {0, 0, 12}, false},  // from inside the box, which a line does not hit
        {{0, 0, 0}, {0, 0, 0}, false},
        {{0, 0, 0}, {0, 0, -20}, false},  // the wall is on another layer
    };
    const LayerMask players = Layers::Mask({"Player"});
    for (const Case& row : cases) {
        SCOPED_TRACE(&row - cases);
        EXPECT_EQ(Physics::Linecast(row.from, row.to, players).has_value(), row.blocked);
        EXPECT_EQ(Physics::IsLineBlocked(row.from, row.to, players), row.blocked);
    }
    EXPECT_TRUE(Physics::IsLineBlocked({0, 0, 0}, {0, 0, -20}));

    // Beyond the wall, only a trigger is in the way, in the last tree searched once the solids' trees missed.
    const auto trigger = Put<SphereCollider>("Player", {0, 0, -8});
    trigger->SetTrigger(true);
    const LayerMask both = Layers::Mask({"Player", "Wall"});
    for (const Triggers triggers : {Triggers::Include, Triggers::Ignore}) {
        SCOPED_TRACE(triggers == Triggers::Include);
        EXPECT_EQ(Physics::Linecast({0, 0, -4}, {0, 0, -20}, both, triggers).has_value(),
                  triggers == Triggers::Include);
        EXPECT_EQ(Physics::IsLineBlocked({0, 0, -4}, {0, 0, -20}, both, triggers), triggers == Triggers::Include);
    }
}

// A horse with its rider's saddle below it, and a townsperson beyond: asked while they are passed over, every kind of
// query misses the horse and what it holds, and still meets the townsperson; once the scope ends, or inside one that
// passes over nothing, the horse is met again.
TEST_F(Queries, WhatTheyPassOverIsNotThereForThemWhileTheScopeLasts) {
    const auto horse = Put<CapsuleCollider>("NPC", {0, 0, 4});
    const auto saddle = Put<BoxCollider>("NPC", {0, 0, 4.5f}, Vec3(1));
    saddle->GetObject().SetParent(horse->GetObject());
    const auto townsperson = Put<SphereCollider>("NPC", {0, 0, 9});
    const LayerMask npc = Layers::Mask({"NPC"});
    // The colliders that each query meets along the way from the eye at the origin to beyond the townsperson.
    const auto met = [&] {
        std::vector<std::vector<Ref<Collider>>> found;
        const auto colliders = [](const std::vector<RaycastHit>& hits) {
            std::vector<Ref<Collider>> all;
            for (const RaycastHit& hit : hits)
                all.push_back(hit.collider);
            return all;
        };
        found.push_back(colliders(Physics::RaycastAll({}, Axis::Forward, 20, npc)));
        found.push_back(colliders(Physics::BoxCastAll({}, Vec3(0.2f), {}, Axis::Forward, 20, npc)));
        found.push_back(Physics::OverlapSphere({0, 0, 6}, 3.5f, npc));
        found.push_back(Physics::OverlapBox({0, 0, 6}, Vec3(1, 1, 3.5f), {}, npc));
        for (const auto& hit : {Physics::Linecast({}, {0, 0, 20}, npc), Physics::Raycast({}, Axis::Forward, 20, npc),
                                Physics::SphereCast({}, 0.2f, Axis::Forward, 20, npc)})
            found.push_back(hit ? std::vector{hit->collider} : std::vector<Ref<Collider>>{});
        return found;
    };
    const auto allMeet = [&](std::vector<Ref<Collider>> first) {
        return testing::Each(testing::Truly([first](const std::vector<Ref<Collider>>& found) {
            return !found.empty() && found.front() == first[0] &&
                   std::ranges::all_of(
                       found, [&](const Ref<Collider>& one) { return std::ranges::find(first, one) != first.end(); });
        }));
    };
    EXPECT_THAT(met(), allMeet({horse, saddle, townsperson}));
    EXPECT_TRUE(Physics::IsLineBlocked({}, {0, 0, 5}, npc));
    {
        const Physics::PassingOver rider(horse->GetObject());
        EXPECT_EQ(Physics::PassedOver(), &horse->GetObject());
        EXPECT_THAT(met(), allMeet({townsperson}));
        EXPECT_FALSE(Physics::IsLineBlocked({}, {0, 0, 5}, npc));
        EXPECT_FALSE(Physics::CheckSphere({0, 0, 4.5f}, 0.5f, npc));
        EXPECT_TRUE(Physics::IsLineBlocked({}, {0, 0, 20}, npc));
        {
            const Physics::PassingOver nothing({});
            EXPECT_THAT(met(), allMeet({horse, saddle, townsperson}));
        }
        EXPECT_FALSE(Physics::CheckSphere({0, 0, 4.5f}, 0.5f, npc)) << "the outer scope holds again";
    }
    EXPECT_EQ(Physics::PassedOver(), nullptr);
    EXPECT_THAT(met(), allMeet({horse, saddle, townsperson}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 4.5f}, 0.5f, npc));
}

TEST_F(Queries, TerrainMatchesItsHeightsAndItsPropsKeepTheirLayerAndTag) {
    RandomSource random(3);
    const auto terrain = MakeTerrain({900, -10, 1000}, 40, [&](float, float) { return random.Range(0.0f, 6.0f); });
    auto& planks = terrain->props.emplace_back(BoxProp("Wall", {880, 0, 1000}, {6, 1, 1}));
    planks.tag = "Wood";
    planks.instances.push_back({{880, 0, 1010}, 90, 2});
    const auto ground = Put<TerrainCollider>("Ground", {}, terrain);

    for (int i = 0; i < 200; ++i) {
        const Vec3 target{random.Range(901.0f, 939.0f), -11, random.Range(1001.0f, 1039.0f)};
        const Vec3 eye = i % 2 ? target + Axis::Up * 50.0f : Vec3(920, 60, 1020);
        const auto hit = Physics::Raycast(eye, target - eye);
        ASSERT_TRUE(hit && hit->collider == ground);
        ASSERT_NEAR(hit->point.y, terrain->HeightAt(hit->point.x, hit->point.z), 1e-3f);
    }

    const auto hits = Physics::RaycastAll({880, 0.5f, 1030}, -Axis::Forward, 99, Layers::Mask({"Wall"}));
    ASSERT_THAT(hits, SizeIs(1));
    EXPECT_NEAR(hits[0].point.z, 1016, 1e-3f);
    EXPECT_EQ(hits[0].collider->Tag(), "Wood");
}

TEST_F(Queries, AMeshThatIsNotThereIsReportedWhereItIsNamed) {
    WriteContent("Zz/Land.yaml", R"(type: TerrainData
props:
  - {mesh: Lost#Rock, farMesh: Lost#Far, collider: mesh, instances: [[0, 0, 0, 0, 1]]}
)");
    WriteContent("Zz/Wall.yaml", "MeshCollider:\n  mesh: Lost#Wall");
    CheckContent("Zz");
    for (const char* expected : {"Zz/Land.yaml:3: mesh: there is no engine::Mesh at \"Lost#Rock\"",
                                 "Zz/Land.yaml:3: farMesh: there is no engine::Mesh at \"Lost#Far\"",
                                 "Zz/Wall.yaml:2: mesh: there is no engine::Mesh at \"Lost#Wall\""})
        EXPECT_TRUE(log.Has(expected)) << expected;

    // In the space they are nothing, and not reported again.
    const auto ground = Put<TerrainCollider>("Ground", {}, Service<Resources>().Require<TerrainData>("Zz/Land"));
    Instantiate("Zz/Wall");
    const auto hit = Physics::Raycast({0.5f, 5, 0.5f}, -Axis::Up);
    EXPECT_TRUE(hit && hit->collider == ground);
    EXPECT_EQ(log.Count("Lost#"), 3);
}

TEST(Solids, AMeshIsMetWhereItsTransformPutsIt) {
    using namespace geometry;
    std::vector<Triangle> strip;
    strip.reserve(300);
    for (double x = 0; x < 300; ++x)
        strip.push_back({DVec3(x, 1, -1), DVec3(x, 1, 1), DVec3(x + 1, 1, 0)});
    const Solid mesh = Solid::Of(Surface::OfTriangles(strip), {5, 0, 0}, BasisOf(AngleAxis(-90, Axis::Up)) * 2.0);

    for (const double z : {1.0, 255.0, 599.0}) {
        const auto impact = Sweep(Solid::Sphere({5, 12.5, z}, 0.5), {0, -20, 0}, mesh);
        ASSERT_TRUE(impact) << z;
        EXPECT_NEAR(impact->fraction, 0.5, 1e-4);
    }
    EXPECT_FALSE(Sweep(Solid::Sphere({5, 12.5, 601}, 0.5), {0, -20, 0}, mesh));
    EXPECT_TRUE(Overlap(mesh, Solid::Box({5, 2, 101}, DVec3(0.1))));
}

// Boxes, capsules and spheres, turned every way, near a rough roof of triangles and just clear of its planes: whether
// each overlaps the surface is what the closest contact with any of its triangles says.
TEST(Solids, AConvexOverlapsASurfaceExactlyWhereItsClosestContactDoes) {
    using namespace geometry;
    std::vector<Triangle> roof;
    const auto height = [](double x, double z) { return std::sin(x * 0.9) * 0.6 + std::cos(z * 1.3) * 0.4; };
    for (double x = 0; x < 6; ++x)
        for (double z = 0; z < 6; ++z) {
            const DVec3 a(x, height(x, z), z), b(x + 1, height(x + 1, z), z), c(x, height(x, z + 1), z + 1),
                d(x + 1, height(x + 1, z + 1), z + 1);
            roof.push_back({a, c, b});
            roof.push_back({b, c, d});
        }
    const Solid surface = Solid::Of(Surface::OfTriangles(roof), {2, -1, 3}, BasisOf(AngleAxis(25, Axis::Up)));

    RandomSource random(29);
    int overlapping = 0, apart = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const DVec3 at(random.Range(0.5f, 8.5f), random.Range(-2.5f, 1.5f), random.Range(1.5f, 9.5f));
        const glm::dmat3 turn = BasisOf(glm::normalize(Quat(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                                            random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f))));
        const Solid convex =
            trial % 3 == 0
                ? Solid::Box(at, DVec3(random.Range(0.05f, 0.8f), random.Range(0.05f, 0.8f), random.Range(0.05f, 0.8f)),
                             turn)
            : trial % 3 == 1 ? Solid::Capsule(at, random.Range(0.1f, 0.5f), random.Range(1.0f, 2.0f), turn)
                             : Solid::Sphere(at, random.Range(0.05f, 0.9f));
        const auto contact = FindContact(convex, surface, 0.5);
        const bool expected = contact && contact->distance <= 0;
        // Those that nearly touch are left to the solver's own judgement, which both answers share.
        if (contact && std::abs(contact->distance) < 1e-3)
            continue;
        EXPECT_EQ(Overlap(convex, surface), expected) << "trial " << trial;
        EXPECT_EQ(Overlap(surface, convex), expected) << "trial " << trial;
        (expected ? overlapping : apart) += 1;
    }
    // Both answers are well represented.
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(apart, 500);
}

// Rays against boxes turned every way, from outside, from inside and along their faces: each meets a box where the
// solver's sweep meets it, a hair short of the same face.
TEST(Solids, ARayMeetsABoxWhereTheSolverDoes) {
    using namespace geometry;
    RandomSource random(31);
    int hits = 0, misses = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const glm::dmat3 turn = BasisOf(glm::normalize(Quat(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                                            random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f))));
        const DVec3 half(random.Range(0.05f, 2.0f), random.Range(0.05f, 2.0f), random.Range(0.05f, 2.0f));
        const Solid box = Solid::Box(DVec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0), half, turn);
        // Most start outside and aim near the box; some start inside it.
        const DVec3 from = trial % 10 == 0 ? box.position + turn * (half * DVec3(random.InsideUnitSphere()) * 0.5)
                                           : DVec3(random.InsideUnitSphere()) * 3.0 + DVec3(0, 0, -6);
        const DVec3 towards = DVec3(random.InsideUnitSphere()) * 2.0;
        const DVec3 motion = (towards - from) * static_cast<double>(random.Range(0.3f, 2.0f));
        const auto ray = Sweep(Solid::Sphere(from, 0), motion, box);
        // Any gap at all sends even a ray to the solver.
        const auto solver = Sweep(Solid::Sphere(from, 0), motion, box, 1e-9);
        const double length = glm::length(motion);
        if (ray && solver) {
            // Near an edge or a corner the solver's normal leans between two faces.
            const DVec3 local = glm::transpose(turn) * (ray->point - box.position);
            int faces = 0;
            for (int axis = 0; axis < 3; ++axis)
                faces += std::abs(local[axis]) > half[axis] - 1e-3;
            if (faces > 1)
                continue;
            // The solver stops within a tenth of the gap, which a glancing ray takes longer to cover.
            const double allowed = 1e-7 + 2e-6 * length / -glm::dot(ray->normal, motion);
            EXPECT_NEAR(ray->fraction * length, solver->fraction * length, allowed) << "trial " << trial;
            EXPECT_LT(glm::distance(ray->point, solver->point), allowed) << "trial " << trial;
            EXPECT_GT(glm::dot(ray->normal, solver->normal), 0.999) << "trial " << trial;
            ++hits;
        } else {
            EXPECT_EQ(ray.has_value(), solver.has_value()) << "trial " << trial;
            ++misses;
        }
    }
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);

    // Square to an unturned box, where a way runs parallel to two pairs of faces.
    struct Case {
        DVec3 from, motion;
        std::optional<double> fraction;
    };
    // A hundredth of a millimetre short, as every sweep stops.
    const Case cases[] = {{{-5, 0.5, 0}, {10, 0, 0}, 0.4 - 1e-6},
                          {{-5, 1.5, 0}, {10, 0, 0}, std::nullopt},
                          {{-5, 1, 0}, {10, 0, 0}, std::nullopt},
                          {{0, 0.5, 0}, {10, 0, 0}, std::nullopt},
                          {{0, 5, 0.5}, {0, -2, 0}, std::nullopt}};
    const Solid box = Solid::Box(DVec3(0), DVec3(1));
    for (const Case& row : cases) {
        const auto ray = Sweep(Solid::Sphere(row.from, 0), row.motion, box);
        EXPECT_EQ(ray.has_value(), row.fraction.has_value()) << "case " << &row - cases;
        if (ray && row.fraction) {
            EXPECT_NEAR(ray->fraction, *row.fraction, 1e-9) << "case " << &row - cases;
            EXPECT_THAT(ray->normal, IsNear(DVec3(-1, 0, 0), 1e-9));
        }
    }
}

// A hull holds every corner of its mesh and bridges its hollows: a ball let down between two blocks rests on the faces
// laid over them, and one beside them stops where the blocks' sides stand, as it does against the mesh.
TEST_F(Queries, AHullWrapsAMeshAndBridgesItsHollows) {
    using namespace geometry;
    // Two blocks, 1 m on a side, a metre either side of the middle: corners by their bits of x, y and z.
    const auto blocks = std::make_shared<Mesh>();
    constexpr std::uint32_t sides[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const float left : {-2.0f, 1.0f}) {
        const auto first = std::uint32_t(blocks->vertices.size());
        for (int corner = 0; corner < 8; ++corner)
            blocks->vertices.push_back(
                {.position = {left + float(corner & 1), float(corner >> 1 & 1), float(corner >> 2 & 1) - 0.5f}});
        for (const auto& [a, b, c, d] : sides)
            for (const std::uint32_t index : {a, b, c, a, c, d})
                blocks->indices.push_back(first + index);
    }
    const auto hull = SurfaceOfHull(blocks);
    ASSERT_TRUE(hull);
    EXPECT_EQ(SurfaceOfHull(blocks), hull) << "it is made once";
    EXPECT_FALSE(SurfaceOfHull(std::make_shared<Mesh>())) << "nothing to wrap";

    const Solid placed = Solid::Of(hull, {10, 0, 0}, BasisOf(AngleAxis(90, Axis::Up)) * 2.0);
    const auto fromAbove = Sweep(Solid::Sphere({10, 5, 0}, 0.25), {0, -10, 0}, placed);
    ASSERT_TRUE(fromAbove) << "it fell through the hollow";
    EXPECT_NEAR(fromAbove->fraction * 10, 5 - 2 - 0.25, 1e-4);
    EXPECT_FALSE(Sweep(Solid::Sphere({10, 5, 0}, 0.25), {0, -10, 0},
                       Solid::Of(SurfaceOfMesh(blocks), {10, 0, 0}, BasisOf(AngleAxis(90, Axis::Up)) * 2.0)))
        << "the mesh itself has a hollow";
    // Turned a quarter round, its blocks lie along Z, each 2 m long from 2 to 4 m off the middle.
    const auto fromTheEnd = Sweep(Solid::Sphere({10, 1, 9}, 0.25), {0, 0, -10}, placed);
    ASSERT_TRUE(fromTheEnd);
    EXPECT_NEAR(fromTheEnd->fraction * 10, 9 - 4 - 0.25, 1e-4);
    const auto fromTheSide = Sweep(Solid::Sphere({15, 1, 3}, 0.25), {-10, 0, 0}, placed);
    ASSERT_TRUE(fromTheSide);
    EXPECT_NEAR(fromTheSide->fraction * 10, 15 - 11 - 0.25, 1e-4);
}
