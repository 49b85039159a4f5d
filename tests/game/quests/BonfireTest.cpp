#include <cmath>

#include "engine/input/Control.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/FreeLookCamera.h"
#include "game/player/client/PlayerCamera.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "tests/game/quests/QuestTest.h"

namespace {

/// A newcomer, who has not read the lesson on bonfires, on a machine of that many frames a second.
class BonfireLesson : public GameTest, public testing::WithParamInterface<float> {
protected:
    BonfireLesson() : GameTest([](GameTest& test) { test.RunClientsAt(GetParam()); }) {}

    void SetKey(const std::string& key, bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/" + key), down); });
    }
    float GroundAt(Vec3 place) {
        return ada.Run([&] {
            return Physics::Raycast(Flattened(place) + Axis::Up * 100.0f, -Axis::Up, 200, LayerMask::Of(6))->point.y;
        });
    }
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
        const Vec3 towards(std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians));
        const Vec3 start = Flattened(bonfire) - towards * 8.0f;
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
        Place(ada, start + Axis::Up * (GroundAt(start) + 0.1f), yaw);
        Wait(0.5f);
        SetKey("w", true);
        for (float walked = 0; walked < 4 && !LessonOpen(); walked += 0.1f)
            Wait(0.1f);
        SetKey("w", false);
        ASSERT_TRUE(ada.Sees("Bonfires"));
        Wait(0.5f);
        ada.Picture(fmt::format("bonfire-lesson-{}-{}", int(GetParam()), int(yaw)));
        ada.Tap("Next");
        Wait(0.5f);
        EXPECT_TRUE(ada.CanTap("???")) << Distance(Flattened(ada.Position()), Flattened(bonfire))
                                       << " m from the bonfire's middle";
        ada.Picture(fmt::format("bonfire-after-its-lesson-{}-{}", int(GetParam()), int(yaw)));
        const Vec3 away = Flattened(bonfire) - towards * 12.0f;
        Place(ada, away + Axis::Up * (GroundAt(away) + 0.1f), yaw);
        Wait(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, BonfireLesson, testing::Values(10.0f, 15.0f, 60.0f));

}  // namespace
