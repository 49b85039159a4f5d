#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/input/Control.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/scene/World.h"
#include "game/player/client/PlayerCamera.h"
#include "tests/game/quests/QuestTest.h"

namespace {

/// The glade's chest by Wren's tent, which a new player opens at her word.
class TutorialChest : public QuestTest {
protected:
    static constexpr Vec3 Chest{580, 31, 572};

    void FinishFirstSteps() {
        Visit("IA_FirstSteps");
        Ash().ReadOn();
        ASSERT_EQ(Ash().Step("MQT"), 1);
    }

    void SetKey(const std::string& key, bool down) {
        client->Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/" + key), down); });
    }

    bool ChestOpen() {
        return client->Run([] {
            return Service<World>().FindObject("ChestMQT")->GetComponent<Animator>()->GetBool(AnimatorName("interact"));
        });
    }

    float GroundAt(Vec3 place) {
        return client->Run([&] {
            return Physics::Raycast(Flattened(place) + Axis::Up * 100.0f, -Axis::Up, 200, LayerMask::Of(6))->point.y;
        });
    }

    /// Where a body can stand on the ground there, clear of the tent, the goods and the chest itself.
    bool Free(Vec3 place) {
        return !client->Run([&] {
            return Physics::CheckSphere(place + Axis::Up * (GroundAt(place) + 0.9f), 0.4f, LayerMask::Of(0),
                                        Triggers::Ignore);
        });
    }

    float FlatDistanceToChest() { return Distance(Flattened(client->Position()), Flattened(Chest)); }

    /// Walks at the chest from `yaw` till the body is stopped against it, keeping the key held; false where nobody can
    /// start on that side.
    bool PressAgainstTheChestFrom(float yaw) {
        const Vec3 towards(std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians));
        for (const float distance : {3.5f, 2.5f, 1.8f}) {
            const Vec3 start = Flattened(Chest) - towards * distance;
            if (!Free(start))
                continue;
            client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
            Place(*client, start + Axis::Up * (GroundAt(start) + 0.1f), yaw);
            Wait(0.3f);
            SetKey("w", true);
            Wait(0.2f);
            for (float was = Physics::Unlimited; FlatDistanceToChest() < was - 0.01f;) {
                was = FlatDistanceToChest();
                Step();
            }
            Wait(0.1f);
            return true;
        }
        return false;
    }

    void WalkAway() {
        Place(*client, Chest + Vec3(8, 0, 8) + Axis::Up * 0.5f);
        Wait(0.5f);
    }
};

// Pressed against the chest from any side where a body can stand, the player is offered it, and F opens it.
TEST_F(TutorialChest, IsOfferedAndOpenedFromEverySideAtWrensStep) {
    FinishFirstSteps();
    Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
    Ash().Choose("Talk");
    Ash().SayFarewell();
    ASSERT_EQ(Ash().Step("MQT"), 2);
    WalkAway();

    int sides = 0;
    // The chest faces 60 degrees: so one walk goes straight at its back, one at its latch and one at each side.
    for (float yaw = 60; yaw < 420; yaw += 45) {
        SCOPED_TRACE(fmt::format("from {}", yaw));
        if (!PressAgainstTheChestFrom(yaw))
            continue;
        ++sides;
        EXPECT_TRUE(client->Sees("Open Chest")) << "pressed against it, " << FlatDistanceToChest() << " m from it";
        SetKey("w", false);
        Wait(0.2f);
        client->Key("f");
        Wait(0.5f);
        EXPECT_TRUE(ChestOpen()) << "F opens it";
        EXPECT_FALSE(client->Sees("Open Chest"));
        if (yaw == 60)
            client->Picture("tutorial-chest-from-behind");
        WalkAway();
        EXPECT_FALSE(ChestOpen()) << "it closes behind the player";
    }
    EXPECT_GE(sides, 5) << "most sides leave room to come up to it";
}

// Someone who reaches the chest before Wren sends them there is offered it once she does, without walking out first.
TEST_F(TutorialChest, IsOfferedToAPlayerAlreadyBesideItWhenTheStepBegins) {
    FinishFirstSteps();
    const Vec3 beside = Chest + Vec3(1.3f, 0, 0.8f);
    Place(*client, beside + Axis::Up * (GroundAt(beside) + 0.1f));
    Wait(1);
    EXPECT_FALSE(client->Sees("Open Chest")) << "nobody has sent the player to it yet";

    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
    Ash().ReadOn();
    Wait(0.5f);
    ASSERT_EQ(Ash().Step("MQT"), 2);
    EXPECT_LT(FlatDistanceToChest(), 2) << "the player is still beside it";
    EXPECT_TRUE(client->Sees("Open Chest"));
    client->Key("f");
    Wait(0.5f);
    EXPECT_TRUE(ChestOpen());
}

}  // namespace
