#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "tests/game/quests/OnFoot.h"
#include "tests/game/quests/QuestTest.h"

namespace {

/// A newcomer, who has not read the lesson on bonfires, on a machine of that many frames a second.
class BonfireLesson : public GameTest, public testing::WithParamInterface<float> {
protected:
    BonfireLesson() : GameTest([](GameTest& test) { test.RunClientsAt(GetParam()); }) {}

    bool LessonOpen() {
        return ada.Run([] { return QuestManager::Instance()->UI()->popupTutorial->IsActiveSelf(); });
    }

    TestClient& ada = Join("Ada");
};

// The lesson stops the player where it opens. A player who reads it and looks up at the cold bonfire before them
// expects to touch it there, without another step.
TEST_P(BonfireLesson, OpensWhereTheColdBonfireIsOfferedSoThatNextLeavesItsButton) {
    const Vec3 bonfire = ada.Run([] { return Service<World>().FindObject("H0002_Bonfire")->Position(); });
    // From two sides open between the glade's standing stones.
    for (const float yaw : {150.0f, 40.0f}) {
        SCOPED_TRACE(fmt::format("from {}", yaw));
        ada.Run([] { Service<Preferences>().SetInt("PTB", 0); });
        OnFoot::Stand(*this, ada, Flattened(bonfire) - OnFoot::Heading(yaw) * 8.0f, yaw);
        Wait(0.5f);
        OnFoot::SetKey(ada, "w", true);
        for (float walked = 0; walked < 4 && !LessonOpen(); walked += 0.1f)
            Wait(0.1f);
        OnFoot::SetKey(ada, "w", false);
        ASSERT_TRUE(ada.Sees("Bonfires"));
        Wait(0.5f);
        ada.Picture(fmt::format("bonfire-lesson-{}-{}", int(GetParam()), int(yaw)));
        ada.Tap("Next");
        Wait(0.5f);
        EXPECT_TRUE(ada.CanTap("???")) << Distance(Flattened(ada.Position()), Flattened(bonfire))
                                       << " m from the bonfire's middle";
        ada.Picture(fmt::format("bonfire-after-its-lesson-{}-{}", int(GetParam()), int(yaw)));
        OnFoot::Stand(*this, ada, Flattened(bonfire) - OnFoot::Heading(yaw) * 12.0f, yaw);
        Wait(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, BonfireLesson, testing::Values(10.0f, 15.0f, 60.0f));

/// A player who has just heard Wren's last word in the glade, with the glade's bonfire and the town's still cold.
class ColdBonfire : public QuestTest {
protected:
    Vec3 Middle(const std::string& bonfire) {
        return client->Run([&] { return Service<World>().FindObject(bonfire)->Position(); });
    }
    float FlatDistanceTo(Vec3 middle) { return Distance(Flattened(client->Position()), Flattened(middle)); }

    /// Walks at the bonfire from `yaw`, from out of its reach, till the body stops; false where nobody can start on
    /// that side.
    bool PressAgainst(Vec3 middle, float yaw) {
        const Vec3 start = Flattened(middle) - OnFoot::Heading(yaw) * 4.4f;
        if (!OnFoot::Free(*client, start))
            return false;
        OnFoot::Stand(*this, *client, start, yaw);
        Wait(0.3f);
        EXPECT_FALSE(client->Sees("???")) << "out of its reach at the start";
        OnFoot::WalkTillStopped(*this, *client, middle);
        OnFoot::SetKey(*client, "w", false);
        Wait(0.3f);
        return true;
    }
};

// Wherever a body walking at a cold bonfire stops against it, on a slow machine or a quick one, it is offered: the
// glade's right after Wren's last word, and the town's once through the arch.
TEST_F(ColdBonfire, IsOfferedWhereverABodyWalkingAtItStops) {
    HearWrensLastWord();
    for (const char* bonfire : {"H0002_Bonfire", "H0001_Bonfire"}) {
        if (bonfire == std::string("H0001_Bonfire")) {
            OnFoot::Stand(*this, *client, Ash().Goal("IA_Arch") - Vec3(0, 0, 4.5f), 0);
            for (int stride = 0; stride < 20 && Ash().Step("MQT") == 10; ++stride)
                Ash().StrideTowards(Ash().Goal("IA_Arch"));
            Wait(2);
            ASSERT_EQ(Ash().Step("MQT"), 11) << "in the town";
        }
        const Vec3 middle = Middle(bonfire);
        int sides = 0;
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            for (float yaw = 0; yaw < 360; yaw += 30) {
                SCOPED_TRACE(fmt::format("{} from {} at {} frames a second", bonfire, yaw, rate));
                if (!PressAgainst(middle, yaw))
                    continue;
                ++sides;
                EXPECT_LT(FlatDistanceTo(middle), 2) << "stopped by its body";
                EXPECT_TRUE(client->Sees("???")) << "stopped " << FlatDistanceTo(middle) << " m from its middle";
                if (yaw == 90 && rate == 60)
                    client->Picture(fmt::format("cold-bonfire-{}", bonfire));
                OnFoot::Stand(*this, *client, Flattened(middle) - OnFoot::Heading(yaw) * 12.0f, yaw);
                EXPECT_FALSE(client->Sees("???")) << "withdrawn on leaving";
            }
        }
        EXPECT_GE(sides, 16) << bonfire << ": most sides leave room to come up to it";
    }
}

}  // namespace
