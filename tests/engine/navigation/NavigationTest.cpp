/*
 * Checks path finding and crowd movement, mostly on a small field with a wall and a pond, and once
 * on the baked mesh of an island. The fixture only prepares terrain data and a baker; Load bakes
 * the mesh and puts terrain and surface into the scene, so a test that leaves it out runs without
 * a mesh. Agents then get destinations, the engine runs for some frames, and the tests look at
 * where the agents stand, what distance they report as left, and whether they entered the wall or
 * each other. Two tests build applications of their own to vary the number of threads.
 */
#include "engine/content/Resources.h"
#include "engine/navigation/AvoidanceObstacle.h"
#include "engine/navigation/DestinationFollower.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/support/PhysicsTest.h"

using namespace engine;
using testing::AllOf, testing::Gt, testing::Lt, testing::Optional;

namespace {

/// A level field of 80 m at y = 5, with a wall across its middle from x = 20 to 60 and a pond beyond x = 72.
class WalledField : public PhysicsTest {
protected:
    WalledField() {
        // The ground beyond x = 72 lies at 3.2, so the water there is 0.8 deep, which the tests
        // below expect to be too deep to walk in.
        terrain->waterLevel = 4;
        // The sizes are full extents and the height counts up from the given position. The wall
        // covers x 20 to 60, z 38 to 42 and y 5 to 8; the low platform has its top at 5 + 0.3 =
        // 5.3.
        terrain->props = {BoxProp("Default", {40, 5, 40}, {40, 3, 4}), BoxProp("Ground", {10, 5, 10}, {6, 0.3f, 6})};
        // The wall is on "Default", so its top is no place to walk and it only blocks the way.
        baker.walkable = Layers::Mask({"Ground"});
    }

    // Bakes from the terrain and baker as they are now, so a test must change either of them
    // before this call.
    void Load() {
        Put<TerrainCollider>("Ground", {}, terrain)
            ->AddComponent<NavSurface>(std::make_shared<NavMesh>(baker.Bake(terrain)));
    }

    static Ref<NavAgent> PutAgent(Vec3 position) {
        const auto agent = Put<NavAgent>("Monster", position);
        agent->groundMask = Layers::Mask({"Ground"});
        return agent;
    }

    // Tests the bare box without an agent's radius, and ignores height: a centre exactly on a
    // face, such as z = 42, counts as outside.
    static bool IsInWall(Vec3 at) { return std::abs(at.x - 40) < 20 && std::abs(at.z - 40) < 2; }

    std::shared_ptr<TerrainData> terrain = MakeTerrain({}, 80, [](float x, float) { return x > 72 ? 3.2f : 5; });
    NavMeshBaker baker;
};

}  // namespace

TEST_F(WalledField, TheNearestWalkablePointIsOutOfWallsAndDeepWater) {
    const Navigation& navigation = Service<Navigation>();
    // Without a mesh the answer is empty, not the point that was asked about.
    EXPECT_FALSE(navigation.NearestWalkable({30, 5, 30}));
    Load();
    // Pairs of a point and its expected answer: high above the field, just inside one face of the
    // wall, on top of the wall near the other face, in the pond, and on the platform. The faces
    // are at z = 38 and 42, so 37.3 and 42.7 leave 0.7 m of clearance for an agent.
    const std::pair<Vec3, Vec3> cases[] = {{{30, 20, 20}, {30, 5, 20}},
                                           {{30, 5, 39.5f}, {30, 5, 37.3f}},
                                           {{30, 8, 41}, {30, 5, 42.7f}},
                                           {{77, 3, 20}, {73.1f, 4, 20}},
                                           {{10, 5.3f, 10}, {10, 5.3f, 10}}};
    for (const auto& [point, nearest] : cases)
        EXPECT_THAT(navigation.NearestWalkable(point), Optional(IsNear(nearest, 0.6f)));
    EXPECT_FALSE(navigation.NearestWalkable({-200, 5, 0}));
    // The middle of the wall is 2 m from either face, beyond the search distance of 1.
    EXPECT_FALSE(navigation.NearestWalkable({30, 5, 40}, 1));
}

TEST_F(WalledField, TheBakeNoticesChangedInputsAndDamagedFiles) {
    // Taking the fingerprint twice from unchanged input must leave one entry in the set. The
    // changes below pile up on one another, and each of the four must add an entry, which makes
    // five.
    std::set fingerprints{baker.Fingerprint(terrain), baker.Fingerprint(terrain)};
    const std::function<void()> changes[] = {[&] { terrain->props[0].instances[0].yaw = 1; },
                                             [&] { terrain->waterLevel = 3; }, [&] { baker.agentRadius = 1; },
                                             [&] { terrain->SetHeights(2, {0, 0, 0, 9}); }};
    for (const auto& change : changes) {
        change();
        fingerprints.insert(baker.Fingerprint(terrain));
    }
    EXPECT_EQ(fingerprints.size(), 1 + std::size(changes));

    terrain->waterLevel.reset();
    std::string bytes = baker.Bake(terrain);
    EXPECT_THROW(NavMesh(bytes.substr(0, 10)), std::runtime_error);
    // Flips a single bit in the middle, which must be noticed on loading just as the cut-off file
    // is.
    bytes[bytes.size() / 2] ^= 1;
    EXPECT_THROW(NavMesh{bytes}, std::runtime_error);
}

TEST_F(WalledField, AnAgentKnowsItsPathAtOnceAndEndsInsideItsStopDistance) {
    Load();
    const auto agent = PutAgent({25, 5, 30});
    agent->stopDistance = 1;
    agent->SetDestination({25, 5, 50});
    // No frame has run since the destination was set. The way goes round the wall's end at about x
    // = 19.3: two slanting legs of about 9.3 m and 5.4 m along the end make about 24 m.
    EXPECT_NEAR(agent->RemainingDistance(), 24, 1);
    EXPECT_FALSE(agent->ReachedEndOfPath());

    RunFor(1);
    EXPECT_NEAR(agent->Speed(), agent->maxSpeed, 0.01f);
    EXPECT_LT(Angle(agent->GetObject().Forward(), agent->Velocity()), 1);
    agent->isStopped = true;
    RunFor(1);
    EXPECT_EQ(agent->Speed(), 0);

    agent->isStopped = false;
    RunFor(7, 0.1f);
    EXPECT_TRUE(agent->ReachedDestination());
    // The agent comes to rest inside its stop distance of 1, not on the destination itself.
    EXPECT_THAT(agent->RemainingDistance(), AllOf(Gt(0.6f), Lt(1)));
    EXPECT_NEAR(agent->Position().y, 5, 0.01f);

    // This point is in the deep water, so the path ends at the shore: the agent gets to the end of
    // its path but not to its destination.
    agent->SetDestination({79, 3, 50});
    RunFor(20);
    EXPECT_TRUE(agent->ReachedEndOfPath());
    EXPECT_FALSE(agent->ReachedDestination());

    // Set down at y = 7 above the platform, it must come to rest on the platform's top at 5.3 and
    // not on the field at 5.
    agent->Teleport({10, 7, 10});
    RunFor(1);
    EXPECT_THAT(agent->Position(), IsNear(Vec3(10, 5.3f, 10), 0.01f));
}

TEST_F(WalledField, AFollowerTracksItsTargetRoundTheWallAndRoundAPlayer) {
    Load();
    // Stands halfway along the straight line from the agent to its target, so the agent has to
    // swerve.
    const auto player = Put<AvoidanceObstacle>("Player", {15, 5, 30});
    const auto target = Object::Create("Target");
    target->SetPosition({25, 5, 30});
    const auto agent = PutAgent({5, 5, 30});
    agent->AddComponent<DestinationFollower>()->SetTarget(target);
    EXPECT_NEAR(agent->RemainingDistance(), 20, 0.5f);

    float closest = 99;
    for (int frame = 0; frame < 1000; ++frame) {
        // The target rests at first, so that the agent can catch up past the player. Then it goes
        // straight through the wall, 16 m at 0.06 a frame, which takes about 267 frames and leaves
        // some 380 for the agent to follow round the end.
        if (frame > 350)
            target->SetPosition(MoveTowards(target->Position(), {25, 5, 46}, 0.06f));
        RunFrames();
        closest = std::min(closest, Distance(agent->Position(), player->Position()));
        ASSERT_FALSE(IsInWall(agent->Position()));
    }
    EXPECT_GT(closest, 0.8f);
    EXPECT_THAT(agent->Position(), IsNear(target->Position(), 0.3f));
}

TEST_F(WalledField, AnAgentYieldsToItsBodyAndCarriesOnFromWhereItWasLeft) {
    Load();
    const auto body = Put<RigidBody>("Monster", {30, 5, 30});
    body->useGravity = false;
    const auto agent = body->AddComponent<NavAgent>();
    agent->groundMask = Layers::Mask({"Ground"});
    agent->SetDestination({35, 5, 30});
    // While the body is not kinematic it decides the movement: one second at this velocity leads
    // from (30, 5, 30) to (30, 8, 27), whatever the agent's destination.
    body->SetVelocity({0, 3, -3});
    RunFor(1);
    EXPECT_THAT(agent->Position(), IsNear(Vec3(30, 8, 27), 0.01f));

    // Gives the movement back to the agent, now 3 m above the ground. It still has its destination
    // and must walk there once it has landed.
    body->SetKinematic(true);
    RunFor(0.2f);
    EXPECT_GT(agent->Position().y, 7) << "it falls, and does not snap down";
    RunFor(3);
    EXPECT_THAT(agent->Position(), IsNear(Vec3(35, 5, 30), 0.2f));

    // With no speed of its own, the agent moves only by the dash: 50 steps of 0.4 m would take it
    // 20 m, from z = 30 through the wall to z = 50.
    agent->maxSpeed = 0;
    for (int step = 0; step < 50; ++step) {
        body->MovePosition(body->Position() + Axis::Forward * 0.4f);
        RunFrames();
    }
    EXPECT_LT(agent->Position().z, 38) << "a dash ends at the wall";
}

TEST_F(WalledField, AnAgentCarriesOnFromWhereAMoveOfItsParentTookIt) {
    Load();
    const Ref<Object> cart = Object::Create("Cart");
    const Ref<Object> rider = Object::Create("Rider", cart);
    rider->SetLayer(Layers::Index("Monster"));
    rider->SetPosition({25, 5, 30});
    const auto agent = rider->AddComponent<NavAgent>();
    agent->groundMask = Layers::Mask({"Ground"});
    agent->SetDestination({25, 5, 36});
    RunFor(0.5f);
    const Vec3 before = agent->Position();
    ASSERT_GT(agent->Speed(), 1);

    // Takes the rider 8 m along x in the middle of its walk. The agent must accept the new place
    // and find its way from there, not jump back to the position it had worked out itself.
    cart->SetPosition({8, 0, 0});
    RunFrames();
    EXPECT_NEAR(agent->Position().x, before.x + 8, 0.1f) << "the agent walks on from where the cart put it";
    RunFor(4);
    EXPECT_THAT(agent->Position(), IsNear(Vec3(25, 5, 36), 0.3f)) << "and back to its destination";
}

TEST_F(WalledField, WithoutAMeshAgentsWalkStraightAndStopShortOfATakenGoal) {
    // No Load here, so there is neither mesh nor terrain. The sitter cannot move off the goal, and
    // the other has to end its path beside it, with about 1.25 m between their centres.
    const auto sitter = PutAgent({10, 0, 0});
    sitter->maxSpeed = 0;
    const auto agent = PutAgent({});
    agent->SetDestination(sitter->Position());
    RunFor(6);
    EXPECT_TRUE(agent->ReachedEndOfPath());
    EXPECT_EQ(agent->Speed(), 0);
    EXPECT_NEAR(Distance(agent->Position(), sitter->Position()), 1.25f, 0.3f);
}

TEST_F(WalledField, TwoHundredAgentsGetRoundTheWallToTheirGoals) {
    Load();
    std::vector<Ref<NavAgent>> agents;
    for (int i = 0; i < 200; ++i) {
        // Half go each way, so that the two streams meet at the ends of the wall.
        const float side = i % 2 ? 1 : -1;
        // Reads as (i / 2) % 20, so the two agents of a pair share one of 20 columns from x = 21
        // to 59. For i = 43 the side is 1, x is 23, the row is 1 and the depth 10: it starts at z
        // = 50 and heads for z = 40 - 22 = 18.
        const Vec3 offset(21 + i / 2 % 20 * 2, 0, 0);
        const int row = i / 40;
        const float depth = 8 + row * 2;
        agents.push_back(PutAgent(offset + Vec3(0, 5, 40 + side * depth)));
        agents.back()->SetDestination(offset + Vec3(0, 5, 40 - side * (depth + 12)));
    }

    int looks = 0;
    int squashed = 0;
    const auto arrived = [](const Ref<NavAgent>& agent) { return agent->ReachedDestination(); };
    for (int second = 0; second < 60 && !std::ranges::all_of(agents, arrived); ++second) {
        RunFor(1, 0.05f);
        for (const auto& agent : agents) {
            ASSERT_FALSE(IsInWall(agent->Position()));
            ++looks;
            // Counts an agent once per look if another's centre is nearer than one radius. Two of
            // equal size touch at two radii, so this is a deep overlap and not mere contact.
            squashed += std::ranges::any_of(agents, [&](const Ref<NavAgent>& other) {
                return other != agent && Distance(agent->Position(), other->Position()) < agent->radius;
            });
        }
    }
    EXPECT_EQ(std::ranges::count_if(agents, arrived), 200);
    // The loop ends as soon as all have arrived, so the number of looks varies and the limit is a
    // share of it, one in sixteen.
    EXPECT_LT(squashed, looks / 16) << "without avoidance it is one in six";
}

// The crowd's advice is worked out on the engine's threads: two streams that meet at the ends of the wall, players
// who cross them and agents held by their bodies must walk the same, to the bit, whatever their number.
TEST_F(WalledField, ACrowdWalksTheSameOnOneThreadAndOnMany) {
    // Baked once and shared by the walks, so that they differ only in their number of threads.
    const auto mesh = std::make_shared<NavMesh>(baker.Bake(terrain));
    const auto walk = [&](int threads) {
        TemporaryFolder folder;
        TestLog log;
        // The scope below makes this application the one that Put and Object::Create fill.
        // Declared after the folder and the log, it is destroyed before them.
        Application app(TestOptionsOnThreads(folder, log, threads));
        const Application::Scope scope(app);

        Put<TerrainCollider>("Ground", {}, terrain)->AddComponent<NavSurface>(mesh);
        std::vector<Ref<NavAgent>> agents;
        for (int i = 0; i < 120; ++i) {
            const float side = i % 2 ? 1 : -1;
            const Vec3 offset(21 + i / 2 % 20 * 2, 0, 0);
            const float depth = 8 + i / 40 * 2;
            agents.push_back(PutAgent(offset + Vec3(0, 5, 40 + side * depth)));
            agents.back()->SetDestination(offset + Vec3(0, 5, 40 - side * (depth + 12)));
            // Agents 0, 30, 60 and 90 are held by their bodies.
            if (i % 30 == 0)
                agents.back()->AddComponent<RigidBody>()->useGravity = false;
        }
        // They stand alternately at x = 18 and 62, just past the wall's ends, and cross towards
        // the other side at 0.1 m a frame, 20 m in all, through the streams of agents.
        std::vector<Ref<AvoidanceObstacle>> players;
        for (int i = 0; i < 16; ++i)
            players.push_back(Put<AvoidanceObstacle>("Player", {18 + i % 2 * 44, 5, 26 + i * 1.5f}));
        // One carried by a moving parent, and a second on a player's object.
        const Ref<Object> cart = Object::Create("Cart");
        const Ref<Object> rider = Object::Create("Rider", cart);
        rider->SetPosition({40, 5, 30});
        rider->AddComponent<AvoidanceObstacle>();
        players[3]->GetObject().AddComponent<AvoidanceObstacle>();
        // Agents whose moves must wait for the main thread: one held by another agent, which moves it, and two
        // that share an object.
        const Ref<Object> held = Object::Create("Held", agents[7]->GetObject());
        held->SetPosition(agents[7]->Position() + Vec3(1, 0, 0));
        const Ref<Object> shared(&agents[9]->GetObject());
        for (const Ref<Object>& object : {held, shared, shared}) {
            const auto agent = object->AddComponent<NavAgent>();
            agent->groundMask = Layers::Mask({"Ground"});
            agent->SetDestination(object->Position() + Vec3(-6, 0, 3));
            agents.push_back(agent);
        }

        // One position per agent and frame, in the order of the agents: 120 + 3 agents over 200
        // frames make 24,600 entries. Entry n belongs to frame n / 123 and agent n % 123.
        std::vector<Vec3> path;
        int close = 0;
        for (int frame = 0; frame < 200; ++frame) {
            for (int i = 0; i < std::ssize(players); ++i)
                players[i]->GetObject().SetPosition(players[i]->Position() + Vec3(i % 2 ? -0.1f : 0.1f, 0, 0));
            cart->SetPosition(cart->Position() + Vec3(0, 0, 0.1f));
            app.RunFrame(0.05f);
            for (const Ref<NavAgent>& agent : agents) {
                path.push_back(agent->Position());
                close += std::ranges::count_if(players, [&](const Ref<AvoidanceObstacle>& player) {
                    return Distance(agent->Position(), player->Position()) < 1.5f;
                });
            }
        }
        // So that the players are sure to have been steered round.
        EXPECT_GT(close, 100);
        return path;
    };
    const std::vector<Vec3> alone = walk(1);
    // Where each walk first parts from the one on one thread, frame by frame and agent by agent.
    const auto parting = [&](const std::vector<Vec3>& path) {
        return std::ranges::mismatch(path, alone).in1 - path.begin();
    };
    // An index equal to the length means that no position differs; a smaller one tells the frame
    // and the agent where the walks part.
    EXPECT_EQ(parting(walk(4)), std::ssize(alone));
    EXPECT_EQ(parting(walk(3)), std::ssize(alone));
}

// A raft that one agent carries is ground for another: the later agent stands on it wherever it has just been
// carried, in the same frame, as when every agent moved in turn.
TEST_F(WalledField, AnAgentStandsOnTheGroundThatAnAgentBeforeItCarriedThereInTheSameFrame) {
    for (const int threads : {1, 4}) {
        TemporaryFolder folder;
        TestLog log;
        Application app(TestOptionsOnThreads(folder, log, threads));
        const Application::Scope scope(app);
        Load();
        // It keeps to the mesh's height, so that it does not climb its own deck.
        const auto raft = Put<NavAgent>("Ground", {30, 5, 26});
        // The deck reaches 1 m from the raft's centre to each side, and its top is 0.3 above the
        // raft's position; the checks below rest on both numbers.
        raft->GetObject().AddComponent<BoxCollider>(Vec3(2, 0.6f, 2));
        // Avoidance is off for both, or they would steer round each other and the raft might not
        // pass beneath the walker.
        raft->avoidance = false;
        raft->SetDestination({50, 5, 26});
        const auto walker = PutAgent({40, 5, 24.5f});
        walker->avoidance = false;
        walker->maxSpeed = 0.6f;
        walker->SetDestination({40, 5, 28});

        int aboard = 0, ashore = 0;
        for (int frame = 0; frame < 160; ++frame) {
            // Turns the raft back at either end, so that it crosses the walker's line at x = 40
            // again and again.
            if (raft->ReachedEndOfPath())
                raft->SetDestination({raft->Position().x < 40 ? 50.0f : 30.0f, 5, 26});
            app.RunFrame(0.05f);
            const Vec3 off = walker->Position() - raft->Position();
            const float edge = std::max(std::abs(off.x), std::abs(off.z));
            // Within 5 cm of the deck's edge either height may be right, so such frames are not
            // judged.
            if (std::abs(edge - 1) < 0.05f)
                continue;
            const bool onDeck = edge < 1;
            (onDeck ? aboard : ashore) += 1;
            ASSERT_NEAR(walker->Position().y, onDeck ? raft->Position().y + 0.3f : 5, 1e-3f)
                << "frame " << frame << " on " << threads << " threads";
        }
        EXPECT_GT(aboard, 5);
        EXPECT_GT(ashore, 5);
    }
}

// Asking only whether the way left is short must give what measuring all of it gives, on every frame of a walk
// round the wall and up to the goal.
TEST_F(WalledField, WhetherTheWayLeftIsShortAgreesWithItsMeasureOnEveryFrame) {
    Load();
    std::vector<Ref<NavAgent>> agents;
    for (int i = 0; i < 8; ++i) {
        // Starts run from x = 22 to 57 and goals from 58 down to 23, so the ways cross and lead
        // round both ends of the wall.
        agents.push_back(PutAgent({22 + i * 5.0f, 5, 30}));
        agents.back()->stopDistance = i % 2 ? 0.2f : 1;
        agents.back()->SetDestination({58 - i * 5.0f, 5, 50});
    }
    const float distances[] = {0, 0.2f, 1, 4, 25};
    int near = 0, far = 0;
    for (int frame = 0; frame < 900; ++frame) {
        RunFor(0.05f, 0.05f);
        for (const auto& agent : agents)
            for (const float distance : distances) {
                const bool within = agent->RemainsWithin(distance);
                // Nothing moves between the two questions, so they must agree exactly, also where
                // the distance equals the limit.
                ASSERT_EQ(within, agent->RemainingDistance() <= distance) << frame << " " << distance;
                ++(within ? near : far);
            }
    }
    EXPECT_TRUE(std::ranges::all_of(agents, [](const auto& agent) { return agent->ReachedEndOfPath(); }));
    // There are 900 * 8 * 5 = 36,000 answers; both kinds must be common, or one side of the
    // comparison would hardly be tested.
    EXPECT_GT(near, 1000);
    EXPECT_GT(far, 1000);
}

TEST_F(PhysicsTest, TheIslandsBakedMeshLeadsFromTheGladeToTheTown) {
    Resources& resources = Service<Resources>();
    Put<NavSurface>("Ground", {}, resources.Require<NavMesh>("World/MMO_Tavrel/Navigation"));
    const auto agent = Put<NavAgent>("Monster", {590, 31, 580});
    agent->SetDestination({640, 29.5f, 745});
    // The straight line is sqrt(50² + 165²), about 172 m, so arriving in 70 s takes an average of
    // at least 2.5 m a second.
    RunFor(70, 0.1f);
    EXPECT_TRUE(agent->ReachedDestination());
}

// One that stands a little to the wall's side of a heedless walker's way steps out of it before it comes, crossing
// to the open side once the wall holds it, at any frame rate; and waits on its own side till the way is clear.
TEST_F(WalledField, OneWhoStandsByAWallStepsOutOfAHeedlessWalkersWay) {
    Load();
    for (const float framesPerSecond : {15.0f, 30.0f, 60.0f}) {
        for (const float offWay : {-0.3f, -0.1f, 0.1f, 0.3f}) {
            // The wall's face is at z = 42, so there is 0.9 m between it and the agent's centre,
            // too little for stepping far to that side.
            const auto agent = PutAgent({40, 5, 42.9f});
            agent->radius = 0.35f;
            agent->maxSpeed = 1.4f;
            // Its destination is its own place, so it has no other reason to move than to give
            // way.
            agent->SetDestination(agent->Position());
            const auto walker = Put<AvoidanceObstacle>("Monster", {46, 5, 42.9f - offWay});
            walker->radius = 0.35f;
            walker->heedless = true;
            float nearest = 1e9f;
            while (walker->Position().x > 34) {
                // The test moves the walker itself, at 1.5 m a second whatever the frame rate,
                // straight past the agent at x = 40.
                walker->GetObject().SetPosition(walker->Position() - Vec3(1.5f / framesPerSecond, 0, 0));
                RunFrames(1, 1 / framesPerSecond);
                nearest = std::min(nearest, Distance(Flattened(agent->Position()), Flattened(walker->Position())));
            }
            // The radii add up to 0.7, where the two just touch; an overlap of 3 cm is tolerated.
            EXPECT_GT(nearest, 0.7f - 0.03f) << framesPerSecond << " frames a second, " << offWay << " m off its way";
            agent->GetObject().Destroy();
            walker->GetObject().Destroy();
            // Lets a frame pass after the destruction, before the next pair is put in the same
            // place.
            RunFrames();
        }
    }
}
