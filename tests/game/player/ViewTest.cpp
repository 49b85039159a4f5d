#include "engine/render/Camera.h"
#include "tests/game/player/PlayerTest.h"

namespace {

class Viewing : public PlayerTest {
protected:
    TestClient& ada = Join("Ada");

    /// Pixels across the screen between the middles of two bodies standing there.
    float ApartOnScreen(Vec3 one, Vec3 other) {
        return ada.Run([&] {
            const Ref<Camera> view = Camera::Main();
            return std::abs(view->WorldToScreen(one + Axis::Up).x - view->WorldToScreen(other + Axis::Up).x);
        });
    }
};

TEST_F(Viewing, ADialogueShowsTheSpeakerBesideThePlayer) {
    const Vec3 wren{591, 31, 586};
    Stand(ada, wren - Vec3(0, 0, 1.5f), 0);
    Wait(0.5f);
    EXPECT_LT(ApartOnScreen(ada.Position(), wren), 20) << "the player stands right before the speaker";
    ada.Tap("Talk");
    Wait(1);
    EXPECT_GT(ApartOnScreen(ada.Position(), wren), 80);
    ada.Picture("dialogue-beside");
}

}  // namespace
