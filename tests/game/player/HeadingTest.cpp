#include "engine/content/Layers.h"
#include "engine/input/Input.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "game/player/client/PlayerCamera.h"
#include "tests/game/combat/CombatTest.h"

namespace {

/// The view's heading is the hand's: the strike's turn of the figure towards the nearest foe, foes close by, and a
/// fence or a post by the eye leave it where the mouse or the game last put it.
class HeldHeading : public CombatTest {
protected:
    /// The picture's heading, in degrees.
    float ShownYaw() {
        return hero->Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); });
    }
    float FigureYaw() {
        return hero->Run([&] { return Yaw(Flattened(hero->Player()->GetObject().Forward())); });
    }
    FreeLookCamera& View() { return *hero->Player()->PlayerCamera->currentCamera; }

    bool NobodyFitsAt(Vec3 at) {
        return hero->Run([&] {
            return Physics::CheckSphere(at + Axis::Up * 0.9f, 0.45f, Layers::Mask({"Default", "NPC", "Wall"}),
                                        Triggers::Ignore);
        });
    }

    Ref<Monster_Base> YoungBoar(Vec3 position, float yaw) {
        const auto boar = Instantiate<Monster_Base>("Monster/Kinds/YoungBoar",
                                                    {.position = position, .rotation = FromEuler(0, yaw, 0)});
        Service<NetworkServer>().Spawn(boar->GetObject());
        return boar;
    }

    /// How far the picture's heading and the figure's strayed.
    struct Strayed {
        float view = 0, figure = 0;
    };
    /// Runs frame by frame for `seconds`, with `hold` down in those frames that `down` picks by the clock, and gives
    /// the furthest that the picture's heading strays meanwhile from `heading`, and the figure's from where it faced.
    Strayed StrayFrom(float heading, float seconds, Control hold, const std::function<bool(double)>& down,
                      const std::string& picture) {
        Strayed furthest;
        const float facing = FigureYaw();
        const double begun = hero->Run([] { return Time().now; });
        for (double now = 0; now < seconds; now = hero->Run([] { return Time().now; }) - begun) {
            hero->Run([&] { Service<Input>().SetButton(hold, down(now)); });
            Step();
            const float stray = std::abs(DeltaAngle(heading, ShownYaw()));
            if (stray > furthest.view + 5)
                hero->Picture(fmt::format("{}-{}", picture, int(stray)));
            furthest.view = std::max(furthest.view, stray);
            furthest.figure = std::max(furthest.figure, std::abs(DeltaAngle(facing, FigureYaw())));
        }
        hero->Run([&] { Service<Input>().SetButton(hold, false); });
        return furthest;
    }
};

/// Degrees that the picture may swing on its own: a glide about the player eases where the eye stands, never where it
/// looks.
constexpr float OwnSwing = 3;

// Six clicks in three seconds among two young boars, the first 1.5 m off at the right: each click turns the figure to
// the nearest, and the view stays on its heading, in the open and with a standing stone at the player's back, on a
// heading that the game wrote and one that the mouse chose.
TEST_F(HeldHeading, StrikingAmongBoarsTheViewKeepsItsHeading) {
    Wield("WB0101");
    const Vec3 stone{599.4f, 31, 583.4f};
    const struct {
        const char* where;
        Vec3 at;
        float heading;
    } places[] = {{"in the glade's meadow", {603, 31.2f, 576}, 0},
                  {"in the glade's meadow, turned round", {603, 31.2f, 576}, 200},
                  {"with a standing stone at the back", stone + Vec3(0, 0.3f, -2.5f), 180},
                  {"with a standing stone at the back and aside", stone + Vec3(-2.5f, 0.3f, 0), 270}};
    const Control mouse = *FindControl("<Mouse>/leftButton");
    for (const auto& place : places)
        for (const float rate : {15.0f, 60.0f})
            for (const bool byMouse : {false, true}) {
                const auto& [where, at, heading] = place;
                const std::string shot = fmt::format("heading-strikes-{}-{}-{}", &place - places, rate, byMouse);
                SCOPED_TRACE(fmt::format("{}, {} frames a second, {}", where, rate,
                                         byMouse ? "turned by the mouse" : "written"));
                ASSERT_FALSE(NobodyFitsAt(at));
                RunClientsAt(rate);
                Place(*hero, at, heading);
                hero->Run([&] { View().HoldHeading(heading); });
                const Quat turn = AngleAxis(heading, Axis::Up);
                const std::array boars{YoungBoar(at + turn * Vec3(1.5f, 0, 0.3f), heading + 200),
                                       YoungBoar(at + turn * Vec3(-2.5f, 0, 1.5f), heading + 140)};
                Wait(1);
                if (byMouse)
                    for (const float pixels : {4.0f, -4.0f}) {
                        hero->Run([&] { Service<Input>().MoveMouse({600, 400}, {pixels, 0}); });
                        Step();
                    }
                const auto [view, figure] =
                    StrayFrom(ShownYaw(), 3, mouse, [](double now) { return std::fmod(now, 0.5) < 0.06; }, shot);
                EXPECT_GT(figure, 10) << "the strikes turned the figure";
                hero->Picture(shot + "-end");
                EXPECT_LE(view, OwnSwing) << "the view swung as the figure turned";
                for (const Ref<Monster_Base>& boar : boars)
                    if (boar)
                        boar->GetObject().Destroy();
                Wait(0.5f);
            }
}

// Stopped against the smithy's fence, the view at the player's back by the next post: the mouse moved 48 px right in
// small steps turns the view that far, and W held for 1.6 s then walks along the picture without turning it.
TEST_F(HeldHeading, ByTheSmithysFenceTheViewKeepsTheMousesHeadingWhileWalking) {
    const Vec3 fence{657.3f, 29.5f, 746.4f};
    constexpr float fenceYaw = 326;
    const Control w = *FindControl("<Keyboard>/w");
    int runs = 0;
    for (const float side : {-0.6f, 0.6f})
        for (const float along : {-1.4f, 0.0f, 1.4f})
            for (const float heading : {fenceYaw + 90, fenceYaw - 90})
                for (const float rate : {15.0f, 60.0f}) {
                    const Vec3 at = fence + AngleAxis(fenceYaw, Axis::Up) * Vec3(along, 0.3f, side);
                    if (NobodyFitsAt(at))
                        continue;
                    SCOPED_TRACE(
                        fmt::format("{} m off the fence, {} m along it, looking along it at {}, {} frames a "
                                    "second",
                                    side, along, heading, rate));
                    ++runs;
                    RunClientsAt(rate);
                    Place(*hero, at, heading);
                    hero->Run([&] { View().HoldHeading(heading); });
                    Wait(1);
                    const float before = ShownYaw();
                    for (int step = 0; step < 6; ++step) {
                        hero->Run([] { Service<Input>().MoveMouse({600, 400}, {8, 0}); });
                        Step();
                    }
                    Step();
                    const float turned = ShownYaw();
                    const float byHand = hero->Run([&] { return 48 * View().xAxis.maxSpeed; });
                    EXPECT_NEAR(DeltaAngle(before, turned), byHand, OwnSwing) << "the mouse's turn";
                    const float stray = StrayFrom(
                                            turned, 1.6f, w, [](double) { return true; },
                                            fmt::format("heading-fence-{}-{}-{}-{}", side, along, int(heading), rate))
                                            .view;
                    hero->Picture(fmt::format("heading-fence-{}-{}-{}-{}-end", side, along, int(heading), rate));
                    EXPECT_GT(Distance(Flattened(hero->Position()), Flattened(at)), 2) << "walked on";
                    EXPECT_LE(stray, OwnSwing) << "the view swung as the player walked";
                }
    EXPECT_GE(runs, 8) << "places by the fence where the player fits";
}

}  // namespace
