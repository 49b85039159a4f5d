#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "tests/game/quests/OnFoot.h"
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

    void SetKey(const std::string& key, bool down) { OnFoot::SetKey(*client, key, down); }

    bool ChestOpen() {
        return client->Run([] {
            return Service<World>().FindObject("ChestMQT")->GetComponent<Animator>()->GetBool(AnimatorName("interact"));
        });
    }

    float GroundAt(Vec3 place) { return OnFoot::GroundAt(*client, place); }
    bool Free(Vec3 place) { return OnFoot::Free(*client, place); }

    float FlatDistanceToChest() { return Distance(Flattened(client->Position()), Flattened(Chest)); }

    /// Walks at the chest from `yaw` till the body is stopped against it, keeping the key held; false where nobody can
    /// start on that side.
    bool PressAgainstTheChestFrom(float yaw) {
        for (const float distance : {3.5f, 2.5f, 1.8f}) {
            const Vec3 start = Flattened(Chest) - OnFoot::Heading(yaw) * distance;
            if (!Free(start))
                continue;
            OnFoot::Stand(*this, *client, start, yaw);
            Wait(0.3f);
            OnFoot::WalkTillStopped(*this, *client, Chest);
            return true;
        }
        return false;
    }

    void WalkAway() {
        Place(*client, Chest + Vec3(8, 0, 8) + Axis::Up * 0.5f);
        Wait(0.5f);
    }

    void HearWren() {
        FinishFirstSteps();
        Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
        Ash().Choose("Talk");
        Ash().SayFarewell();
        ASSERT_EQ(Ash().Step("MQT"), 2);
        WalkAway();
    }
};

// Pressed against the chest from any side where a body can stand, on a slow machine or a quick one, the player is
// offered it, and F opens it.
TEST_F(TutorialChest, IsOfferedAndOpenedFromEverySideAtWrensStep) {
    HearWren();
    int sides = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        // The chest faces 60 degrees: so one walk goes straight at its back, one at its latch and one at each side.
        for (float yaw = 60; yaw < 420; yaw += 45) {
            SCOPED_TRACE(fmt::format("from {} at {} frames a second", yaw, rate));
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
    }
    EXPECT_GE(sides, 10) << "most sides leave room to come up to it";
}

// Wherever a body fits within a couple of metres of the chest, behind it between it and the tent too, the player
// standing there is offered it.
TEST_F(TutorialChest, IsOfferedWhereverAPlayerStandsBesideIt) {
    HearWren();
    const Vec3 front = AngleAxis(60, Axis::Up) * Axis::Forward, right = glm::cross(Axis::Up, front);
    int spots = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (float ahead = -2.2f; ahead < 2.3f; ahead += 0.55f)
            for (float aside = -2.2f; aside < 2.3f; aside += 0.55f) {
                const Vec3 spot = Flattened(Chest) + front * ahead + right * aside;
                if (Distance(spot, Flattened(Chest)) > 2.2f || !Free(spot))
                    continue;
                ++spots;
                Place(*client, spot + Axis::Up * (GroundAt(spot) + 0.1f), 240);
                Wait(0.4f);
                EXPECT_TRUE(client->Sees("Open Chest"))
                    << ahead << " m before it and " << aside << " m aside, at " << rate << " frames a second";
                WalkAway();
            }
    }
    EXPECT_GT(spots, 40);
}

// A walk at the chest a little off its middle glides past its corner and stops against the tent or the goods beside it,
// the chest within arm's reach behind: the player is offered it there too.
TEST_F(TutorialChest, IsOfferedToAPlayerWhoGlidesPastItOntoWhatStandsBesideIt) {
    HearWren();
    const Vec3 front = AngleAxis(60, Axis::Up) * Axis::Forward, right = glm::cross(Axis::Up, front);
    for (const float rate : {15.0f, 60.0f})
        for (const float aside : {-1.5f, -1.0f, -0.5f, 0.5f, 1.0f, 1.5f}) {
            SCOPED_TRACE(fmt::format("{} m aside at {} frames a second", aside, rate));
            RunClientsAt(rate);
            const Vec3 start = Flattened(Chest) + front * 5.0f + right * aside;
            const float yaw = Yaw(-front);
            OnFoot::Stand(*this, *client, start, yaw);
            Wait(0.3f);
            SetKey("w", true);
            Wait(4);
            SetKey("w", false);
            Wait(0.3f);
            if (FlatDistanceToChest() > 3)
                continue;  // Past everything beside it, well clear of the chest.
            EXPECT_TRUE(client->Sees("Open Chest")) << "stopped " << FlatDistanceToChest() << " m from it";
            WalkAway();
        }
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
