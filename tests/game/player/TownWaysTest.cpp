#include <optional>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/widgets/Interface.h"
#include "game/quests/InteractObject.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/player/PlayerTest.h"
#include "tests/game/support/Adventurer.h"

namespace {

/// A newcomer who knows only which way a gate or a place lies, and heads that way from the town's square.
class TownWays : public PlayerTest {
protected:
    static inline const Vec3 Square{640, 29.6f, 757};

    TestClient& ada = Join("Ada");
    Adventurer walker{ada};

    /// On the town's level ground, `metres` from the middle of the square along `bearing` (degrees from north).
    static Vec3 InTown(float bearing, float metres) {
        return Square + Vec3(std::sin(bearing * DegreesToRadians), 0, std::cos(bearing * DegreesToRadians)) * metres;
    }

    /// Nobody starts where a stall, a seat or a heap of goods stands.
    bool Free(Vec3 place) {
        return !ada.Run(
            [&] { return Physics::CheckSphere(place + Axis::Up * 0.9f, 0.4f, LayerMask::Of(0), Triggers::Ignore); });
    }

    /// Seconds that the walker takes from `start` to within `within` of `goal`, heading straight for it and stepping
    /// round what it meets; none if it gives up there.
    std::optional<float> Walk(Vec3 start, Vec3 goal, float within) {
        Stand(ada, start, Yaw(goal - start));
        Wait(0.3f);
        const double began = ada.Run([] { return Time().now; });
        try {
            walker.WalkTo(goal, within);
        } catch (const DriverError& stuck) {
            ADD_FAILURE() << stuck.what();
            return std::nullopt;
        }
        return float(ada.Run([] { return Time().now; }) - began);
    }

    /// How many of the copper rocks within 20 m of `diggings` a player sees: on the screen, clear of the display, and
    /// hidden by no stone, leaves or ground.
    int RocksInSight(Vec3 diggings) {
        return ada.Run([&] {
            const Camera& view = *Camera::Main();
            const Vec3 eye = view.GetObject().Position();
            int rocks = 0;
            for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>()) {
                const Vec3 top = node->Position() + Axis::Up * 0.7f;
                if (node->type != InteractType::Mining || Distance(top, diggings) > 20)
                    continue;
                const Vec3 on = view.WorldToViewport(top);
                if (on.z <= 0 || on.x <= 0 || on.x >= 1 || on.y <= 0 || on.y >= 1)
                    continue;
                // The area that turns the view by touch lies behind the whole display, and hides nothing.
                const auto covering = Service<Interface>().ObjectsAt(Vec2(view.WorldToScreen(top)));
                if (!covering.empty() && covering.front() != HudView().cameraRotate)
                    continue;
                const auto hit =
                    Physics::Raycast(eye, Normalized(top - eye), Distance(top, eye),
                                     LayerMask::Of(0) | LayerMask::Of(2) | LayerMask::Of(6), Triggers::Ignore);
                rocks += !hit || Distance(hit->point, top) < 1.2f;
            }
            return rocks;
        });
    }
};

// Heading for a gate from anywhere on the square, a newcomer goes out through it at about the pace of a straight walk:
// nothing on the way pens them in among the stalls, the townspeople, the cook's fire and the house fronts.
TEST_F(TownWays, AWalkerHeadingForAGateFromTheSquareGoesOutThroughIt) {
    const float pace = OpenGroundPace(ada);
    for (const auto& [gate, bearing] :
         {std::pair{"north", 0.0f}, {"east", 90.0f}, {"south", 180.0f}, {"west", 270.0f}}) {
        for (float side = 0; side < 360; side += 22.5f) {
            for (const float metres : {8.0f, 11.0f, 14.0f}) {
                const Vec3 start = InTown(side, metres), beyond = InTown(bearing, 51);
                if (!Free(start))
                    continue;
                SCOPED_TRACE(fmt::format("to the {} gate, from {} m along {}", gate, metres, side));
                const auto seconds = Walk(start, beyond, 2);
                const float straight = Distance(Flattened(start), Flattened(beyond)) / pace;
                if (seconds)
                    EXPECT_LT(*seconds, straight * 1.6f + 4) << "it found its way out";
            }
        }
        ada.Picture(fmt::format("out-of-the-{}-gate", gate));
    }
}

// Coming out of the north gate and facing along the road, a newcomer has the rocks of the diggings before them, left
// of the road as the smith tells them, and heading that way takes them there.
TEST_F(TownWays, OutOfTheNorthGateTheDiggingsAreSeenAndReached) {
    const Vec3 gate = InTown(0, 49), diggings = walker.Goal("IA_Diggings");
    for (const float metres : {0.0f, 4.0f, 8.0f}) {
        Stand(ada, gate + Axis::Forward * metres, 0);
        Wait(1);
        EXPECT_GE(RocksInSight(diggings), 3) << "copper rocks in sight " << metres << " m out of the gate";
    }
    ada.Picture("diggings-from-the-north-gate");
    EXPECT_TRUE(Walk(gate, diggings, 8));
    ada.Picture("at-the-diggings");
}

}  // namespace
