#include <set>

#include "engine/base/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/World.h"
#include "tests/support/PhysicsTest.h"

using namespace engine;
using testing::ElementsAre, testing::IsEmpty;

namespace {

class Witness : public Component, public TriggerListener {
public:
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::function<void(Collider&)> onEnter;
    int stays = 0;

private:
    void OnTriggerEnter(Collider& other) override {
        calls.push_back("+" + other.GetObject().Name());
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { calls.push_back("-" + other.GetObject().Name()); }

    std::vector<std::string> calls;
};

class TriggerCalls : public PhysicsTest {
protected:
    static Ref<Witness> PutTrigger(std::string_view layer, Vec3 position, float radius) {
        const auto sphere = Put<SphereCollider>(layer, position, radius);
        sphere->SetTrigger(true);
        return sphere->AddComponent<Witness>();
    }

    std::vector<std::string> StepAndAsk(Ref<Witness> witness) {
        RunFrames();
        return witness->Take();
    }
};

}  // namespace

TEST_F(TriggerCalls, EveryWayInAndOutIsReportedOnce) {
    const auto zone = PutTrigger("PlayerSensor", {}, 5);
    const auto body = Put<CharacterController>("Player", {1, 0, 0});
    const auto ownSide = body->AddComponent<Witness>();
    Object& player = body->GetObject();
    Put<BoxCollider>("Monster", {});
    EXPECT_THAT(StepAndAsk(zone), ElementsAre("+Player"));
    EXPECT_THAT(ownSide->Take(), ElementsAre("+PlayerSensor"));

    body->Move({1, 0, 0});
    RunFrames(3);
    EXPECT_THAT(zone->Take(), IsEmpty());
    EXPECT_EQ(zone->stays, 4);

    const std::pair<const char*, std::function<void(bool)>> ways[] = {
        {"teleport", [&](bool in) { player.SetPosition({in ? 0 : 5.4f, 0, 0}); }},
        {"the trigger moves", [&](bool in) { zone->GetObject().SetPosition({0, in ? 0 : 99, 0}); }},
        {"activation", [&](bool in) { player.SetActive(in); }},
        {"the trigger's activation", [&](bool in) { zone->SetActive(in); }},
        {"enabling", [&](bool in) { body->SetEnabled(in); }},
        {"layer", [&](bool in) { player.SetLayer(Layers::Index(in ? "Player" : "Friend")); }}};
    for (const auto& [name, putIn] : ways) {
        putIn(false);
        EXPECT_THAT(StepAndAsk(zone), ElementsAre("-Player")) << name;
        putIn(true);
        EXPECT_THAT(StepAndAsk(zone), ElementsAre("+Player")) << name;
    }

    player.SetActive(false);
    player.SetActive(true);
    EXPECT_THAT(StepAndAsk(zone), ElementsAre("-Player", "+Player"));
    player.Destroy();
    EXPECT_THAT(StepAndAsk(zone), ElementsAre("-Player"));
    EXPECT_THAT(StepAndAsk(zone), IsEmpty());
}

TEST_F(TriggerCalls, TriggersMeetTriggersButNotTheirOwnBody) {
    const auto body = Put<CharacterController>("Area", {});
    const auto detector = PutTrigger("Detector", {}, 1);
    detector->GetObject().SetParent(body->GetObject());
    const auto water = PutTrigger("Water", {}, 10);
    EXPECT_THAT(StepAndAsk(detector), ElementsAre("+Water"));
    EXPECT_THAT(water->Take(), ElementsAre("+Detector"));
}

// Asked whether two colliders meet, the answer is the one that the trigger calls give: as far apart as their reaches
// and no further, never for one put away, and only between layers that touch.
TEST_F(TriggerCalls, TouchAnswersAsTheTriggerCallsDo) {
    struct Case {
        const char* layer;
        float apart;
        bool active, meet;
    };
    float along = 0;
    for (const auto& [layer, apart, active, meet] :
         {Case{"Water", 5, true, true}, Case{"Water", 10.9f, true, true}, Case{"Water", 11.1f, true, false},
          Case{"Water", 5, false, false}, Case{"Detector", 5, true, false}}) {
        SCOPED_TRACE(fmt::format("{} {} m apart, {}", layer, apart, active ? "active" : "put away"));
        along += 100;
        const auto detector = PutTrigger("Detector", {along + apart, 0, 0}, 1);
        const auto water = PutTrigger(layer, {along, 0, 0}, 10);
        water->GetObject().SetActive(active);
        EXPECT_EQ(StepAndAsk(detector).empty(), !meet);
        EXPECT_EQ(Physics::Touch(*detector->GetComponent<Collider>(), *water->GetComponent<Collider>()), meet);
    }
}

TEST_F(TriggerCalls, ATriggerMeetsWhatLeavesItsBodyWithoutMoving) {
    const auto ship = Put<CharacterController>("Area", {});
    const auto deck = PutTrigger("Detector", {}, 1);
    deck->GetObject().SetParent(ship->GetObject());
    const auto boat = Object::Create("Boat");
    boat->AddComponent<RigidBody>()->useGravity = false;
    boat->SetParent(ship->GetObject());
    const auto cargo = PutTrigger("Water", {}, 1);
    cargo->GetObject().SetParent(ship->GetObject());
    EXPECT_THAT(StepAndAsk(deck), IsEmpty());

    // Same root, same place, another body.
    cargo->GetObject().SetParent(boat);
    EXPECT_THAT(StepAndAsk(deck), ElementsAre("+Water"));
    cargo->GetObject().SetParent(ship->GetObject());
    EXPECT_THAT(StepAndAsk(deck), ElementsAre("-Water"));
}

// A search places what has moved at once, and the trigger step then looks only at the shape as it was last placed.
TEST_F(TriggerCalls, AShapeThatBecomesATriggerAfterASearchInTheSameStepMeetsWhatItOverlaps) {
    const auto sensor = Put<SphereCollider>("PlayerSensor", {}, 2);
    const auto witness = sensor->AddComponent<Witness>();
    Put<BoxCollider>("Player", {1, 0, 0});
    EXPECT_THAT(StepAndAsk(witness), IsEmpty());

    sensor->GetObject().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({-1, 0, 0}, 0.1f).size(), 1u);
    sensor->SetTrigger(true);
    EXPECT_THAT(StepAndAsk(witness), ElementsAre("+Player"));
}

TEST_F(TriggerCalls, AListenerMayDestroyEitherSide) {
    const auto trap = PutTrigger("PlayerSensor", {}, 2);
    trap->onEnter = [](Collider& other) { Service<World>().DestroyNow(other.GetObject()); };
    Put<BoxCollider>("Player", {});
    EXPECT_THAT(StepAndAsk(trap), ElementsAre("+Player", "-Player"));

    const auto projectile = PutTrigger("MonsterAttack", {20, 0, -5}, 0.3f);
    const auto flight = projectile->AddComponent<RigidBody>();
    flight->useGravity = false;
    flight->AddImpulse({0, 0, 20});
    int hits = 0;
    projectile->onEnter = [&](Collider&) {
        ++hits;
        projectile->GetObject().Destroy();
    };
    Put<BoxCollider>("Player", {20, 0, 0});
    Put<BoxCollider>("Default", {20, 0, 0});
    RunFor(1);
    EXPECT_EQ(hits, 1);
}

namespace {

/// Writes every call that its object's collider receives into one log shared by a whole crowd, the stays only where
/// asked to.
class Diarist : public Component, public TriggerListener {
public:
    std::vector<std::string>* log = nullptr;
    bool writesStays = false;

private:
    void OnTriggerEnter(Collider& other) override { Write("+", other); }
    void OnTriggerStay(Collider& other) override {
        if (writesStays)
            Write("=", other);
    }
    void OnTriggerExit(Collider& other) override { Write("-", other); }
    void Write(const char* sign, Collider& other) {
        log->push_back(GetObject().Name() + sign + other.GetObject().Name());
    }
};

/// The calls that a change of the overlapping pairs makes, the pairs by the numbers of their members: exits before
/// entries, each group in the order of the pairs, and of a pair the lower number told first.
std::vector<std::string> CallsBetween(const std::set<std::pair<int, int>>& before,
                                      const std::set<std::pair<int, int>>& now) {
    std::vector<std::string> expected;
    const auto add = [&](const std::set<std::pair<int, int>>& from, const std::set<std::pair<int, int>>& to,
                         const char* sign) {
        std::set<std::pair<int, int>> changed;
        std::ranges::set_difference(from, to, std::inserter(changed, changed.end()));
        for (const auto& [a, b] : changed)
            for (const auto& [own, other] : {std::pair(a, b), std::pair(b, a)})
                expected.push_back(fmt::format("{:02}{}{:02}", own, sign, other));
    };
    add(before, now, "-");
    add(now, before, "+");
    return expected;
}

}  // namespace

// Sensors and bodies that move in any order, stand or jump: each step's calls must be exactly those that the
// overlaps imply, exits before entries, each group by pair in the order of enabling, and the older one of a pair
// told first. Where all of one kind move, they alone find their pairs with the other kind, and where both kinds all
// move, the fewer do, whichever are older; not so in the steps where one of them stands.
TEST_F(TriggerCalls, ACrowdHearsOfEveryChangeOfOverlapInTheOrderOfItsPairs) {
    struct Case {
        const char* name;
        bool (*isSensor)(int member);
        bool (*stands)(int member, int step);
    };
    const auto everyThird = [](int member) { return member % 3 != 0; };
    const auto everyFifthStands = [](int member, int) { return member % 5 == 0; };
    const auto theFirstStandsInEveryThirdStep = [](int member, int step) { return member == 0 && step % 3 == 0; };
    const Case cases[] = {
        {"mixed, some always stand", everyThird, everyFifthStands},
        {"sensors older, nearly all move", [](int member) { return member < 40; }, theFirstStandsInEveryThirdStep},
        {"bodies older, nearly all move", [](int member) { return member >= 20; }, theFirstStandsInEveryThirdStep},
        {"a few new sensors, all move", [](int member) { return member >= 50; }, [](int, int) { return false; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        struct Member {
            Ref<SphereCollider> sphere;
            float radius;
            int number;
        };
        std::vector<std::string> log;
        std::vector<Member> crowd;
        RandomSource random(7);
        for (int i = 0; i < 60; ++i) {
            const bool sensor = test.isSensor(i);
            const float radius = sensor ? random.Range(0.5f, 3.0f) : 0.4f;
            const Vec3 at{random.Range(0.0f, 20.0f), 0, random.Range(0.0f, 20.0f)};
            const auto sphere = Put<SphereCollider>(sensor ? "PlayerSensor" : "Player", at, radius);
            sphere->SetTrigger(sensor);
            sphere->GetObject().SetName(fmt::format("{:02}", i));
            sphere->AddComponent<Diarist>()->log = &log;
            crowd.push_back({sphere, radius, i});
        }

        // Every pair of a sensor and a body that overlap, by their numbers, which follow the order of enabling.
        const auto overlapping = [&] {
            std::set<std::pair<int, int>> pairs;
            for (int a = 0; a < std::ssize(crowd); ++a)
                for (int b = a + 1; b < std::ssize(crowd); ++b)
                    if (crowd[a].sphere->IsTrigger() != crowd[b].sphere->IsTrigger() &&
                        Distance(crowd[a].sphere->GetObject().Position(), crowd[b].sphere->GetObject().Position()) <
                            crowd[a].radius + crowd[b].radius)
                        pairs.emplace(a, b);
            return pairs;
        };

        std::set<std::pair<int, int>> before;
        for (int step = 0; step < 40; ++step) {
            RunFrames();
            const std::set<std::pair<int, int>> now = overlapping();
            ASSERT_EQ(std::exchange(log, {}), CallsBetween(before, now)) << "step " << step;
            before = now;

            // In another order than that of enabling, so that a newer one is often looked at before an older one.
            std::vector<Member> movers = crowd;
            random.Shuffle(movers);
            for (const Member& member : movers) {
                Object& object = member.sphere->GetObject();
                // One that stands may still turn, which changes nothing that it touches.
                if (test.stands(member.number, step))
                    object.SetRotation(glm::angleAxis(random.Range(0.0f, 6.0f), Axis::Up));
                else {
                    const bool jumps = random.Range(0, 10) == 0;
                    const Vec3 way{random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)};
                    object.SetPosition(jumps ? Vec3{random.Range(0.0f, 20.0f), 0, random.Range(0.0f, 20.0f)}
                                             : object.Position() + way);
                }
            }
        }
        for (const Member& member : crowd)
            member.sphere->GetObject().Destroy();
        RunFrames();
    }
}

// Sensors hang on carriers that walk, turn and grow, some of them one level further down, and now and then change
// carriers; bodies walk among them. Each step's calls must be exactly those that the overlaps imply, with the world
// poses worked out here from the local ones, so that a pose that the objects failed to bring up to date shows.
TEST_F(TriggerCalls, SensorsFollowEveryChangeOfTheObjectsAboveThem) {
    std::vector<std::string> log;
    RandomSource random(11);
    const auto somewhere = [&] { return Vec3{random.Range(0.0f, 16.0f), 0, random.Range(0.0f, 16.0f)}; };
    const auto someTurn = [&] {
        return glm::angleAxis(random.Range(0.0f, 6.0f), glm::normalize(Vec3{random.Range(-0.3f, 0.3f), 1, 0}));
    };
    const auto someScale = [&] {
        return random.Range(0, 2) == 0 ? Vec3(random.Range(0.5f, 2.0f))
                                       : Vec3{random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), 1};
    };

    std::vector<Ref<Object>> carriers, mounts;
    for (int i = 0; i < 8; ++i) {
        const Ref<Object> carrier = Object::Create(fmt::format("carrier{}", i));
        carrier->SetPosition(somewhere());
        carriers.push_back(carrier);
        mounts.push_back(carrier);
        if (i % 2 == 0) {
            const Ref<Object> pivot = Object::Create(fmt::format("pivot{}", i), carrier);
            pivot->SetLocalPosition({random.Range(-2.0f, 2.0f), 0, random.Range(-2.0f, 2.0f)});
            mounts.push_back(pivot);
        }
    }
    std::vector<Ref<SphereCollider>> crowd;
    for (int i = 0; i < 48; ++i) {
        // Triggers on the default layer meet each other as well as the bodies.
        const bool sensor = i % 3 == 0;
        const char* layer = !sensor ? "Player" : i % 2 == 0 ? "PlayerSensor" : "Default";
        const auto sphere = Put<SphereCollider>(layer, somewhere(), sensor ? random.Range(0.5f, 2.5f) : 0.4f);
        sphere->SetTrigger(sensor);
        Object& object = sphere->GetObject();
        object.SetName(fmt::format("{:02}", i));
        object.AddComponent<Diarist>()->log = &log;
        // Half of them lie where their carrier is, unturned and unscaled.
        if (sensor) {
            object.SetParent(mounts[random.Range(0, std::ssize(mounts))], KeepPose::Local);
            object.SetLocalPosition(i % 2 == 0 ? Vec3(0)
                                               : Vec3{random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)});
        }
        crowd.push_back(sphere);
    }

    // The world's pose from the local poses alone.
    const std::function<Vec3(const Object&, Vec3)> toWorld = [&](const Object& object, Vec3 point) {
        const Vec3 inParent = object.LocalPosition() + object.LocalRotation() * (object.LocalScale() * point);
        return object.Parent() ? toWorld(*object.Parent(), inParent) : inParent;
    };
    const auto worldRadius = [](const SphereCollider& sphere) {
        Vec3 scale(1);
        for (Ref<Object> object = sphere.GetObject(); object; object = object->Parent())
            scale *= glm::abs(object->LocalScale());
        return sphere.Radius() * std::max({scale.x, scale.y, scale.z});
    };
    const auto meets = [](const SphereCollider& a, const SphereCollider& b) {
        if (a.IsTrigger() && b.IsTrigger())
            return a.Layer() == Layers::Index("Default") && b.Layer() == Layers::Index("Default");
        return a.IsTrigger() || b.IsTrigger();
    };
    const auto overlapping = [&] {
        std::set<std::pair<int, int>> pairs;
        for (int a = 0; a < std::ssize(crowd); ++a)
            for (int b = a + 1; b < std::ssize(crowd); ++b)
                if (meets(*crowd[a], *crowd[b]) &&
                    Distance(toWorld(crowd[a]->GetObject(), Vec3(0)), toWorld(crowd[b]->GetObject(), Vec3(0))) <
                        worldRadius(*crowd[a]) + worldRadius(*crowd[b]))
                    pairs.emplace(a, b);
        return pairs;
    };

    std::set<std::pair<int, int>> before;
    int changes = 0;
    for (int step = 0; step < 60; ++step) {
        RunFrames();
        const std::set<std::pair<int, int>> now = overlapping();
        const std::vector<std::string> expected = CallsBetween(before, now);
        ASSERT_EQ(std::exchange(log, {}), expected) << "step " << step;
        changes += std::ssize(expected);
        before = now;

        // Some of the poses are read between changes, as game code does, so that a later change finds them fresh.
        for (const Ref<Object>& carrier : carriers) {
            switch (random.Range(0, 6)) {
            case 0:
                break;
            case 1:
                carrier->SetLocalScale(someScale());
                break;
            case 2:
                carrier->SetRotation(someTurn());
                break;
            case 3:
                carrier->SetPosition(somewhere());
                break;
            default:
                carrier->SetPosition(carrier->Position() +
                                     Vec3{random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)});
            }
            if (random.Range(0, 2) == 0)
                carrier->Child(0) ? (void)carrier->Child(0)->Position() : (void)carrier->Position();
        }
        for (const Ref<Object>& mount : mounts)
            if (mount->Parent() && random.Range(0, 3) == 0)
                random.Range(0, 2) == 0 ? mount->SetLocalRotation(someTurn())
                                        : mount->SetLocalPosition({random.Range(-2.0f, 2.0f), 0, 0});
        for (const Ref<SphereCollider>& sphere : crowd) {
            Object& object = sphere->GetObject();
            const int roll = random.Range(0, 12);
            if (!sphere->IsTrigger())
                object.SetPosition(object.Position() + Vec3{random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)});
            else if (roll == 0)
                object.SetParent(mounts[random.Range(0, std::ssize(mounts))], KeepPose::Local);
            else if (roll == 1)
                object.SetLocalScale(someScale());
            else if (roll == 2)
                sphere->SetRadius(random.Range(0.5f, 2.5f));
            else if (roll == 3)
                object.SetLocalPosition({random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)});
            else if (roll == 4)
                object.SetParent(random.Range(0, 4) == 0 ? Ref<Object>() : mounts[random.Range(0, std::ssize(mounts))]);
        }
    }
    // So that the test is sure to have seen a busy crowd.
    EXPECT_GT(changes, 100);
}

namespace {

/// Plays one seeded crowd of every kind of shape, some hanging under the bodies of others, that walks, jumps, turns,
/// comes and goes among standing triggers, in an application of its own with `threads` engine threads, and gives
/// back every call that it heard, step by step.
std::vector<std::string> CallsOfACrowd(int threads) {
    TemporaryFolder folder;
    TestLog log;
    Application app(TestOptionsOnThreads(folder, log, threads));
    const Application::Scope scope(app);

    std::vector<std::string> calls;
    RandomSource random(23);
    const auto somewhere = [&] { return Vec3{random.Range(0.0f, 30.0f), 0, random.Range(0.0f, 30.0f)}; };
    const auto put = [&](auto made, std::string_view layer, bool trigger, std::string name) {
        Object& object = made->GetObject();
        object.SetLayer(Layers::Index(layer));
        made->SetTrigger(trigger);
        object.SetName(std::move(name));
        const auto diarist = object.AddComponent<Diarist>();
        diarist->log = &calls;
        diarist->writesStays = true;
        return Ref<Collider>(made);
    };
    const auto at = [&](std::string_view layer) {
        const Ref<Object> object = Object::Create(std::string(layer));
        object->SetPosition(somewhere());
        return object;
    };

    // Standing zones and things to use, which only the moving ones search for.
    for (int i = 0; i < 30; ++i) {
        const Ref<Object> object = at(i % 2 == 0 ? "Interactable" : "Area");
        put(object->AddComponent<BoxCollider>(Vec3{random.Range(1.0f, 4.0f), 2, random.Range(1.0f, 4.0f)}),
            i % 2 == 0 ? "Interactable" : "Area", true, fmt::format("zone{:02}", i));
    }
    std::vector<Ref<Collider>> movers;
    for (int i = 0; i < 200; ++i) {
        switch (i % 5) {
        case 0: {
            // A walker with a detector and a sensor of its own, which its own body must not meet.
            const Ref<Object> body = at("Player");
            movers.push_back(put(body->AddComponent<CharacterController>(), "Player", false, fmt::format("p{:03}", i)));
            const Ref<Object> detector = Object::Create("detector", body);
            movers.push_back(put(detector->AddComponent<SphereCollider>(random.Range(0.5f, 2.0f)), "Detector", true,
                                 fmt::format("d{:03}", i)));
            const Ref<Object> sensor = Object::Create("sensor", body);
            movers.push_back(
                put(sensor->AddComponent<SphereCollider>(1.5f), "PlayerSensor", true, fmt::format("o{:03}", i)));
            break;
        }
        case 1:
            movers.push_back(put(at("PlayerSensor")->AddComponent<SphereCollider>(random.Range(0.5f, 3.0f)),
                                 "PlayerSensor", true, fmt::format("s{:03}", i)));
            break;
        case 2:
            movers.push_back(put(at("Player")->AddComponent<BoxCollider>(Vec3{0.6f, 1.8f, 0.4f}), "Player", false,
                                 fmt::format("b{:03}", i)));
            break;
        case 3:
            // Triggers of a layer that meets itself, so that they search their own tree.
            movers.push_back(put(at("Default")->AddComponent<CapsuleCollider>(random.Range(0.3f, 1.0f), 2.0f),
                                 "Default", true, fmt::format("t{:03}", i)));
            break;
        default:
            movers.push_back(put(at("PlayerSensor")->AddComponent<BoxCollider>(Vec3{2, 1, 3}), "PlayerSensor", true,
                                 fmt::format("x{:03}", i)));
        }
    }

    for (int step = 0; step < 40; ++step) {
        calls.push_back(fmt::format("step {}", step));
        app.RunFrame(0.02f);
        for (const Ref<Collider>& mover : movers) {
            Object& object = mover->GetObject();
            // Those hanging under a walker move with it.
            if (object.Parent())
                continue;
            const int roll = random.Range(0, 20);
            if (roll == 0)
                object.SetPosition(somewhere());
            else if (roll == 1)
                mover->SetEnabled(!mover->IsEnabled());
            else if (roll == 2)
                object.SetRotation(glm::angleAxis(random.Range(0.0f, 6.0f), Axis::Up));
            else if (roll < 17)
                object.SetPosition(object.Position() + Vec3{random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)});
        }
    }
    for (const Ref<Collider>& mover : movers)
        if (!mover->GetObject().Parent())
            mover->GetObject().Destroy();
    calls.push_back("gone");
    app.RunFrame(0.02f);
    return calls;
}

}  // namespace

// The moved colliders' searches are shared out over the engine's threads: the crowd must hear the same calls, enters,
// stays and exits alike, in the same steps and the same order, whatever their number.
TEST_F(TriggerCalls, ACrowdHearsTheSameCallsInTheSameOrderOnOneThreadAndOnMany) {
    const std::vector<std::string> alone = CallsOfACrowd(1);
    const auto count = [&](char sign) {
        return std::ranges::count_if(alone,
                                     [&](const std::string& call) { return call.find(sign) != std::string::npos; });
    };
    // So that the crowd is sure to be busy, and to fill more than one run of searches.
    EXPECT_GT(count('+'), 300);
    EXPECT_GT(count('-'), 300);
    EXPECT_GT(count('='), 1000);
    EXPECT_EQ(CallsOfACrowd(4), alone);
    EXPECT_EQ(CallsOfACrowd(3), alone);
}
