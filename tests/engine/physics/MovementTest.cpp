/*
 * Drives character controllers and rigid bodies through small scenes of blocks, terrain and
 * capsules, and checks where they end up. A controller moves within the call to Move, so most of
 * its tests run no frames, while bodies fall and slide as RunFor steps the simulation. Expected
 * places follow from the sizes in the scene: a controller stops about 0.3 m, and a body's capsule
 * 0.5 m, from what blocks it. Walk switches its controller off at the end, and tests that loop
 * over obstacles remove each one, or it would stand in the way of the next.
 */
#include "engine/base/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/World.h"
#include "tests/support/PhysicsTest.h"

using namespace engine;
using testing::SizeIs;

namespace {

const Vec3 GroundPush{0, -0.004f, 0};

class Movement : public PhysicsTest {
protected:
    using PhysicsTest::PhysicsTest;

    /// A box that stands on y = 0.
    static Ref<BoxCollider> PutBlock(Vec3 foot, Vec3 size) {
        // The collider is placed by its middle, so half the height is added to bring its underside
        // to the foot.
        return Put<BoxCollider>("Default", foot + Vec3(0, size.y / 2, 0), size);
    }
    // One metre thick with its middle at -0.5, so its top lies at y = 0.
    static void PutFloor() { Put<BoxCollider>("Ground", {0, -0.5f, 0}, Vec3(400, 1, 400)); }

    /// Moves as the game does: a push onto the ground, then the stride.
    static Vec3 Walk(Vec3 from, Vec3 velocity, float seconds) {
        // Each call puts down a new controller, so walks share no state but the scene itself.
        const auto walker = Put<CharacterController>("Player", from);
        // Fifty steps of 0.02 s make a second. Rounding keeps a quotient such as 6 / 4.5 from
        // losing a step.
        for (int step = 0; step < RoundToInt(seconds * 50); ++step) {
            walker->Move(GroundPush);
            walker->Move(velocity * 0.02f);
        }
        // Left active, this controller would block a later walk over the same ground.
        walker->SetActive(false);
        return walker->Position();
    }

    static Ref<RigidBody> PutBody(Vec3 foot) {
        const auto capsule = Put<CapsuleCollider>("Monster", foot);
        // Lifts the capsule by 1 m, so that the body's position is at its feet and reads y = 0
        // when it stands on the floor.
        capsule->SetCenter(Axis::Up);
        return capsule->AddComponent<RigidBody>();
    }
};

}  // namespace

TEST_F(Movement, AControllerWalksUpLowStepsOnly) {
    PutFloor();
    for (const float speed : {0.75f, 4.5f, 20.0f}) {
        for (const float height : {0.05f, 0.2f, 0.38f, 0.45f, 1.0f}) {
            // The block is 10 m deep around z = 7, so its front face is at z = 2. A controller
            // that can't climb it stops at 1.7, one radius short; one that can covers the full 6
            // m.
            const auto step = PutBlock({0, 0, 7}, {4, height, 10});
            const Vec3 expected = height < 0.4f ? Vec3(0, height, 6) : Vec3(0, 0, 1.7f);
            EXPECT_THAT(Walk({}, {0, 0, speed}, 6 / speed), IsNear(expected, 0.1f)) << height << " at " << speed;
            step->SetActive(false);
        }
    }
}

TEST_F(Movement, AControllerSlidesAlongAWallAndStopsInACorner) {
    PutFloor();
    // Ten blocks side by side make one wall with its face at x = 1. The seams between them must
    // not catch a controller that slides along it.
    for (float z = 0; z < 20; z += 2)
        PutBlock({2, 0, z}, {2, 3, 2});
    // Stopped at 1 - 0.3 - 0.01 = 0.69 along X, it still covers 3 * 4 = 12 m along Z: sliding
    // costs no speed along the wall.
    EXPECT_THAT(Walk({}, {3, 0, 3}, 4), IsNear(Vec3(0.69f, 0.01f, 12), 0.02f));
    PutBlock({0, 0, 6}, {20, 3, 2});
    EXPECT_THAT(Walk({}, {3, 0, 3}, 4), IsNear(Vec3(0.69f, 0.01f, 4.69f), 0.01f));
    // A single step of 100 m at a wall 2 m thick: the move must be swept, since a test of the end
    // point alone would find it clear beyond.
    EXPECT_THAT(Walk({-3, 0, 0}, {0, 0, 5000}, 0.02f), IsNear(Vec3(-3, 0.01f, 4.69f), 0.01f));
}

TEST_F(Movement, AControllerClimbsGentleSlopesAndIsStoppedBySteepOnes) {
    for (const float degrees : {20.0f, 43.0f, 48.0f, 70.0f}) {
        const float grade = std::tan(degrees * DegreesToRadians);
        // Flat up to z = 4, then rising by the grade for each metre.
        const auto hill = Put<TerrainCollider>(
            "Ground", {}, MakeTerrain({}, 20, [&](float, float z) { return std::max(z - 4, 0.0f) * grade; }));
        // Nine metres from z = 1 lead to z = 10, which is 6 m up the slope, so a gentle hill lifts
        // the walker by 6 * grade without slowing it. A steep one stops it just before the foot at
        // z = 4.
        const Vec3 end = Walk({9, 0, 1}, {0, 0, 4.5f}, 2);
        if (degrees < 45)
            EXPECT_THAT(end, IsNear(Vec3(9, 6 * grade, 10), 0.15f)) << degrees;
        else
            EXPECT_THAT(end, IsNear(Vec3(9, 0, 3.85f), 0.1f)) << degrees;

        // Starts on the surface at z = 8 and is given 4 s to settle. Another 4 s with only the
        // push onto the ground may then shift it by more than a centimetre only on slopes over 45
        // degrees.
        const Vec3 standing = Walk({9, 4 * grade, 8}, {}, 4);
        EXPECT_EQ(Distance(standing, Walk(standing, {}, 4)) > 0.01f, degrees > 45) << "slipping at " << degrees;
        hill->SetActive(false);
    }
}

TEST_F(Movement, TheGroundedFlagIsThatOfTheLastMove) {
    PutFloor();
    const auto walker = Put<CharacterController>("Player", {0, 1, 0});
    walker->Move(GroundPush);
    EXPECT_FALSE(walker->IsGrounded());
    EXPECT_FLOAT_EQ(walker->Position().y, 0.996f);
    // Far more than the metre left to fall, so the move ends on the floor.
    walker->Move({0, -5, 0});
    walker->Move(GroundPush);
    EXPECT_TRUE(walker->IsGrounded());
    // The ray starts at the walker's own feet and must meet the floor, not the walker.
    EXPECT_TRUE(Physics::Raycast(walker->Position(), -Axis::Up, 0.2f).value().collider != walker);
    // A rise of only 10 cm clears the flag, which says nothing of how near the ground still is.
    walker->Move({0, 0.1f, 0});
    EXPECT_FALSE(walker->IsGrounded());

    const Vec3 before = walker->Position();
    walker->SetEnabled(false);
    walker->Move({1, 0, 0});
    EXPECT_EQ(walker->Position(), before);
}

TEST_F(Movement, AControllerGetsOutOfWhatItWasPutInto) {
    Put<TerrainCollider>("Ground", {}, MakeTerrain({-10, 0, -10}, 20, [](float, float) { return 0; }));
    // With no velocity, one step is just the push down and an empty move, so whatever brings it
    // out is the controller's own doing.
    EXPECT_THAT(Walk({1, -1.2f, 1}, {}, 0.02f), IsNear(Vec3(1, 0, 1), 0.02f));
    PutBlock({5, 0, 0}, {2, 3, 2});
    // The block's face is at x = 4 and the walker starts 0.1 m inside it; the shortest way out
    // leaves it one radius off, at 3.7.
    EXPECT_THAT(Walk({4.1f, 0, 0}, {}, 0.02f), IsNear(Vec3(3.7f, 0, 0), 0.02f));
    Put<CapsuleCollider>("Monster", {-5, 1, 0});
    // The two radii add up: 0.5 + 0.3 = 0.8 m between the middles.
    EXPECT_THAT(Walk({-5, 0, 0.4f}, {}, 0.02f), IsNear(Vec3(-5, 0, 0.8f), 0.02f));
}

TEST_F(Movement, ARandomWalkNeverPassesThroughTheTerrainOrItsProps) {
    RandomSource random(7);
    const Vec3 corner{960, 0, 1060};
    const Vec3 middle = corner + Vec3(30, 0, 30);
    const auto terrain = MakeTerrain(corner, 60, [&](float x, float z) {
        return 5 + 3 * std::sin(x / 5) * std::cos(z / 4) + random.Range(0.0f, x / 15);
    });
    terrain->props.push_back(BoxProp("Default", middle, {3, 40, 3}));
    Put<TerrainCollider>("Ground", {}, terrain);
    const auto walker = Put<CharacterController>("Player", middle + Vec3(5, 20, 5));

    Vec3 velocity;
    float travelled = 0;
    for (int step = 0; step < 10'000; ++step) {
        const Vec3 before = walker->Position();
        // A new heading every 25 steps also ends the fall gathered so far. The pull towards the
        // middle grows with the distance, which keeps the walker from straying off the terrain.
        if (step % 25 == 0)
            velocity = random.InsideUnitSphere() * 14.0f + Flattened(middle - before) * 0.5f;
        velocity.y -= 0.8f;
        // Every 97th step is ten times as long, as after a frame that took too long, to try moves
        // that could leap over a ridge.
        walker->Move(velocity * (step % 97 == 0 ? 0.2f : 0.02f));
        const Vec3 at = walker->Position();
        travelled += Length(Flattened(at - before));
        ASSERT_GT(at.y, terrain->HeightAt(at.x, at.z)) << "step " << step;
        // A ball as wide as the controller, resting on its feet, must be clear of both the ground
        // and the prop.
        ASSERT_FALSE(Physics::CheckSphere(at + Axis::Up * 0.3f, 0.3f, Layers::Mask({"Default", "Ground"}))) << step;
    }
    // A walker wedged in one place would pass every check above, so it must also have covered some
    // ground.
    EXPECT_GT(travelled, 1000) << "it got stuck";
}

TEST_F(Movement, RunningIntoSomeoneTellsThemOnceWithTheImpulse) {
    struct Townsman : Component, CollisionListener {
        void OnCollisionEnter(const Collision& collision) override { bumps.push_back(collision); }
        std::vector<Collision> bumps;
    };
    PutFloor();
    const auto townsman = Put<CapsuleCollider>("NPC", {0, 1, 2})->AddComponent<Townsman>();
    const auto walker = Put<CharacterController>("Player", {});
    // They meet after about 1.2 m, near step 15, and the walker keeps pushing for the remaining
    // steps. These must not count as new encounters.
    for (int step = 0; step < 50; ++step) {
        walker->Move({0, 0, 0.08f});
        RunFrames();
    }
    ASSERT_THAT(townsman->bumps, SizeIs(1));
    EXPECT_EQ(townsman->bumps[0].collider, walker);
    // 0.08 m in a step of 0.02 s is 4 m/s, which with a mass of 70 gives an impulse of 280.
    EXPECT_THAT(townsman->bumps[0].impulse, IsNear(Vec3(0, 0, 70 * 4), 1.0f));
}

TEST_F(Movement, ABodyFallsLandsAndSlidesToRest) {
    PutFloor();
    const auto body = PutBody({0, 10, 0});
    RunFor(1);
    EXPECT_NEAR(body->Position().y, 10 - 9.81f / 2, 0.15f);
    // A fall of 10 m takes about 1.43 s, so it has landed well within the two seconds.
    RunFor(1);
    EXPECT_THAT(body->Position(), IsNear(Vec3(0), 0.02f));

    body->mass = 2;
    // An impulse of 12 on a mass of 2 gives 6 m/s. Friction of 0.6 stops that after 36 / 11.77,
    // about 3.06 m, in just over a second, so the velocity must then be exactly zero, with no
    // creep left.
    body->AddImpulse({12, 0, 0});
    RunFor(2);
    EXPECT_EQ(body->Velocity(), Vec3(0));
    EXPECT_NEAR(body->Position().x, 6 * 6 / (2 * 0.6f * 9.81f), 0.1f);
}

TEST_F(Movement, AChargePassesCharactersAndEndsAtAWall) {
    PutFloor();
    PutBlock({0, 0, 11}, {9, 3, 2});
    Put<CharacterController>("Player", {0, 0, 4});
    const auto body = PutBody({});
    body->useGravity = false;
    // Unhindered it would reach z = 20 within the second. The character at z = 4 must not hold it
    // up, while the wall's face at z = 10 stops it one radius short.
    body->SetVelocity({0, 0, 20});
    RunFor(1);
    EXPECT_THAT(body->Position(), IsNear(Vec3(0, 0, 9.5f), 0.03f));
    EXPECT_THAT(body->Velocity(), IsNear(Vec3(0), 0.01f));

    // With gravity off nothing slows the rise, so a push of 3 m/s lifts it 3 m in a second.
    body->AddExplosionImpulse(3, body->Position(), 1, 1);
    RunFor(1);
    EXPECT_NEAR(body->Position().y, 3, 0.03f);

    // Once kinematic, it ignores the impulse, and MovePosition takes it past the wall that stopped
    // it before.
    body->SetKinematic(true);
    body->AddImpulse({5, 0, 0});
    body->MovePosition({0, 0, 20});
    RunFor(1);
    EXPECT_THAT(body->Position(), IsNear(Vec3(0, 0, 20), 1e-4f));
}

// A body that moves on its legs carries a longer body above them, as a horse does: driven at a wall, it stops where
// that body's front meets it, not where the legs would, and driven aslant it slides along the wall.
TEST_F(Movement, ABodysOtherSolidsStopItWhereTheyMeetAWallAndSlideAlongIt) {
    PutFloor();
    PutBlock({0, 0, 11}, {9, 3, 2});
    const auto body = PutBody({});
    body->useGravity = false;
    // Half its length of 3 m reaches 1.5 m ahead, so the wall at z = 10 stops the body at 8.5.
    const auto along = Put<BoxCollider>("Monster", {0, 1.5f, 0}, Vec3(0.4f, 0.4f, 3));
    along->GetObject().SetParent(body->GetObject());
    body->SetVelocity({0, 0, 20});
    RunFor(1);
    EXPECT_THAT(body->Position(), IsNear(Vec3(0, 0, 8.5f), 0.03f)) << "the legs alone stop at 9.5";
    EXPECT_THAT(body->Velocity(), IsNear(Vec3(0), 0.01f));

    // Half a second at 4 m/s along X gives 2 m, though the part of the motion into the wall is
    // lost.
    body->SetVelocity({4, 0, 4});
    RunFor(0.5f);
    EXPECT_NEAR(body->Position().x, 2, 0.1f);
    EXPECT_NEAR(body->Position().z, 8.5f, 0.03f);
}

// A body that carries a long one over its legs, as a horse does, turned a quarter turn beside a wall: that body's
// corner meets the wall at 24.3 degrees, and from there it eases away from the wall on its legs as it turns on, till
// its end stands against the wall's face, 0.8 m off, with its legs 0.7 m off the other way. Between two walls, it has
// no room to ease away, and stops where it meets them; in the open, or kinematic, it turns all the way where it stands.
TEST_F(Movement, ABodyTurnedBesideAWallEasesAwayFromItAndStopsOnlyWhereBoxedIn) {
    PutFloor();
    // The near face is at x = 0.8. The long box, 0.2 m to a side and 1.5 m to an end, first
    // touches it where 1.5 * sin + 0.2 * cos = 0.8, at about 24.3 degrees. Turned fully it needs
    // 1.5 m, hence the legs at -0.7.
    PutBlock({1, 0, 0}, {0.4f, 3, 20});
    // Their faces leave 0.8 m on either side of x = -10, so easing away from one would run into
    // the other.
    for (const float x : {-11.0f, -9.0f})
        PutBlock({x, 0, 20}, {0.4f, 3, 20});
    const struct {
        const char* where;
        Vec3 at;
        bool kinematic;
        float turned;
        /// Where its legs stand then.
        Vec3 stands;
    } cases[] = {{"beside the wall", {0, 0, 0}, false, 90, {-0.7f, 0, 0}},
                 {"between two walls", {-10, 0, 20}, false, 24.3f, {-10, 0, 20}},
                 {"in the open", {-5, 0, 0}, false, 90, {-5, 0, 0}},
                 {"kinematic, beside the wall", {0, 0, 0}, true, 90, {0, 0, 0}}};
    for (const auto& [where, at, kinematic, turned, stands] : cases) {
        SCOPED_TRACE(where);
        const auto body = PutBody(at);
        body->useGravity = false;
        body->SetKinematic(kinematic);
        const auto along = Put<BoxCollider>("Monster", at + Vec3(0, 1.5f, 0), Vec3(0.4f, 0.4f, 3));
        along->GetObject().SetParent(body->GetObject());
        RunFrames();
        // MoveRotation tells whether the whole turn was made, so it must return false only between
        // the two walls.
        EXPECT_EQ(body->MoveRotation(AngleAxis(90, Axis::Up)), turned == 90);
        EXPECT_NEAR(Yaw(body->GetObject().Forward()), turned, 0.3f);
        EXPECT_THAT(Flattened(body->Position()), IsNear(stands, 0.02f));
        // The first and last cases use the same spot, so the body has to be gone before the next
        // one is put there.
        body->GetObject().Destroy();
        RunFrames();
    }
}

// A crowd that is destroyed in one frame costs the lists of controllers, of bodies and of a scene's roots one pass
// each, not a search and a shift for every one; those that stay keep their order, and keep moving.
TEST_F(Movement, ACrowdDestroyedTogetherCostsEachListOnePass) {
    PutFloor();
    // Two sizes, so that a cost growing with the square of the crowd can't hide in a small one: of
    // 400 places, 320 empty, taking 640 objects with them.
    for (const int crowd : {50, 400}) {
        SCOPED_TRACE(crowd);
        std::vector<Ref<Object>> leaving;
        std::vector<Ref<RigidBody>> staying;
        for (int i = 0; i < crowd; ++i) {
            const Vec3 place(static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3 + 100);
            // Every fifth place holds a body that stays, which scatters the survivors among those
            // that leave and puts their order to the test.
            if (i % 5 == 0) {
                staying.push_back(PutBody(place + Vec3(0, 5, 0)));
                continue;
            }
            leaving.push_back(&Put<CharacterController>("Player", place)->GetObject());
            leaving.push_back(&PutBody(place + Vec3(1, 0, 0))->GetObject());
        }
        RunFrames();

        Simulation& simulation = Service<Simulation>();
        World& world = Service<World>();
        const size_t roots = world.AllRoots().size();
        // The step counters only run up, so the cost is the difference between two readings.
        const size_t before = simulation.controllers.Steps() + simulation.freeBodies.Steps() + world.RootSteps();
        for (const Ref<Object>& object : leaving)
            object->Destroy();
        RunFrames(2);
        const size_t steps =
            simulation.controllers.Steps() + simulation.freeBodies.Steps() + world.RootSteps() - before;
        // One pass over a list takes no more steps than there were roots, and there are three
        // lists.
        EXPECT_LE(steps, 3 * roots);

        std::vector<Ref<RigidBody>> stepped;
        for (const Ref<RigidBody>& body : simulation.freeBodies.Members())
            stepped.push_back(body);
        EXPECT_EQ(stepped, staying);
        EXPECT_TRUE(simulation.controllers.Members().empty());
        for (const Ref<RigidBody>& body : staying) {
            // They started 5 m up, so being lower shows that they are still stepped after the
            // lists were closed up.
            EXPECT_LT(body->Position().y, 5);
            body->GetObject().Destroy();
        }
        RunFrames();
        EXPECT_EQ(world.AllRoots().size(), roots - leaving.size() - staying.size());
    }
}

/// A client that draws off screen or not at all, or the server.
struct DrawnMovement : Movement, testing::WithParamInterface<std::pair<Side, Devices>> {
    // Hands the base a function that writes the test's parameter into the options, so one fixture
    // serves every pairing of side and devices.
    DrawnMovement()
        : Movement([](ApplicationOptions& options) { std::tie(options.side, options.devices) = GetParam(); }) {}
};

// A client glides whether or not it draws, so that a walk steered by its view goes the same way in both.
TEST_P(DrawnMovement, GlidesBetweenStepsOnAClientWithoutTheGameSeeingIt) {
    const auto walker = Put<CharacterController>("Player", {});
    std::vector<float> drawn;
    int steps = 0;
    app.AddSystem(Phase::PhysicsUpdate, [&] {
        // Physics must see the exact place of the last step, in whole metres, even if the frame
        // before was drawn somewhere between two steps.
        EXPECT_EQ(walker->Position().x, steps++);
        walker->Move(Axis::Right);
    });
    app.AddSystem(Phase::Present, [&] { drawn.push_back(walker->Position().x); });
    // Twenty frames of 7 ms make 140 ms, or about seven steps of 20 ms. At a metre a step, gliding
    // covers 0.007 / 0.02 = 0.35 m in each frame.
    RunFrames(20, 0.007f);
    const bool glides = GetParam().first == Side::Client;
    // The first frames are left out, as the first step of 20 ms falls due only after two or three
    // of them and there is nothing to glide between yet.
    for (std::size_t frame = 4; frame < drawn.size(); ++frame)
        if (glides)
            EXPECT_NEAR(drawn[frame] - drawn[frame - 1], 0.35f, 1e-3f);
        else
            EXPECT_EQ(drawn[frame], std::round(drawn[frame])) << "the server has only whole steps";
    // Without steps the walker would stand at 0, and the server's check for whole numbers would
    // pass for nothing.
    EXPECT_GT(steps, 5);
}

INSTANTIATE_TEST_SUITE_P(Sides, DrawnMovement,
                         testing::Values(std::pair(Side::Client, Devices::Offscreen),
                                         std::pair(Side::Client, Devices::None),
                                         std::pair(Side::Server, Devices::None)));
