#include "engine/render/Camera.h"
#include "engine/render/CameraPath.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/RenderTest.h"

using namespace engine;

using CameraTest = EngineTest;

TEST_F(CameraTest, ConvertsBetweenWorldAndScreen) {
    Service<Screen>().SetSize(200, 100);
    const auto eastward =
        Build("{position: [1, 2, 3], rotation: [0, 90, 0], Camera: {fieldOfView: 90}}")->GetComponent<Camera>();
    const auto map =
        Build("{position: [0, 50, 0], rotation: [90, 0, 0], Camera: {orthographic: true, orthographicSize: 10}}")
            ->GetComponent<Camera>();

    const struct {
        Ref<Camera> camera;
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {eastward, {11, 2, 3}, {100, 50, 10}},
        {eastward, {11, 12, -17}, {200, 100, 10}},
        {eastward, {-9, 2, -7}, {50, 50, -10}},  // Behind the camera, sides swap.
        {map, {10, 0, 10}, {150, 100, 50}},
    };
    for (const auto& [camera, world, screen] : cases) {
        EXPECT_THAT(camera->WorldToScreen(world), IsAt(screen));
        EXPECT_THAT(camera->ScreenToWorld(screen), IsAt(world));
        const Vec4 drawn = camera->ProjectionMatrix() * camera->ViewMatrix() * Vec4(world, 1);
        EXPECT_THAT(Vec3((Vec2(drawn) / drawn.w + 1.0f) * Vec2(100, 50), screen.z), IsAt(screen));
    }
    EXPECT_THAT(map->ScreenToRay({150, 100}).direction, IsAt(-Axis::Up));
    EXPECT_THAT(eastward->ScreenToRay({100, 100}).direction, IsAt(Normalized(Vec3(1, 1, 0))));
}

class RigTest : public EngineTest {
protected:
    Ref<Object> view = Build("{tag: MainCamera, Camera: {}, CameraDirector: {blendSeconds: 0.4}}");
    Ref<Object> player = Build(R"(
children:
  Aim: {FreeLookCamera: {yAxis: {value: 0.5}, orbits: [{height: 4}, {height: 1, radius: 2}, {}]}}
  Walk:
    FreeLookCamera:
      priority: 1
      xAxis: {maxSpeed: 1}
      yAxis: {value: 0.5, maxSpeed: 0.01}
      aimOffset: [0, 2, 0]
      orbits: [{height: 8, radius: 1}, {height: 2, radius: 5}, {height: 0, radius: 3}]
)");
    Ref<FreeLookCamera> walk = player->Find("Walk")->GetComponent<FreeLookCamera>();

    /// A wall at the parent's back with eaves over them both, where the view can neither rise, nor dip, nor look down
    /// from over the head.
    void BackAgainstAWallUnderEaves() {
        walk->obstacles = LayerMask::Of(0);
        walk->keepsWithin = 2.5f;
        walk->hideParentWithin = 1;
        Build("{position: [0, 1.4, -1], BoxCollider: {size: [20, 2.8, 0.4]}}");
        Build("{position: [0, 3, 0], BoxCollider: {size: [20, 0.2, 3]}}");
    }
};

TEST_F(RigTest, OrbitsInTheWorldWhateverWayItsParentTurns) {
    player->SetPose({10, 0, 0}, FromEuler(0, 130, 0));
    RunFrames();
    EXPECT_THAT(Camera::Main()->Position(), IsAt(Vec3(10, 2, -5)));
    EXPECT_THAT(view->Forward(), IsAt(Axis::Forward));

    walk->AddLook({450, -1000});
    RunFrames();
    EXPECT_NEAR(walk->xAxis.value, 90, 0.01f);
    EXPECT_THAT(view->Position(), IsAt(Vec3(9, 8, 0)));
}

TEST_F(RigTest, GlidesToTheRigThatTakesTheLead) {
    RunFrames();
    player->Find("Aim")->GetComponent<FreeLookCamera>()->priority = 2;
    RunFrames(10);
    EXPECT_THAT(view->Position(), IsAt(Vec3(0, 1.5f, -3.5f)));
    RunFrames(11);
    EXPECT_THAT(view->Position(), IsAt(Vec3(0, 1, -2)));

    player->Destroy();
    RunFrames(2);
    EXPECT_FALSE(view->GetComponent<CameraDirector>()->Live());
}

TEST_F(RigTest, ClosesInBeforeAWallAndBacksOutAfter) {
    walk->obstacles = LayerMask::Of(0);
    const Ref<Object> wall = Build("{position: [0, 0, -3.5], BoxCollider: {size: [20, 20, 1]}}");
    RunFrames();
    EXPECT_THAT(view->Position().z, testing::AllOf(testing::Gt(-3), testing::Lt(-2.5f)));

    wall->Destroy();
    RunFor(2);
    EXPECT_THAT(view->Position(), IsAt(Vec3(0, 2, -5)));
}

TEST_F(RigTest, StandsStillOnceAllButSettledYetFollowsWhatMovesOnSlowly) {
    walk->obstacles = LayerMask::Of(0);
    const Ref<Object> wall = Build("{position: [0, 0, -3.5], BoxCollider: {size: [20, 20, 1]}}");
    RunFrames();
    wall->Destroy();
    RunFor(3);  // Still backing out, by less and less in every frame.
    const Vec3 standing = view->Position();
    const Quat turned = view->Rotation();
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames();
        ASSERT_EQ(view->Position(), standing) << "frame " << frame;
        ASSERT_EQ(view->Rotation(), turned) << "frame " << frame;
    }
    EXPECT_LT(Distance(standing, Vec3(0, 2, -5)), 1e-4f);

    // Carried on by a twentieth of a millimetre in each frame, the view keeps within a tenth of one of its place.
    for (int frame = 0; frame < 200; ++frame) {
        player->SetPosition(player->Position() + Vec3(5e-5f, 0, 0));
        RunFrames();
        ASSERT_LT(Distance(view->Position(), player->Position() + Vec3(0, 2, -5)), 1.1e-4f) << "frame " << frame;
    }
}

TEST_F(RigTest, PressedAgainstAWallStaysThisSideOfItAndLeavesTheParentOut) {
    walk->obstacles = LayerMask::Of(0);
    walk->hideParentWithin = 1;
    const Ref<Object> wall = Build("{position: [0, 0, -0.5], BoxCollider: {size: [20, 20, 0.2]}}");
    RunFrames();
    EXPECT_GT(view->Position().z, -0.4f + 0.27f) << "the view stays out of the wall";
    EXPECT_EQ(Camera::Main()->hidden, player);

    wall->SetPosition({0, 0, -1.5f});
    RunFor(2);
    EXPECT_FALSE(Camera::Main()->hidden) << "it shows the parent again once it stands far enough off";
}

TEST_F(RigTest, PressedAgainstAWallLeavesOutTheBodyBesideTheHolderThatItHangsIn) {
    const Ref<Object> hero = Build(R"(
children:
  Holder:
    children:
      Rig:
        FreeLookCamera:
          priority: 2
          hideParentWithin: 1
          obstacles: [Default]
          aimOffset: [0, 2, 0]
          orbits: [{height: 8, radius: 1}, {height: 2, radius: 5}, {height: 0, radius: 3}]
  Body: {MeshRenderer: {}}
)");
    Build("{position: [0, 0, -0.5], BoxCollider: {size: [20, 20, 0.2]}}");
    RunFrames();
    EXPECT_EQ(Camera::Main()->hidden, hero);
}

TEST_F(RigTest, RisesOverTheGroundBehindRatherThanClosingIn) {
    walk->obstacles = LayerMask::Of(0);
    walk->yAxis.value = 0;
    const Ref<Object> bank = Build("{position: [0, 0, -6], BoxCollider: {size: [20, 2, 8]}}");
    RunFrames();
    EXPECT_GT(view->Position().z, -2.5f) << "a bank is a wall to a camera that knows no ground";

    walk->ground = LayerMask::Of(0);
    RunFor(2);
    EXPECT_THAT(view->Position(), IsAt(Vec3(0, 1.33f, -3)));

    // Such as a jetty over a swimmer.
    bank->Destroy();
    Build("{position: [0, 2.5, 0], BoxCollider: {size: [20, 0.2, 20]}}");
    RunFor(2);
    EXPECT_THAT(view->Position(), IsAt(Vec3(0, 0, -3))) << "it does not rise onto a deck that it cannot see through";
}

// Backed against a wall under eaves, where it can neither rise, nor dip, nor look down from over the head: left to
// itself it looks along the wall, but turned by hand towards the wall it keeps the hand's heading, as near as the wall
// lets it, and leaves the parent out.
TEST_F(RigTest, UnderEavesTurnedByHandItKeepsTheHandsHeading) {
    BackAgainstAWallUnderEaves();
    const auto shown = [&] { return Yaw(Flattened(view->Forward())); };
    RunFor(1);
    const float along = shown();
    ASSERT_GT(std::abs(along), 45) << "left to itself, it looks along the wall";

    walk->AddLook({-along, 0});
    RunFrames();
    EXPECT_NEAR(DeltaAngle(0, shown()), 0, 1);
    EXPECT_GT(view->Position().z, -0.8f + 0.27f) << "the view stays out of the wall";
    EXPECT_EQ(Camera::Main()->hidden, player);
}

// A heading written for it, as on signing in or by a dialogue, is kept as the hand's from the frame it is written,
// but for one turn: under eaves against a wall, where nothing on the written heading shows the parent, it turns once,
// while the parent stands there, to a heading that shows them, and keeps that; walked back under the eaves from the
// open, it turns nowhere by itself and leaves the parent out rather than swing along the wall.
TEST_F(RigTest, AWrittenHeadingIsKeptAsTheHandsAtOnce) {
    BackAgainstAWallUnderEaves();
    const auto shown = [&] { return DeltaAngle(0, Yaw(Flattened(view->Forward()))); };
    RunFor(1);
    ASSERT_GT(std::abs(shown()), 45) << "left to itself, it looks along the wall";

    walk->HoldHeading(0);
    RunFor(1);
    const float turned = shown();
    EXPECT_GT(std::abs(turned), 20) << "standing there, it turns to a heading that shows the parent";
    EXPECT_NE(Camera::Main()->hidden, player);
    RunFor(1);
    EXPECT_NEAR(shown(), turned, 1) << "and keeps the heading that it turned to";

    player->SetPosition({0, 0, 4});
    walk->xAxis.value = 5;
    RunFor(1);
    ASSERT_NEAR(shown(), 5, 1) << "out from under the eaves, it looks on its heading";
    float furthest = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        player->SetPosition({0, 0, 4 - frame / 15.0f});
        RunFrames();
        furthest = std::max(furthest, std::abs(DeltaAngle(5, shown())));
    }
    EXPECT_LT(furthest, 10) << "walked back under the eaves, it swung along the wall";
    EXPECT_EQ(Camera::Main()->hidden, player);
}

// Risen over a wall at the parent's back, it glides to where it finds room, but a turn of the hand turns it at once.
TEST_F(RigTest, RisenOverAWallItTurnsWithTheHandAtOnce) {
    walk->obstacles = LayerMask::Of(0);
    walk->keepsWithin = 2.5f;
    Build("{position: [0, 1.1, -1.5], BoxCollider: {size: [40, 2.2, 0.4]}}");
    RunFor(1);
    ASSERT_GT(view->Position().y, 3) << "it rises over the wall";
    for (int frame = 0; frame < 20; ++frame) {
        walk->AddLook({3, 0});
        RunFrames();
        EXPECT_NEAR(DeltaAngle(walk->xAxis.value, Yaw(Flattened(view->Forward()))), 0, 1) << "frame " << frame;
    }
}

TEST_F(RigTest, StandingStillItSeesPastSceneryThatComesOrGoesBeforeTheKnees) {
    walk->obstacles = walk->seenThrough = LayerMask::Of(0);
    RunFor(1);
    const Vec3 standing = view->Position();
    // Low before the knees, clear of the lines to the head and the middle of the body.
    const Vec3 beforeTheKnees{0, 0.6f, -1};
    const Ref<Object> post = Build("{position: [30, 0.6, -1], MeshRenderer: {}, BoxCollider: {size: [0.3, 0.3, 0.3]}}");
    // What the picture leaves out of the scene's own things, one piece at most here.
    const auto seenPast = [&] {
        RunFrames();
        EXPECT_EQ(view->Position(), standing) << "the view stands still throughout";
        const std::vector<Ref<Object>>& leftOut = Camera::Main()->sceneryLeftOut;
        EXPECT_LE(leftOut.size(), 1u);
        return leftOut.empty() ? Ref<Object>() : leftOut.front();
    };
    EXPECT_FALSE(seenPast());
    post->SetPosition(beforeTheKnees);
    EXPECT_EQ(seenPast(), post) << "moved in";
    post->SetPosition({30, 0.6f, -1});
    EXPECT_FALSE(seenPast()) << "moved out";
    const Ref<Object> put = Build("{position: [0, 0.6, -1], MeshRenderer: {}, BoxCollider: {size: [0.3, 0.3, 0.3]}}");
    EXPECT_EQ(seenPast(), put) << "put there";
    put->Destroy();
    RunFrames();
    EXPECT_FALSE(seenPast()) << "gone";
}

TEST_F(CameraTest, PathsAreMeasuredAndSearched) {
    using enum CameraPath::Units;
    const auto path = Build("{position: [0, 5, 0], CameraPath: {waypoints: [[0, 0, 0], [10, 0, 0], [40, 0, 0]]}}")
                          ->GetComponent<CameraPath>();
    EXPECT_THAT(path->PositionAt(1), IsAt(Vec3(10, 5, 0)));
    EXPECT_NEAR(path->PositionAt(25, Distance).x, 25, 0.1f);
    EXPECT_NEAR(path->PositionAt(0.5f, Normalized).x, 20, 0.1f);
    EXPECT_THAT(path->OrientationAt(2) * Axis::Forward, IsAt(Axis::Right));
    EXPECT_NEAR(path->PositionAt(path->FindClosest({23, 0, 9})).x, 23, 0.1f);
    // The search follows the path's object and its waypoints when they change.
    path->GetObject().SetPosition({0, 5, 30});
    EXPECT_NEAR(path->PositionAt(path->FindClosest({23, 0, 39})).x, 23, 0.1f);
    path->waypoints[2] = {10, 0, 40};
    EXPECT_NEAR(path->PositionAt(path->FindClosest({10, 0, 60})).z, 60, 0.5f);
    path->waypoints[2] = {40, 0, 0};
    path->GetObject().SetPosition({0, 5, 0});
    EXPECT_EQ(path->Standardize(3.5f, PathUnits), 2);
    path->looped = true;
    EXPECT_EQ(path->Standardize(3.5f, PathUnits), 0.5f);

    for (const std::size_t count : {1, 0}) {
        path->waypoints.resize(count);
        EXPECT_THAT(path->PositionAt(path->FindClosest({1, 2, 3}), Normalized), IsAt(Vec3(0, 5, 0)));
    }
}
