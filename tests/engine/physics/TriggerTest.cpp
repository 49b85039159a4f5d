#include "engine/physics/CharacterController.h"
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
