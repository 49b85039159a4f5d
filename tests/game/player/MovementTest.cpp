#include <functional>
#include <random>
#include <span>

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/content/Layers.h"
#include "engine/content/Mesh.h"
#include "engine/content/Resources.h"
#include "engine/content/Skeleton.h"
#include "engine/content/TerrainData.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/geometry/Solid.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/client/UIWaring.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/client/ambient/NPC_Walk.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/player/server/MovementBound.h"
#include "game/quests/InteractObject.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/player/PlayerTest.h"
#include "tests/game/support/Adventurer.h"
#include "tests/game/support/DrawnFigure.h"

namespace {

using enum PlayerMovementState;

class Moving : public PlayerTest {
protected:
    TestClient& ada = Join("Ada");
};

TEST_F(Moving, RunsJumpsAndDodgesByKeyboard) {
    Stand(ada, OpenGround, 0);
    const float base = Movement(ada).walkSpeed;
    ada.Picture("player-standing");

    SetKey(ada, "w", true);
    Wait(0.5f);
    EXPECT_NEAR(Pace(ada), 1.5f * base, 0.1f);
    EXPECT_GT(ada.Position().z, OpenGround.z + 4);
    EXPECT_EQ(Stamina(ada), 100);
    ada.Picture("player-running");
    ada.Player()->CharacterData->IsOverweight = true;
    Wait(0.2f);
    EXPECT_NEAR(Pace(ada), 0.5f * base, 0.1f);
    ada.Player()->CharacterData->IsOverweight = false;
    SetKey(ada, "w", false);
    ada.Key("d", 0.6f);
    EXPECT_NEAR(Yaw(ada.Player()->GetObject().Forward()), 90, 2);

    Stand(ada, OpenGround, 0);
    const float ground = ada.Position().y;
    ada.Key("space");
    Wait(0.2f);
    EXPECT_NEAR(ada.Position().y, ground, 0.02f) << "a standing jump winds up first";
    ASSERT_TRUE(Reaches(ada, FALL));
    EXPECT_NEAR(ada.Position().y - ground, 1.8f, 0.25f);
    ada.Picture("player-jumping");
    ASSERT_TRUE(Reaches(ada, GROUNDED));
    EXPECT_EQ(Stamina(ada), 80);
    Wait(0.2f);
    EXPECT_NEAR(ada.Position().y, ground, 0.02f);

    Wait(2);
    ada.Key("c");
    ASSERT_TRUE(Reaches(ada, DODGE));
    EXPECT_NEAR(Pace(ada, 0.3f), 1.4f * base, 0.3f);
    EXPECT_TRUE(OnServer(ada)->PlayerCombat()->IsImmortal());
    ada.Picture("player-dodging");
    ASSERT_TRUE(Reaches(ada, GROUNDED, 1));
    Wait(0.3f);
    EXPECT_FALSE(OnServer(ada)->PlayerCombat()->IsImmortal());
    EXPECT_TRUE(Plays(ada.Player(), "Idle"));

    SetStamina(ada, 5);
    ada.Key("c");
    ada.Key("space");
    EXPECT_EQ(Movement(ada).movementStateIndex, GROUNDED);
    Wait(1);
    const float before = Stamina(ada);
    Wait(1);
    EXPECT_NEAR(Stamina(ada) - before, 25, 0.5f);
}

// Input is switched off and on by animator states, so a path through the graph that misses one locks the player.
TEST_F(Moving, NoMashingOfKeysLeavesThePlayerStuck) {
    const char* const keys[] = {"w", "s", "space", "c", "mouse-left", "mouse-left", "mouse-right", "w+space", "a+c"};
    std::mt19937 random(7);
    for (int round = 0; round < 15; ++round) {
        std::string pressed;
        for (int press = 0; press < 8; ++press) {
            const char* const key = keys[random() % std::size(keys)];
            const float held = random() % 6 * FrameLength, pause = random() % 12 * FrameLength;
            pressed += fmt::format("{} {:.2f} {:.2f}, ", key, held, pause);
            SetStamina(ada, 100);
            ada.Key(key, held);
            Wait(pause);
        }
        SCOPED_TRACE(pressed);
        Wait(1.5f);
        Stand(ada, OpenGround, 0);
        ada.Key("w", 0.5f);
        ASSERT_GT(ada.Position().z, OpenGround.z + 1.5f);
        for (const auto& [key, state] : {std::pair{"space", JUMP}, {"c", DODGE}}) {
            ada.Key(key);
            ASSERT_TRUE(Reaches(ada, state, 0.2f)) << key;
            ASSERT_TRUE(Reaches(ada, GROUNDED, 2)) << key;
            Wait(0.6f);
        }
    }
}

TEST_F(Moving, ByTouchAndTheViewByMouse) {
    Stand(ada, OpenGround, 0);
    const Ref<FreeLookCamera> rig = ada.Player()->PlayerCamera->currentCamera;
    const Vec2 screen = ada.app.Get<Screen>().Size();
    const auto turnByMouse = [&] {
        const float before = rig->xAxis.value;
        ada.Run([] { Service<Input>().MoveMouse({600, 400}, {100, 0}); });
        Wait(0.1f);
        return rig->xAxis.value - before;
    };
    // Half a turn within well under half the screen's width of travel.
    const float turned = turnByMouse();
    EXPECT_NEAR(turned, 36, 0.1f);
    EXPECT_GT(turned / 100 * screen.x, 2.4f * 180);
    ada.Key("alt");
    Wait(0.2f);
    EXPECT_TRUE(ada.app.Get<Screen>().cursorVisible);
    EXPECT_EQ(turnByMouse(), 0);

    // One thumb pushes the stick while the other turns the view.
    const Vec2 stick = Stick(ada);
    Touch(ada, 0, stick, true);
    Touch(ada, 0, stick + Vec2(0, 80), true);
    EXPECT_GT(Pace(ada), 4);
    EXPECT_NEAR(rig->xAxis.value, 36, 0.1f);
    for (int pixels = 0; pixels <= 200; pixels += 20)
        Touch(ada, 1, screen * 0.55f + Vec2(-pixels, 0), true);
    EXPECT_NEAR(rig->xAxis.value, 36 - 58, 4);
    Touch(ada, 1, screen * 0.55f, false);
    Touch(ada, 0, stick, false);
    EXPECT_LT(Pace(ada), 0.2f);
    // The slight push that walks is reached straight from the middle.
    Touch(ada, 0, stick, true);
    Touch(ada, 0, stick + Vec2(0, 4), true);
    EXPECT_NEAR(Pace(ada), 0.5f * Movement(ada).walkSpeed, 0.1f);
    Touch(ada, 0, stick, false);

    // With the cursor free, the mouse works the same controls.
    ada.Run([&] { Service<Input>().MoveMouse(stick + Vec2(0, 60), {}); });
    ada.Key("mouse-left", 0.5f);
    EXPECT_GT(ada.Player()->Animator->GetFloat("moveZ"), 0.5f);
    EXPECT_TRUE(Plays(ada.Player(), "Idle")) << "the click is no attack";

    ada.Tap("#JumpButton");
    EXPECT_TRUE(Reaches(ada, JUMP));
    ASSERT_TRUE(Reaches(ada, GROUNDED));
    ada.Tap("#DodgeButton");
    EXPECT_TRUE(Reaches(ada, DODGE));
}

TEST_F(Moving, EveryMoveOfTheMouseTurnsTheViewFromTheFrameTheBagCloses) {
    Stand(ada, OpenGround, 0);
    const Ref<FreeLookCamera> rig = ada.Player()->PlayerCamera->currentCamera;
    const Screen& screen = ada.app.Get<Screen>();
    const auto turnByMouse = [&](float pixels) {
        const float before = rig->xAxis.value;
        ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {pixels, 0}); });
        Step();
        return DeltaAngle(before, rig->xAxis.value);
    };
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        ada.Tap("#TRH_inventoryButton");
        Wait(0.5f);
        ASSERT_TRUE(screen.cursorVisible) << rate;
        ada.Tap("#inventoryCloseButton");
        for (int frame = 0; frame < 100 && screen.cursorVisible; ++frame)
            Step();
        ASSERT_FALSE(screen.cursorVisible) << rate;
        // The hand is already moving in the first frame after the cursor is taken.
        EXPECT_NEAR(turnByMouse(100), 36, 0.1f) << "the first move at " << rate << " frames a second";
        for (float since = 0; since < 1.5f; since += 0.1f) {
            EXPECT_NEAR(turnByMouse(20), 7.2f, 0.1f) << since << " s after the bag closed, at " << rate;
            Wait(0.1f - 1 / rate);
        }
    }
}

// Stopped after a run and moved back by the server, the player stays where the server put them, at any frame rate and
// however the frames fall against the server's: what the client sent before it heard of the move does not take them
// back, though it lies within a run of the place.
TEST_F(Moving, MovedBackByTheServerAfterARunThePlayerStaysThere) {
    const Ref<PlayerComponents> player = OnServer(ada);
    for (const float rate : {10.0f, 15.0f, 30.0f, 60.0f})
        for (int lead = 0; lead < 4; ++lead) {
            SCOPED_TRACE(fmt::format("{} frames a second, {} frames on", rate, lead));
            RunClientsAt(rate);
            Stand(ada, OpenGround, 0);
            for (int frame = 0; frame < lead; ++frame)
                Step();
            SetKey(ada, "w", true);
            Wait(4);
            SetKey(ada, "w", false);
            const Vec3 ran = ada.Position();
            server.Run([&] { player->PlayerCombat()->MovePlayer(OpenGround); });
            Wait(2);
            EXPECT_LT(Distance(ada.Position(), OpenGround), 0.5f) << "ran to " << ran.x << " " << ran.z;
            EXPECT_LT(Distance(server.Run([&] { return player->Position(); }), OpenGround), 0.5f);
        }
    RunClientsAt(30);
}

// A move of the server's that the owner never hears of leaves it unheard only for a while: from then on the server
// weighs what it sends as any other sample, and follows it.
TEST_F(Moving, AMoveThatTheOwnerIsNeverToldOfLeavesItUnheardOnlyForAWhile) {
    const Ref<PlayerComponents> player = OnServer(ada);
    Stand(ada, OpenGround, 0);
    server.Run([&] { player->MovementBound->Accept(OpenGround + Vec3(0.5f, 0, 0)); });
    Wait(MovementBound::ArrivalSeconds);
    SetKey(ada, "w", true);
    Wait(2);
    SetKey(ada, "w", false);
    Wait(0.5f);
    EXPECT_GT(Distance(ada.Position(), OpenGround), 5);
    EXPECT_LT(Distance(server.Run([&] { return player->Position(); }), ada.Position()), 0.5f);
}

// Choosing an entry closes the menu and opens what it chose in the same frame: held in between, the cursor would be
// put back in the middle and the view could turn by the way it went.
TEST_F(Moving, TheCursorStaysFreeFromTheMenuIntoTheDialogueThatAnEntryOpens) {
    Stand(ada, OpenGround, 0);
    const Ref<FreeLookCamera> rig = ada.Player()->PlayerCamera->currentCamera;
    const Screen& screen = ada.app.Get<Screen>();
    const Control mouse = *FindControl("<Mouse>/leftButton");
    const auto pointAt = [&](Ref<Button> UI_GameHUD_Popup::* button) {
        ada.Run([&] {
            Object& widget = (HudView().*button)->GetObject();
            Service<Input>().MoveMouse(WidgetTree::AppearanceOf(widget).ToScreen(Vec2(0)), Vec2(0));
        });
    };
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        ada.Key("alt");
        pointAt(&UI_GameHUD_Popup::TRH_menuButton);
        ada.Key("mouse-left", 0.06f);
        Wait(0.5f);
        pointAt(&UI_GameHUD_Popup::HUD_Menu_Switch);
        const float heading = rig->xAxis.value;
        ada.Run([&] { Service<Input>().SetButton(mouse, true); });
        Step();
        ada.Run([&] { Service<Input>().SetButton(mouse, false); });
        // Until the menu has faded out.
        for (int frame = 0; frame < rate * 0.3f; ++frame) {
            Step();
            ASSERT_TRUE(screen.cursorVisible) << "frame " << frame << " at " << rate;
        }
        EXPECT_TRUE(ada.Run([] { return SystemWarning()->WarningPanel->GetObject().IsActive(); })) << rate;
        EXPECT_FALSE(ada.Run([] { return HudView().HUD_Menu->GetObject().IsActive(); })) << rate;
        EXPECT_EQ(rig->xAxis.value, heading) << rate;
        ada.Run([] { SystemWarning()->CancelWarning(); });
        Wait(0.5f);
        ASSERT_FALSE(screen.cursorVisible) << rate;
    }
}

TEST_F(Moving, ClimbsTheCliffOrFallsWhenSpent) {
    const Vec3 foot{655, 32.1f, 848};
    Stand(ada, foot, 0);
    ada.Tap("#popupTutorialCloseButton");
    Wait(1);
    SetKey(ada, "w", true);
    ASSERT_TRUE(Reaches(ada, CLIMB));
    Wait(2);
    ada.Picture("player-climbing");
    EXPECT_GT(ada.Position().y, foot.y + 1.5f);
    SetStamina(ada, 1);
    ASSERT_TRUE(Reaches(ada, FALL));
    SetKey(ada, "w", false);
    ASSERT_TRUE(Reaches(ada, GROUNDED));
    EXPECT_LT(ada.Position().y, foot.y + 1);

    Wait(6);
    SetKey(ada, "w", true);
    ASSERT_TRUE(Reaches(ada, CLIMB));
    Wait(2);
    SetKey(ada, "w", false);
    Wait(1.5f);
    const Vec3 hanging = ada.Position();
    Wait(1);
    EXPECT_EQ(ada.Position(), hanging);
    SetKey(ada, "w", true);
    ASSERT_TRUE(Reaches(ada, GROUNDED, 10));
    SetKey(ada, "w", false);
    Wait(1);
    ada.Picture("player-cliff-top");
    EXPECT_NEAR(ada.Position().y, 40, 0.6f);
    EXPECT_NEAR(ada.Player()->GetObject().Up().y, 1, 0.001f);
    EXPECT_TRUE(Plays(ada.Player(), "Idle"));
}

TEST_F(Moving, FallsFromAsHighAsTheIslandRises) {
    const auto land = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
    float top = 0;
    for (int row = 0; row < land->Rows(); ++row)
        for (int column = 0; column < land->Columns(); ++column)
            top = std::max(top, land->Vertex(column, row).y);
    ASSERT_GT(top, OpenGround.y + 50);

    Stand(ada, {OpenGround.x, top, OpenGround.z}, 0);
    ASSERT_TRUE(Reaches(ada, GROUNDED, 10));
    Wait(0.5f);
    EXPECT_NEAR(ada.Position().y, OpenGround.y, 0.5f);
    EXPECT_NEAR(OnServer(ada)->Position().y, OpenGround.y, 0.5f) << "the server has it where it landed";
}

TEST_F(Moving, ClimbsAndSwimsByTouch) {
    const Vec3 foot{655, 32.1f, 848};
    Stand(ada, foot, 0);
    ada.Tap("#popupTutorialCloseButton");
    Wait(1);
    // The driver taps with the first finger, so the left thumb is another.
    constexpr int Thumb = 2;
    const Vec2 stick = Stick(ada);
    Touch(ada, Thumb, stick, true);
    Touch(ada, Thumb, stick + Vec2(0, 100), true);
    ASSERT_TRUE(Reaches(ada, CLIMB));
    Wait(2);
    EXPECT_GT(ada.Position().y, foot.y + 1.5f);
    ada.Picture("player-climbing-by-touch");
    ASSERT_TRUE(Reaches(ada, GROUNDED, 10));
    Wait(1);
    EXPECT_NEAR(ada.Position().y, 40, 0.6f);
    EXPECT_GT(Pace(ada), 4) << "the thumb that climbed walks on at the top";
    Touch(ada, Thumb, stick, false);
    ada.Picture("player-cliff-top-by-touch");

    // From the jetty's shore into the lake, faster with the sprint button, and back.
    Stand(ada, {548, 23.2f, 754}, 270);
    Touch(ada, Thumb, stick, true);
    Touch(ada, Thumb, stick + Vec2(0, 100), true);
    ASSERT_TRUE(Reaches(ada, SWIM));
    // The lesson hides the stick, which lets go; the thumb has to press it again.
    ada.Tap("#popupTutorialCloseButton");
    EXPECT_LT(Pace(ada, 0.5f), 0.2f);
    Touch(ada, Thumb, stick, false);
    Touch(ada, Thumb, stick, true);
    Touch(ada, Thumb, stick + Vec2(0, 100), true);
    Wait(0.5f);
    EXPECT_NEAR(Pace(ada), Movement(ada).swimSpeed, 0.2f);
    ada.Tap("#SprintButton");
    EXPECT_NEAR(Pace(ada), 2 * Movement(ada).swimSpeed, 0.3f);
    ada.Picture("player-swimming-by-touch");
    const Vec2 view = ada.app.Get<Screen>().Size() * 0.55f;
    const float yaw = ada.Player()->PlayerCamera->currentCamera->xAxis.value;
    for (int pixels = 0; pixels <= 200; pixels += 20)
        Touch(ada, 1, view + Vec2(pixels, -pixels), true);
    Touch(ada, 1, view, false);
    EXPECT_NEAR(ada.Player()->PlayerCamera->currentCamera->xAxis.value - yaw, 58, 4);
    EXPECT_GT(ada.Player()->PlayerCamera->Camera->Position().y, 22.2f) << "the view stays above the water";
    Touch(ada, Thumb, stick - Vec2(0, 100), true);
    ASSERT_TRUE(Reaches(ada, GROUNDED, 20));
    Touch(ada, Thumb, stick, false);
    EXPECT_GT(ada.Position().x, 533);
}

TEST_F(Moving, StandsOnASlopeButSlidesOffASteepOne) {
    Stand(ada, {149, 37.5f, 741}, 245);
    EXPECT_LT(Pace(ada), 0.01f);
    // Looking down the slope from low behind, the view rises over the ground rather than close in on the head.
    const Ref<FreeLookCamera> rig = ada.Player()->PlayerCamera->currentCamera;
    rig->xAxis.value = 225;
    rig->yAxis.value = 0;
    Wait(0.5f);
    EXPECT_GT(Distance(ada.Player()->PlayerCamera->Camera->Position(), ada.Position()), 2.7f);
    SetKey(ada, "w", true);
    EXPECT_FALSE(Reaches(ada, FALL, 1.5f)) << "a run downhill keeps to the ground";
    SetKey(ada, "w", false);

    const Vec3 steep{107, 41.5f, 797};
    Stand(ada, steep, 240);
    Wait(1);
    EXPECT_LT(ada.Position().y, steep.y - 4);
}

TEST_F(Moving, SwimsAndDrowns) {
    const Vec3 lake{478, 26, 745};
    Stand(ada, lake, 90);
    ASSERT_TRUE(Reaches(ada, SWIM));
    Wait(1);
    EXPECT_TRUE(ada.app.Get<Screen>().cursorVisible) << "the lesson on swimming is a window";
    ada.Tap("#popupTutorialCloseButton");
    Wait(1);
    EXPECT_FALSE(ada.app.Get<Screen>().cursorVisible);
    SetKey(ada, "w", true);
    EXPECT_NEAR(Pace(ada), Movement(ada).swimSpeed, 0.2f);
    ada.Picture("player-swimming");
    ada.Run([] { Service<Input>().MoveMouse({600, 400}, {0, 900}); });
    Wait(0.2f);
    EXPECT_GT(ada.Player()->PlayerCamera->Camera->Position().y, 22.2f);
    SetKey(ada, "w", false);
    EXPECT_NEAR(ada.Position().y, 22 - 1.3f, 0.15f);
    EXPECT_TRUE(ada.Run([&] { return Movement(ada).IsSwim(); }));

    SetStamina(ada, 1);
    ASSERT_TRUE(WaitUntil([&] { return OnServer(ada)->PlayerCombat()->IsDie.Get(); }));
    Wait(0.5f);
    EXPECT_TRUE(Plays(ada.Player(), "drowning"));
    ASSERT_TRUE(Reaches(ada, GROUNDED, 15));
    Wait(2);
    EXPECT_FALSE(OnServer(ada)->PlayerCombat()->IsDie);
    EXPECT_TRUE(Plays(ada.Player(), "Idle"));
}

TEST_F(Moving, RidesAndTurnsAsBeforeAfterwards) {
    Stand(ada, {646, 29.6f, 700}, 180);
    const Ref<Object> horse = Movement(ada).mountingGO;
    ASSERT_TRUE(horse);
    const Test_Mount& mount = *horse->GetComponent<Test_Mount>();
    const Vec3 stood = ada.Position();
    ada.Key("f");
    Wait(0.5f);
    // The rider climbs up where it stood, and the horse goes its own way until the rider is in the saddle.
    EXPECT_LT(Distance(ada.Position(), stood), 0.05f);
    EXPECT_TRUE(mount.Agent->IsEnabled());
    ada.Picture("player-mounting");
    ada.Key("f");
    Wait(1.6f);
    ASSERT_TRUE(Movement(ada).isRiding) << "the first press counts from its own time";
    EXPECT_LT(Distance(ada.Position(), mount.Mount_Point->Position()), 0.05f);
    EXPECT_FALSE(mount.Agent->IsEnabled());
    Wait(0.5f);

    SetKey(ada, "w", true);
    Wait(1.5f);
    EXPECT_NEAR(Pace(ada), 4.9f, 0.6f);
    // The rider mounted standing, and the idle blend settles the rider's own forward blend behind the riding blend.
    EXPECT_EQ(ada.Player()->AnimationStateMachine->animSubStateIndex, IDLE);
    EXPECT_LT(ada.Player()->Animator->GetFloat("moveZ"), 0.1f);
    EXPECT_NEAR(DeltaAngle(Yaw(horse->Forward()), 180), 0, 2);
    ada.Key("shift");
    Wait(1);
    EXPECT_GT(Pace(ada), 7);
    ada.Player()->PlayerCamera->currentCamera->xAxis.value = 120;
    Wait(0.1f);
    ada.Picture("player-riding");
    SetKey(ada, "w", false);

    ada.Tap("#RideButton");
    Wait(1);
    EXPECT_TRUE(ada.Player()->GetObject().Parent()) << "still climbing down";
    ada.Key("f");
    Wait(1.1f);
    EXPECT_FALSE(ada.Player()->GetObject().Parent());
    EXPECT_LT(Length(Flattened(ada.Position() - mount.Dismount_Point->Position())), 0.05f);
    ada.Key("s", 0.6f);
    EXPECT_NEAR(DeltaAngle(Yaw(ada.Player()->GetObject().Forward()), 300), 0, 2);
    // The second press's climb ends after the rider has walked off, and does not call it back.
    Wait(0.5f);
    EXPECT_GT(Length(Flattened(ada.Position() - mount.Dismount_Point->Position())), 1);

    ada.Key("s", 2);
    Wait(4);
    EXPECT_LT(Distance(horse->Position(), ada.Position()), 4) << "the horse follows its rider";

    // A teleport takes the rider out of the saddle, and the horse stays where it was left.
    Stand(ada, horse->Position() + Vec3{1.2f, 0.3f, 0}, 0);
    ada.Key("f");
    Wait(2.5f);
    ASSERT_TRUE(Movement(ada).isRiding);
    const Vec3 left = ada.Run([&] { return horse->Position(); });
    OnServer(ada)->PlayerCombat()->MovePlayer(OpenGround);
    Wait(6);
    EXPECT_FALSE(Movement(ada).isRiding);
    EXPECT_LT(Distance(ada.Position(), OpenGround), 1);
    Wait(10);
    EXPECT_LT(Length(Flattened(ada.Run([&] { return horse->Position(); }) - left)), 0.5f);
    EXPECT_GT(Distance(horse->Position(), ada.Position()), 15);
}

// The horse stands on its hooves whether it waits or carries its rider: at rest, climbed onto, standing and riding in
// the saddle, on level ground and on the slope before the south gate, its lowest hoof meets the ground beneath it.
TEST_F(Moving, TheHorseStandsOnItsHoovesAtRestAndInTheSaddle) {
    const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
    ASSERT_TRUE(horse);
    const Test_Mount& mount = *horse->GetComponent<Test_Mount>();
    // How far the drawn hoof nearest to the ground stands above the ground beneath it; under it when negative.
    const auto hoofOverGround = [&] {
        return ada.Run([&] {
            float lowest = std::numeric_limits<float>::infinity();
            const float knees = horse->Position().y + 0.5f;
            VisitDrawnVertices(*horse, [&](Vec3 drawn) {
                if (drawn.y > knees)
                    return;
                const auto ground =
                    Physics::Raycast(Flattened(drawn) + Axis::Up * 100.0f, -Axis::Up, 200, LayerMask::Of(6));
                if (ground)
                    lowest = std::min(lowest, drawn.y - ground->point.y);
            });
            return lowest;
        });
    };
    const struct {
        const char* ground;
        const char* shot;
        Vec3 at;
        float yaw;
        // A horse stands upright whatever the ground's lean, so on a slope the hooves uphill reach into it, and the
        // others above it, by as much as the ground rises over half its stride.
        float within;
    } places[] = {{"level ground by the south gate", "level", {647, 29.5f, 701}, 290, 0.03f},
                  {"the slope before the south gate", "slope", {646, 30.4f, 682}, 270, 0.1f}};
    for (const auto& [ground, shot, at, yaw, within] : places) {
        SCOPED_TRACE(ground);
        // The rider stands beside it first, for a horse once ridden follows its rider.
        Stand(ada, at + AngleAxis(yaw - 90, Axis::Up) * Axis::Forward * 1.2f + Axis::Up * 0.3f, yaw);
        ada.Run([&] {
            mount.Agent->Teleport(at);
            horse->SetRotation(AngleAxis(yaw, Axis::Up));
        });
        Wait(1);
        EXPECT_NEAR(hoofOverGround(), 0, within) << "at rest";
        ASSERT_TRUE(Movement(ada).isMountable);
        ada.Key("f");
        Wait(1);
        EXPECT_NEAR(hoofOverGround(), 0, within) << "climbed onto";
        Wait(1.5f);
        ASSERT_TRUE(Movement(ada).isRiding);
        float waited = 0;
        for (const float after : {1.0f, 3.0f, 10.0f}) {
            Wait(after - waited);
            waited = after;
            EXPECT_NEAR(hoofOverGround(), 0, within) << after << " s in the saddle";
        }
        const float seat = ada.Run([&] { return ada.Position().y - horse->Position().y; });
        SetKey(ada, "w", true);
        for (int second = 0; second < 3; ++second) {
            Wait(1);
            EXPECT_NEAR(hoofOverGround(), 0, within) << "ridden for " << second + 1 << " s";
        }
        SetKey(ada, "w", false);
        Wait(1);
        EXPECT_NEAR(hoofOverGround(), 0, within) << "stopped after a ride";
        EXPECT_NEAR(ada.Run([&] { return ada.Position().y - horse->Position().y; }), seat, 0.02f)
            << "the rider stays in the saddle";
        ada.Picture(fmt::format("horse-ridden-on-the-{}", shot));
        ada.Key("f");
        Wait(2.5f);
        ASSERT_FALSE(Movement(ada).isRiding);
    }
}

/// Places to ride up beside: where a walk from `from` along `towards` meets a wall, a fence or a house.
constexpr struct {
    const char* what;
    Vec3 from;
    float towards;
} BesideTheHorse[] = {
    {"the town wall outside the postern", {669.8f, 29.5f, 718.1f}, 322.5f},
    {"the fence in the gap between the houses on the east street", {669.9f, 29.5f, 752}, 230},
    {"a house front south of the smith", {647.6f, 29.5f, 728.5f}, 165},
    {"the corner of the houses by the south street", {650.4f, 29.5f, 716.2f}, 211},
};

class Riding : public Moving {
protected:
    Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });

    struct Met {
        Vec3 point;
        /// Flat, and away from what was met.
        Vec3 normal;
    };
    /// Where a walk from `from` along `towards` meets something solid, a metre over the ground.
    std::optional<Met> Meet(Vec3 from, float towards) {
        return ada.Run([&]() -> std::optional<Met> {
            const auto hit = Physics::Raycast(from + Axis::Up, AngleAxis(towards, Axis::Up) * Axis::Forward, 10,
                                              Layers::Mask({"Default", "Wall"}), Triggers::Ignore);
            if (!hit)
                return std::nullopt;
            return Met{hit->point - Axis::Up, Normalized(Flattened(hit->normal))};
        });
    }

    /// Brings the horse to stand `off` metres from what was met, along it, with it on the horse's left or its right,
    /// and mounts it from the open side. Whether the player rides it then.
    bool RideAlong(const Met& met, float off, bool onTheLeft, float along = 0) {
        // The horse's right is a quarter turn clockwise of where it looks.
        const float yaw = Yaw(met.normal) + (onTheLeft ? -90.0f : 90.0f);
        const Vec3 at = met.point + met.normal * off + AngleAxis(yaw, Axis::Up) * Axis::Forward * along;
        Stand(ada, at + met.normal * 1.4f + Axis::Up * 0.3f, yaw);
        ada.Run([&] {
            horse->GetComponent<Test_Mount>()->Agent->Teleport(at);
            horse->SetRotation(AngleAxis(yaw, Axis::Up));
        });
        Wait(0.5f);
        if (!Movement(ada).isMountable)
            return false;
        ada.Key("f");
        Wait(2.5f);
        return Movement(ada).isRiding;
    }

    /// What the horse's own solids reach into, and how far, if anything.
    std::string HorseInside() {
        return ada.Run([&]() -> std::string {
            const Object& rider = ada.Player()->GetObject();
            for (const Ref<Collider>& part : horse->GetComponentsInChildren<Collider>()) {
                if (!part->IsActiveAndEnabled() || part->IsTrigger() || part->GetObject().IsWithin(rider))
                    continue;
                std::vector<geometry::Solid> solids;
                part->AddSolids(solids);
                for (const geometry::Solid& solid : solids)
                    for (const CollisionSpace::Part* other : Service<Simulation>().space.Near(
                             solid.Bounds(), geometry::DVec3(0), Layers::Mask({"Default", "Wall"}), Triggers::Ignore))
                        if (const auto contact = geometry::FindContact(solid, other->solid, 0);
                            contact && contact->distance < -0.02)
                            return fmt::format("its {} is {:.2f} m inside {}", part->GetObject().Name(),
                                               -contact->distance, other->collider->GetObject().Name());
            }
            return "";
        });
    }
};

// Climbing down with the town wall, a fence, a house front or a house's corner close beside the horse, on the side
// that the rider climbs down on or the other, and with a cart drawn up on its open side too: the rider stands on the
// horse's side of it, clear of it, of the cart and of the horse, and the server keeps them where they landed rather
// than put them back.
TEST_F(Riding, ClimbingDownBesideAWallTheRiderLandsWhereABodyFits) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, from, towards] : BesideTheHorse)
        for (const auto& [onTheLeft, boxedIn] : {std::pair{true, false}, {false, false}, {true, true}}) {
            const std::string where = fmt::format("{} on the horse's {}{}", what, onTheLeft ? "left" : "right",
                                                  boxedIn ? ", a cart on its right" : "");
            const std::optional<Met> met = Meet(from, towards);
            if (!met) {
                faults.push_back(where + ": nothing met");
                continue;
            }
            if (!RideAlong(*met, 0.6f, onTheLeft)) {
                faults.push_back(where + ": the player could not mount the horse");
                continue;
            }
            ++runs;
            // Drawn up once the rider is in the saddle, along the horse and close to it.
            const Ref<Object> cart = ada.Run([&]() -> Ref<Object> {
                if (!boxedIn)
                    return {};
                const Ref<Object> drawnUp = Object::Create("Cart");
                drawnUp->SetPose(met->point + met->normal * 1.6f + Axis::Up, AngleAxis(Yaw(met->normal), Axis::Up));
                drawnUp->AddComponent<BoxCollider>(Vec3(3, 2, 1));
                return drawnUp;
            });
            ada.Key("f");
            Wait(3.5f);
            const Vec3 feet = ada.Position();
            std::string fault = ada.Run([&]() -> std::string {
                if (Movement(ada).isRiding || ada.Player()->GetObject().Parent())
                    return "still in the saddle";
                std::vector<std::string> in;
                for (const float up : {0.4f, 0.9f, 1.5f})
                    for (const Ref<Collider>& solid : Physics::OverlapSphere(
                             feet + Axis::Up * up, 0.28f, Layers::Mask({"Default", "Wall", "NPC"}), Triggers::Ignore))
                        in.push_back(solid->GetObject().Name());
                if (!in.empty())
                    return fmt::format("the rider stands inside {}", fmt::join(in, ", "));
                if (glm::dot(feet - met->point, met->normal) < 0)
                    return "the rider stands beyond it";
                return "";
            });
            if (cart)
                ada.Run([&] { cart->Destroy(); });
            Step();
            const Vec3 kept = server.Run([&] { return OnServer(ada)->Position(); });
            if (fault.empty() && Distance(kept, feet) > 0.1f)
                fault = fmt::format("the server keeps the rider at ({:.1f}, {:.1f}, {:.1f}), {:.1f} m off", kept.x,
                                    kept.y, kept.z, Distance(kept, feet));
            if (!fault.empty()) {
                faults.push_back(fmt::format("{}: {}", where, fault));
                if (faults.size() <= 4)
                    ada.Picture(fmt::format("climbed-down-beside-a-wall-{}", faults.size()));
            }
        }
    ada.Picture("climbed-down-beside-a-wall");
    EXPECT_EQ(runs, 12);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs << " runs";
}

// Ridden close along the town wall, a fence, a house front or a house's corner, and turned by the view a quarter turn
// towards it or half a turn about, at a slow rate and a fast one, whichever key is held: in every frame, neither the
// horse's legs nor its long body reach into what stands beside it, and it comes round all the way, easing away from it
// as it turns. Penned in by a cart along its other side and boards across the way, it turns only as far as it has room.
TEST_F(Riding, TheRiddenHorseTurnedBesideAWallComesRoundClearOfIt) {
    std::vector<std::string> faults;
    int runs = 0;
    const struct {
        const char* turn;
        float turned;
        const char* key;
        bool boxedIn;
    } turns[] = {{"towards it", -90, "w", false},
                 {"towards it", -90, "s", false},
                 {"about", 180, "w", false},
                 {"about", 180, "s", false},
                 {"about", 180, "w", true}};
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [what, from, towards] : BesideTheHorse) {
            const std::optional<Met> met = Meet(from, towards);
            ASSERT_TRUE(met) << what;
            for (const auto& [turn, turned, key, boxedIn] : turns) {
                RunClientsAt(30);
                const std::string where = fmt::format("{} fps, {}, turned {} with {} held{}", rate, what, turn, key,
                                                      boxedIn ? ", penned in" : "");
                // A metre back along it, clear of the house where the fence ends.
                if (!RideAlong(*met, 0.5f, true, -1)) {
                    faults.push_back(where + ": the player could not mount the horse");
                    continue;
                }
                // A cart drawn up along its right, and boards across the way before and behind it.
                std::vector<Ref<Object>> pen;
                if (boxedIn)
                    ada.Run([&] {
                        const Quat across = AngleAxis(Yaw(met->normal), Axis::Up);
                        const Vec3 ahead = horse->Forward(), at = horse->Position();
                        const auto put = [&](const char* name, Vec3 middle, Vec3 size) {
                            pen.push_back(Object::Create(name));
                            pen.back()->SetPose(middle + Axis::Up, across);
                            pen.back()->AddComponent<BoxCollider>(size);
                        };
                        put("Cart", met->point + met->normal * 1.8f + ahead * glm::dot(at - met->point, ahead),
                            {6, 2, 1});
                        for (const float end : {-2.4f, 2.4f})
                            put("Board", at + ahead * end, {0.3f, 2, 2.4f});
                    });
                RunClientsAt(rate);
                ++runs;
                const float yaw = ada.Run([&] { return Yaw(horse->Forward()); });
                ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw + turned; });
                std::string fault = HorseInside();
                if (!fault.empty())
                    fault = "parked where " + fault;
                SetKey(ada, key, true);
                for (int frame = 0; frame < int(rate * 1.5f) && fault.empty(); ++frame) {
                    Step();
                    if (const std::string inside = HorseInside(); !inside.empty())
                        fault = fmt::format("frame {}: {}", frame, inside);
                }
                SetKey(ada, key, false);
                const float shortOf =
                    ada.Run([&] { return std::abs(DeltaAngle(Yaw(horse->Forward()), yaw + turned)); });
                if (fault.empty() && !boxedIn && shortOf > 3)
                    fault = fmt::format("it stopped {:.0f} degrees short", shortOf);
                if (fault.empty() && boxedIn && shortOf < 30)
                    fault = fmt::format("it came round to {:.0f} degrees short through the pen", shortOf);
                if (!fault.empty()) {
                    faults.push_back(fmt::format("{}: {}", where, fault));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("horse-turned-beside-a-wall-{}", faults.size()));
                } else if (rate == 60 && turned == 180 && std::string_view(key) == "w") {
                    std::string place = what;
                    std::ranges::replace(place, ' ', '-');
                    ada.Picture(fmt::format("horse-turned-about-beside-{}{}", place, boxedIn ? "-penned-in" : ""));
                }
                ada.Run([&] {
                    for (const Ref<Object>& board : pen)
                        board->Destroy();
                });
                RunClientsAt(30);
                ada.Key("f");
                Wait(2.6f);
            }
        }
    RunClientsAt(30);
    EXPECT_EQ(runs, 40);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs << " runs";
}

// A horse once ridden follows its rider and stops near them. Stood ahead of it, behind it or at either flank, close,
// just out of its trigger's reach, or a few strides off so that it comes up, the rider is offered the ride where it
// stops, and F mounts it; it stands clear of the rider's body.
TEST_F(Riding, AHorseThatComesToItsRiderAndStopsCanBeMountedWhereItStands) {
    std::vector<std::string> faults;
    int runs = 0;
    const struct {
        const char* side;
        float turn;
    } sides[] = {{"ahead of it", 0}, {"on its left", -90}, {"on its right", 90}, {"behind it", 180}};
    // Out of Osric's reach from every side, where F is the horse's alone.
    const Vec3 ground = OpenGround + Vec3(0, 0, 2);
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [side, turn] : sides)
            for (const float off : {2.2f, 2.7f, 2.95f, 6.0f}) {
                RunClientsAt(rate);
                const std::string where = fmt::format("{} fps, {} m {}", rate, off, side);
                // Ridden and climbed down from, on level ground, so that it follows.
                Stand(ada, ground + Vec3{1.2f, 0.3f, 0}, 0);
                ada.Run([&] {
                    horse->GetComponent<Test_Mount>()->Agent->Teleport(ground);
                    horse->SetRotation(AngleAxis(0, Axis::Up));
                });
                Wait(0.5f);
                ada.Key("f");
                Wait(2.5f);
                if (!Movement(ada).isRiding) {
                    faults.push_back(where + ": not ridden at the start");
                    continue;
                }
                ada.Key("f");
                Wait(2.5f);
                ++runs;
                const auto [at, yaw] =
                    ada.Run([&] { return std::pair{horse->Position(), Yaw(horse->Forward()) + turn}; });
                // The rider steps up to it and faces it.
                Stand(ada, at + AngleAxis(yaw, Axis::Up) * Axis::Forward * off + Axis::Up * 0.3f, yaw + 180);
                Wait(3);
                const auto [stopped, clear] = ada.Run([&] {
                    // The horse's long body, from its tail to its snout, as a line along the ground.
                    const Vec3 tail = horse->TransformPoint({0, 0, 0.155f - 0.885f}),
                               snout = horse->TransformPoint({0, 0, 0.155f + 0.885f});
                    const Vec3 along = Flattened(snout - tail), to = Flattened(ada.Position() - tail);
                    const float t = std::clamp(glm::dot(to, along) / glm::dot(along, along), 0.0f, 1.0f);
                    return std::pair{Length(Flattened(horse->Position() - ada.Position())), Length(to - along * t)};
                });
                // Its body's radius and the rider's, with a little for the step's rounding.
                if (clear < 0.38f + 0.3f - 0.03f)
                    faults.push_back(
                        fmt::format("{}: the rider stands {:.2f} m from the middle of its body", where, clear));
                if (rate == 60 && off == 6 && turn == 180)
                    ada.Picture("horse-come-up-to-its-rider");
                if (!Movement(ada).isMountable) {
                    faults.push_back(fmt::format("{}: no ride offered where it stopped, {:.2f} m off", where, stopped));
                    continue;
                }
                ada.Key("f");
                Wait(2.5f);
                if (!Movement(ada).isRiding) {
                    faults.push_back(where + ": F did not mount it");
                    continue;
                }
                ada.Key("f");
                Wait(2.5f);
            }
    EXPECT_EQ(runs, 32);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs << " runs";
}

TEST_F(Riding, WalkedUpToWhereItStandsByTheRoadTheHorseIsMountedAndTheRiderFacesItsWayFromTheFirstFrame) {
    Adventurer walker{ada};
    std::vector<std::string> faults;
    // Where a newcomer stops beside it, how far from its middle, and whether F or the display's button mounts.
    const struct {
        const char* side;
        float turn, off;
        bool byButton;
    } approaches[] = {{"by the saddle on its left", -90, 1.0f, false},
                      {"by the saddle on its right", 90, 1.5f, true},
                      {"at its left shoulder", -45, 1.5f, false},
                      {"at its right flank", 120, 1.2f, true},
                      {"at its rump", 180, 2.0f, false},
                      {"at its head", 20, 1.8f, true}};
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        const auto [at, yaw] = ada.Run([&] { return std::pair{horse->Position(), Yaw(horse->Forward())}; });
        for (const auto& [side, turn, off, byButton] : approaches) {
            const std::string where = fmt::format("{} fps, {} m {}", rate, off, side);
            const Vec3 out = AngleAxis(yaw + turn, Axis::Up) * Axis::Forward;
            Stand(ada, at + out * 6.0f + Axis::Up * 0.3f, yaw + turn + 180);
            Wait(0.5f);
            walker.WalkTo(at + out * off, 0.2f);
            if (!Movement(ada).isMountable) {
                faults.push_back(where + ": no ride offered");
                continue;
            }
            byButton ? ada.Tap("#RideButton") : ada.Key("f");
            // Every frame of the climb and the first ones in the saddle.
            float worst = 0;
            for (int frame = 0; frame < CeilToInt(2.5f * rate); ++frame) {
                Wait(1 / rate);
                if (rate == 15 && turn == 90 && frame == 8)
                    ada.Picture("rider-climbing-into-the-saddle");
                worst = std::max(worst, ada.Run([&] {
                    return std::abs(DeltaAngle(Yaw(horse->Forward()), Yaw(ada.Player()->GetObject().Forward())));
                }));
            }
            if (!Movement(ada).isRiding)
                faults.push_back(where + ": not mounted");
            if (worst > 2)
                faults.push_back(fmt::format("{}: the rider turned {:.0f} degrees across the horse", where, worst));
            ada.Key("f");
            Wait(2.5f);
            // It stands again where it started, as it did before it was ever ridden.
            ada.Run([&] {
                horse->GetComponent<BehaviourTree>()->SetEnabled(false);
                horse->GetComponent<Test_Mount>()->Agent->Teleport(at);
                horse->SetRotation(AngleAxis(yaw, Axis::Up));
            });
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " faults in 12 approaches";
}

// Seen from behind the player, a horse a stride or so beyond them looks to stand right there: one who walks up to its
// rump, its head or its flank and stops that far from its body is offered the ride, and F mounts it.
TEST_F(Riding, OneWhoStopsAStrideFromTheHorsesBodyOnAnySideIsOfferedTheRide) {
    Adventurer walker{ada};
    std::vector<std::string> faults;
    // Its body along it, from the tail to the snout, as the horse lays it out, and the rider's breadth.
    const float bodyFrom = 0.155f - 0.885f, bodyTo = 0.155f + 0.885f, bodyRadius = 0.38f, riderRadius = 0.3f;
    const struct {
        const char* side;
        float bearing;
    } sides[] = {{"at its rump", 180},
                 {"behind its left flank", -140},
                 {"at its right flank", 90},
                 {"at its left shoulder", -45},
                 {"before its head", 0}};
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        // On open ground, where nothing stands in the way of a walk up to it from any side.
        const Vec3 at = OpenGround;
        const float yaw = 0;
        Stand(ada, at + Vec3{6, 0.3f, 0}, 0);
        const auto putBack = [&] {
            ada.Run([&] {
                horse->GetComponent<BehaviourTree>()->SetEnabled(false);
                horse->GetComponent<Test_Mount>()->Agent->Teleport(at);
                horse->SetRotation(AngleAxis(yaw, Axis::Up));
            });
        };
        putBack();
        for (const auto& [side, bearing] : sides)
            for (const float gap : {0.5f, 1.2f}) {
                const std::string where = fmt::format("{} fps, {} m {}", rate, gap, side);
                // Out along that bearing from its middle, to where the rider's body is `gap` clear of the horse's.
                const Vec3 out = AngleAxis(bearing, Axis::Up) * Axis::Forward;
                Vec3 spot = {0, 0, 0.155f};
                while (Length(spot - Vec3(0, 0, std::clamp(spot.z, bodyFrom, bodyTo))) < bodyRadius + riderRadius + gap)
                    spot += out * 0.01f;
                const Vec3 stop = ada.Run([&] { return horse->TransformPoint(spot); });
                const Vec3 start = ada.Run([&] { return horse->TransformPoint(spot + out * 3.0f); });
                Stand(ada, start + Axis::Up * 0.3f, yaw + bearing + 180);
                Wait(0.5f);
                walker.WalkTo(stop, 0.25f);
                Wait(0.3f);
                ada.Key("f");
                Wait(2.5f);
                if (!Movement(ada).isRiding) {
                    faults.push_back(fmt::format("{}: F did not mount it from {:.2f} m off its middle", where,
                                                 Length(Flattened(ada.Position() - at))));
                    continue;
                }
                ada.Key("f");
                Wait(2.5f);
                putBack();
            }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of 20 approaches";
}

/// The island's prop of that kind, and where it stands nearest to `near`.
std::pair<const TerrainData::Prop*, TerrainData::Instance> IslandPlacing(const std::string& kind, Vec3 near) {
    const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
    const auto prop = std::ranges::find_if(
        island->props, [&](const auto& prop) { return prop.mesh.Name().ends_with(fmt::format("#{}", kind)); });
    return {&*prop, std::ranges::min(prop->instances, {}, [&](const TerrainData::Instance& instance) {
                return Distance(instance.position, near);
            })};
}

/// The island's prop of that kind nearest to `near`, as its triangles stand.
geometry::Solid IslandProp(const std::string& kind, Vec3 near) {
    const auto [prop, nearest] = IslandPlacing(kind, near);
    return geometry::Solid::Of(SurfaceOfMesh(prop->mesh.Get()), nearest.position,
                               geometry::BasisOf(AngleAxis(nearest.yaw, Axis::Up)) * double(nearest.scale));
}

/// A prop as its triangles stand, and how far from its middle a walk at it starts.
struct DrawnProp {
    std::string kind;
    geometry::Solid solid;
    float start = 3;
    // The side, in degrees, from which a neighbour stands too close to it for a body to come up to it; none below 0.
    float shut = -1;
};

class WalkingIntoProps : public Moving {
protected:
    /// What the scene places under that name as it is drawn, all its shown pieces together, such as a bonfire's
    /// stone and horns.
    geometry::Solid PlacedObject(const std::string& name) {
        return ada.Run([&] {
            const Object& prop = *Service<World>().FindObject(name);
            const auto joined = std::make_shared<Mesh>();
            for (const Ref<MeshRenderer>& piece : prop.GetComponentsInChildren<MeshRenderer>()) {
                if (!piece->IsActiveAndEnabled())
                    continue;
                const auto first = std::uint32_t(joined->vertices.size());
                for (MeshVertex corner : piece->GetMesh()->vertices) {
                    corner.position = prop.InverseTransformPoint(piece->GetObject().TransformPoint(corner.position));
                    joined->vertices.push_back(corner);
                }
                for (const std::uint32_t index : piece->GetMesh()->indices)
                    joined->indices.push_back(first + index);
            }
            return geometry::Solid::Of(SurfaceOfMesh(joined), prop.Position(),
                                       geometry::BasisOf(prop.Rotation()) * double(prop.WorldScale().x));
        });
    }

    geometry::Solid IslandPropNear(const std::string& kind, Vec3 near) {
        return ada.Run([&] { return IslandProp(kind, near); });
    }

    /// The rock or tree of the gathering node nearest to `near`, as the client draws it.
    geometry::Solid NodeNear(Vec3 near) {
        return ada.Run([&] {
            const auto nodes = Service<World>().FindComponents<InteractObject>();
            const auto node =
                std::ranges::min(nodes, {}, [&](const auto& each) { return Distance(each->Position(), near); });
            return DrawnSolidOf(*node->GetObject().Find("Body"));
        });
    }

    TerrainData::Instance IslandPlacingNear(const std::string& kind, Vec3 near) {
        return ada.Run([&] { return IslandPlacing(kind, near).second; });
    }

    /// Stands the player on the ground `distance` short of `target`, facing it along `yaw`, unless a heap of goods or a
    /// wall stands there.
    bool StandAtStart(Vec3 target, float distance, float yaw) {
        const Vec3 towards(std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians));
        const Vec3 start = Flattened(target) - towards * distance;
        const float ground = GroundAt(start);
        if (ada.Run([&] {
                return Physics::CheckSphere(start + Axis::Up * (ground + 0.9f), 0.4f, LayerMask::Of(0),
                                            Triggers::Ignore);
            }))
            return false;
        Stand(ada, start + Axis::Up * (ground + 0.1f), yaw);
        return true;
    }

    /// Walks at `target` from eight sides, each time from `distance` away, till the body comes no nearer, by stopping
    /// against it or sliding round it; `stood` looks at where each walk ended, once the player stands still there, and
    /// `walking` at each frame on the way.
    void WalkUpToFromEverySide(
        Vec3 target, float distance, const std::function<void()>& stood, const std::function<void()>& walking = [] {}) {
        for (float yaw = 0; yaw < 360; yaw += 45) {
            SCOPED_TRACE(fmt::format("from {}", yaw));
            if (!StandAtStart(target, distance, yaw))
                continue;
            SetKey(ada, "w", true);
            for (int frame = 0, still = 0; frame < 300 && still < 3; ++frame) {
                const float was = FlatDistanceTo(target);
                Step();
                walking();
                // The lesson on gathering holds a player still beside the first node they come to.
                if (ada.CanTap("#popupTutorialCloseButton"))
                    ada.Tap("#popupTutorialCloseButton");
                still = FlatDistanceTo(target) < was - 0.01f ? 0 : still + 1;
            }
            SetKey(ada, "w", false);
            Wait(0.4f);
            stood();
        }
    }

    /// Walks at `target` from eight sides, each time from `distance` away, and gives the least that `gap` came to
    /// on the way; `stopped` looks at where each walk ended, heading `yaw`.
    float WalkAtFromEverySide(
        Vec3 target, float distance, const std::function<float()>& gap,
        const std::function<void(float nearest, float yaw)>& stopped = [](float, float) {}) {
        float nearest = Physics::Unlimited;
        for (float yaw = 0; yaw < 360; yaw += 45) {
            SCOPED_TRACE(fmt::format("from {}", yaw));
            if (!StandAtStart(target, distance, yaw))
                continue;
            // Walking on, it may slide round the target; what counts is how near it came.
            float walk = Physics::Unlimited;
            SetKey(ada, "w", true);
            for (int frame = 0; frame < 100; ++frame) {
                Step();
                // The glade's lesson on the marker stops the player the first time they walk into it.
                if (frame % 10 == 0 && ada.CanTap("#popupTutorialCloseButton"))
                    ada.Tap("#popupTutorialCloseButton");
                walk = std::min(walk, gap());
            }
            SetKey(ada, "w", false);
            stopped(walk, yaw);
            nearest = std::min(nearest, walk);
        }
        return nearest;
    }

    /// Walks at each prop from eight sides and expects the player to come up to it and stop with the body outside.
    void WalkIntoEach(std::span<const DrawnProp> props) {
        for (const auto& [kind, prop, distance, shut] : props) {
            SCOPED_TRACE(kind);
            // From the body's axis, above a step that it may stand on, to the drawn surface.
            const auto clearance = [&] {
                const auto contact =
                    geometry::FindContact(geometry::Solid::Capsule(ada.Position() + Axis::Up * 1.1f, 0, 1.2), prop, 2);
                return contact ? float(contact->distance) : Physics::Unlimited;
            };
            WalkAtFromEverySide(prop.position, distance, clearance, [&](float nearest, float yaw) {
                if (yaw != shut)
                    EXPECT_LT(nearest, 0.7f) << "it walked up to the prop";
                EXPECT_GT(nearest, 0.25f) << "and stopped with its body outside";
            });
            ada.Picture(fmt::format("walked-into-{}", kind));
        }
    }

    /// How far the player's drawn figure goes into what `prop` draws: the furthest that one of its vertices above the
    /// soles lies inside the prop, measured to the nearest of its surface straight out from the prop's middle or along
    /// the ground on any of eight headings (a long prop, such as a log, is left soonest across it); 0 where the figure
    /// stays out of it.
    float FigureDepthInto(const geometry::Solid& prop) { return DrawnDepthInto(ada.Player()->GetObject(), prop); }

    /// The same for any figure and what it carries, such as a horse and its rider, above the soles of its feet.
    float DrawnDepthInto(const Object& figure, const geometry::Solid& prop) {
        return ada.Run([&] {
            const Vec3 feet = figure.Position(), middle(prop.position);
            // How far along `out` from `drawn` the surface is first crossed, where the point lies inside: a point
            // inside crosses the surface an odd number of times on its way out.
            const auto leaving = [&](Vec3 drawn, Vec3 out) -> std::optional<float> {
                constexpr float Beyond = 4, Past = 0.001f;
                int crossings = 0;
                float first = 0, travelled = 0;
                for (Vec3 from = drawn; crossings < 32; ++crossings) {
                    const auto crossing = geometry::Sweep(geometry::Solid::Sphere(geometry::DVec3(from), 0),
                                                          geometry::DVec3(out * Beyond), prop);
                    if (!crossing)
                        break;
                    const float step = float(crossing->fraction) * Beyond + Past;
                    first = crossings ? first : travelled + step;
                    travelled += step;
                    from += out * step;
                }
                return crossings % 2 ? std::optional(first) : std::nullopt;
            };
            float deepest = 0;
            VisitDrawnVertices(figure, [&](Vec3 drawn) {
                const Vec3 out = Flattened(drawn - middle);
                if (drawn.y - feet.y < 0.15f || Length(out) < 0.01f)
                    return;
                std::optional<float> depth = leaving(drawn, Normalized(out));
                if (!depth)
                    return;
                for (float heading = 0; heading < 360; heading += 45)
                    if (const auto across = leaving(drawn, AngleAxis(heading, Axis::Up) * Axis::Forward))
                        depth = std::min(*depth, *across);
                deepest = std::max(deepest, *depth);
            });
            return deepest;
        });
    }

    /// How far the player's body, its whole capsule, stands from what `prop` draws.
    float BodyGapTo(const geometry::Solid& prop) {
        const auto contact = ada.Run([&] {
            return geometry::FindContact(geometry::Solid::Capsule(ada.Position() + Axis::Up * 0.9f, 0.3, 1.8), prop, 2);
        });
        return contact ? float(contact->distance) : Physics::Unlimited;
    }

    /// How far the player's feet are from `target`, flat.
    float FlatDistanceTo(Vec3 target) { return Distance(Flattened(ada.Position()), Flattened(target)); }

    /// The ground's height under `place`.
    float GroundAt(Vec3 place) {
        return ada.Run([&] {
            return Physics::Raycast(Flattened(place) + Axis::Up * 100.0f, -Axis::Up, 200, LayerMask::Of(6))->point.y;
        });
    }

    /// Stands the player on the ground at `start` facing `heading`, runs for `seconds`, and gives the way it went.
    Vec3 RunFrom(Vec3 start, Vec3 heading, float seconds) {
        Stand(ada, Flattened(start) + Axis::Up * (GroundAt(start) + 0.1f), Yaw(heading));
        Wait(0.2f);
        const Vec3 from = ada.Position();
        SetKey(ada, "w", true);
        Wait(seconds);
        SetKey(ada, "w", false);
        return ada.Position() - from;
    }
};

TEST_F(WalkingIntoProps, WalksIntoAPropFromAnySideAndIsStoppedOutsideIt) {
    // The smithy's anvil, and what stands in the glade where a new player walks about.
    WalkIntoEach(std::vector<DrawnProp>{
        {"Anvil", PlacedObject("Anvil")},
        {"Tent", IslandPropNear("Tent", {575, 31, 571})},
        {"Goods", IslandPropNear("Goods", {579, 31, 567})},
        {"Log", IslandPropNear("Log", {576, 31, 589})},
        {"Boulder", IslandPropNear("Boulder", {605, 31, 567})},
        {"Menhir", IslandPropNear("Menhir", {599, 31, 583})},
        {"BrokenColumn", IslandPropNear("BrokenColumn", {592, 31, 601})},
        {"Bonfire", PlacedObject("H0002_Bonfire")},
    });
}

// Walked up to from any side, what the town's work and a quest send a player to stops the body where the figure meets
// what is drawn: neither a hand in the anvil's block nor a boot in the cook's hearth, a chest or a berry bush.
TEST_F(WalkingIntoProps, WalkedUpToTheAnvilTheHearthOrABushTheFigureStaysOutOfIt) {
    const struct {
        const char* kind;
        Vec3 near;
        bool placed;
    } cases[] = {{"Anvil", {652, 29.5f, 747}, true},
                 {"Cooking Fire", {627, 29.5f, 763}, true},
                 // The glade's chest by Wren's tent, and the town's in the yard behind the smithy.
                 {"ChestMQT", {580, 31, 572}, true},
                 {"ChestID0", {660, 29.5f, 735}, true},
                 {"BerryBush1", {705, 29.5f, 752}, false},
                 {"BerryBush2", {707, 29.9f, 736}, false},
                 {"BerryBush3", {710, 29.4f, 743}, false}};
    for (const auto& [kind, near, placed] : cases) {
        // A bush is sent to players only once they come near it.
        Stand(ada, near + Vec3(0, 0.5f, -4), 0);
        Wait(0.5f);
        const geometry::Solid prop = placed ? PlacedObject(kind) : NodeNear(near);
        SCOPED_TRACE(kind);
        WalkUpToFromEverySide(Vec3(prop.position), 3, [&] {
            EXPECT_LT(FigureDepthInto(prop), 0.03f) << "the figure stands in it";
            EXPECT_LT(FlatDistanceTo(Vec3(prop.position)), 1.6f) << "it came up to it";
        });
        ada.Picture(fmt::format("walked-up-to-{}", kind));
    }
}

class WalkingIntoPropsAt : public WalkingIntoProps, public testing::WithParamInterface<float> {};

namespace {

enum class Of { Island, Node, Scene };

struct WalkedAt {
    const char* kind;
    Vec3 near;
    Of of;
    // How far off its middle, across and along it, it is walked at too.
    float aside = 0.75f;
    // The side, in degrees, where someone stands nearer to it than a walk starts, and holds the body first; none below
    // 0.
    float shut = -1;
};

/// Props of a kind that are walked at, each at each rate, as a test of their own.
struct PropsWalkedAt {
    std::string name;
    std::vector<WalkedAt> cases;
};

void PrintTo(const PropsWalkedAt& props, std::ostream* out) {
    *out << props.name;
}

const PropsWalkedAt seatsAndWork{"SeatsAndWork",
                                 {{"Bench", {644, 29.5f, 761}, Of::Island},
                                  {"Anvil", {652, 29.5f, 747}, Of::Scene},
                                  // A round heap turns a walk aimed off its middle round it.
                                  {"Haystack", {712, 29, 669}, Of::Island, 0},
                                  // By the south gate: at its middle, its wheels and the ends of its bed, and between
                                  // its shafts.
                                  {"Cart", {632, 29.5f, 704}, Of::Island, 1}}};
const PropsWalkedAt herbs{"Herbs",
                          {{"BerryBush1", {705, 29.5f, 752}, Of::Node},
                           {"RedHerb", {617, 29.1f, 694}, Of::Node},
                           {"BlueHerb", {569, 23.6f, 786}, Of::Node}}};
const PropsWalkedAt oresAndTimber{"OresAndTimber",
                                  {{"Copper1", {633, 31.75f, 838}, Of::Node},
                                   {"Copper4", {630, 31.26f, 834}, Of::Node},
                                   {"Timber8", {702, 30.71f, 464}, Of::Node}}};
const PropsWalkedAt bushes{"Bushes",
                           {// Round the town's square: before the gaps by the tall house north of the chapel and by
                            // the house south-west, before the inn, the gap west of the elder and the tall house in
                            // the west, and in the corner of the fence by the chapel.
                            {"GardenBush", {649.96f, 29.5f, 772.94f}, Of::Island, 0},
                            {"GardenBush", {630.04f, 29.5f, 741.06f}, Of::Island, 0},
                            // Tilda stands north-east of the one before the inn.
                            {"GardenBush", {621.93f, 29.5f, 762.53f}, Of::Island, 0, 45},
                            {"GardenBush", {628.36f, 29.5f, 771.89f}, Of::Island, 0},
                            {"GardenBush", {622.62f, 29.5f, 750.67f}, Of::Island, 0},
                            {"GardenBush", {657.0f, 29.5f, 769.3f}, Of::Island, 0},
                            // Wild ones: two about the glade, one in the boars' meadow, one by the town wall's south
                            // gate.
                            {"Bush", {576.78f, 31, 607.56f}, Of::Island, 0},
                            {"Bush", {614.06f, 31, 560.74f}, Of::Island, 0},
                            {"Bush", {690.55f, 29.07f, 635.55f}, Of::Island, 0},
                            {"Bush", {621.51f, 29.46f, 703.77f}, Of::Island, 0}}};

}  // namespace

class WalkingIntoPropsAmong : public WalkingIntoProps,
                              public testing::WithParamInterface<std::tuple<float, PropsWalkedAt>> {};

// On a slow machine or a fast one, a body walked at a bench, the smith's anvil, a bush, a herb or a cart, at its middle
// or towards an end, or square at a haystack, stops where the figure meets what is drawn: neither hips in a seat's end,
// a hand in the anvil's face, legs among a herb's leaves nor a hand in the straw; and where it is held, what holds it
// is drawn there, not the air beyond a cart's shafts or beside its bed.
TEST_P(WalkingIntoPropsAmong, TheFigureStaysOutOfASeatTheAnvilABushOrAHerb) {
    const float rate = std::get<0>(GetParam());
    RunClientsAt(rate);
    for (const auto& [kind, near, of, aside, shut] : std::get<1>(GetParam()).cases) {
        // A node is sent to players only once they come near it.
        Stand(ada, near + Vec3(0, 0.5f, -4), 0);
        Wait(0.5f);
        const geometry::Solid prop = of == Of::Node    ? NodeNear(near)
                                     : of == Of::Scene ? PlacedObject(kind)
                                                       : IslandPropNear(kind, near);
        const float yaw = of == Of::Node    ? 0
                          : of == Of::Scene ? ada.Run([&] { return Yaw(Service<World>().FindObject(kind)->Forward()); })
                                            : IslandPlacingNear(kind, near).yaw;
        const Quat turn = FromEuler(0, yaw, 0);
        const Vec3 middle(prop.position), across = turn * Vec3(aside, 0, 0), along = turn * Vec3(0, 0, aside);
        for (const Vec3& aim : {middle, middle + across, middle - across, middle + along, middle - along}) {
            if (aim != middle && aside == 0)
                continue;
            SCOPED_TRACE(fmt::format("{} at {:.0f} {:.0f} at {} frames a second, aimed {:.1f} {:.1f} off its middle",
                                     kind, middle.x, middle.z, rate, aim.x - middle.x, aim.z - middle.z));
            // Where it holds the body, the body stands against what is drawn.
            bool held = false;
            Vec3 last = ada.Position();
            WalkUpToFromEverySide(
                aim, 3,
                [&] {
                    EXPECT_LT(FigureDepthInto(prop), 0.03f) << "the figure stands in it";
                    const bool byTheOneNear =
                        shut >= 0 && std::abs(DeltaAngle(Yaw(ada.Position() - Vec3(prop.position)), shut)) < 22.5f;
                    // A herb's leaves spread over where its stalks stop the body.
                    if (held && of == Of::Island && !byTheOneNear)
                        EXPECT_LT(BodyGapTo(prop), 0.25f) << "it was held where nothing is drawn";
                },
                [&] {
                    held = Distance(Flattened(ada.Position()), Flattened(last)) < 0.005f;
                    last = ada.Position();
                });
        }
        ada.Picture(fmt::format("walked-at-{}-{}", kind, rate));
    }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, WalkingIntoPropsAmong,
                         testing::Combine(testing::Values(15.0f, 60.0f),
                                          testing::Values(seatsAndWork, herbs, oresAndTimber, bushes)),
                         [](const testing::TestParamInfo<std::tuple<float, PropsWalkedAt>>& info) {
                             return fmt::format("{}_{}", std::get<1>(info.param).name,
                                                RoundToInt(std::get<0>(info.param)));
                         });

// A round post or heap walked into off its middle, at a slant, turns the body aside round it and lets it walk on, from
// any side: the lamp posts, a bunting's post, a banner's post by the east gate and a haystack on the farm.
TEST_P(WalkingIntoPropsAt, WalkedIntoOffItsMiddleARoundPropIsPassed) {
    RunClientsAt(GetParam());
    const auto bunting = IslandPlacingNear("Bunting", {640, 29.5f, 787.5f});
    const struct {
        const char *kind, *picture;
        Vec3 middle;
        // The radius of its collider, at the height of the body.
        float radius;
    } props[] = {
        {"a lamp post", "lamp", IslandPlacingNear("Lamp", {643.6f, 29.5f, 774.1f}).position, 0.18f},
        {"a bunting's post", "bunting", bunting.position + AngleAxis(bunting.yaw, Axis::Up) * Vec3(4.2f, 0, 0), 0.1f},
        {"a banner's post", "banner", IslandPlacingNear("Banner", {689.8f, 29.5f, 761.4f}).position, 0.12f},
        {"a haystack", "haystack", IslandPlacingNear("Haystack", {732, 29, 743}).position, 1.55f}};
    // The body's own radius.
    constexpr float body = 0.3f, tick = 0.1f;
    for (const auto& [kind, picture, middle, radius] : props) {
        int walks = 0;
        for (float bearing = 0; bearing < 360; bearing += 90) {
            const Vec3 way = AngleAxis(bearing, Axis::Up) * Axis::Forward,
                       aside = AngleAxis(bearing + 90, Axis::Up) * Axis::Forward;
            // Met 17, 37 and 64 degrees off square, on either side.
            for (const float share : {-0.9f, -0.6f, -0.3f, 0.3f, 0.6f, 0.9f}) {
                SCOPED_TRACE(fmt::format("{} at {} frames a second, from {}, {:.2f} m off its middle", kind, GetParam(),
                                         bearing, share * (radius + body)));
                const Vec3 start = Flattened(middle) - way * (radius + 2.5f) + aside * share * (radius + body);
                if (!StandAtStart(start + way * 0.01f, 0.01f, bearing))
                    continue;
                Wait(0.3f);
                ++walks;
                SetKey(ada, "w", true);
                Vec3 anchor = ada.Position();
                float held = 0, longest = 0, walked = 0;
                while (walked < 8 && glm::dot(Flattened(ada.Position() - middle), way) < radius + 1) {
                    Wait(tick);
                    walked += tick;
                    if (Distance(Flattened(ada.Position()), Flattened(anchor)) > 0.1f) {
                        anchor = ada.Position();
                        held = 0;
                    } else {
                        longest = std::max(longest, held += tick);
                    }
                }
                SetKey(ada, "w", false);
                EXPECT_GT(glm::dot(Flattened(ada.Position() - middle), way), radius + 1) << "walked past it";
                EXPECT_LT(longest, 0.5f) << "held on one spot";
            }
        }
        // Something may stand beside it on one side, but it is walked at from most.
        EXPECT_GE(walks, 12) << kind;
        ada.Picture(fmt::format("walked-past-the-{}-{}", picture, GetParam()));
    }
}

// Walked up to a townsperson whose clothes spread wide, Elder Maud's skirts and shawl, Tilda's dress, Bram's apron and
// sleeves, from any side, at their middle or past their shoulder, and turned off sideways there, as one does to talk to
// them and to walk off after, the player's figure and theirs stay apart as they are drawn: no arm in a skirt, no
// shoulder through a shawl.
TEST_P(WalkingIntoPropsAt, BesideTheWideTownsfolkThePlayersArmsKeepOutOfTheirClothes) {
    RunClientsAt(GetParam());
    // Tilda stands with a house front at her back and a bush at her side, where a walk has no room to start.
    const struct {
        const char* name;
        int leastWalks;
    } townsfolk[] = {{"Maud", 6}, {"Tilda", 3}, {"Bram", 6}};
    for (const auto& [name, leastWalks] : townsfolk) {
        const Vec3 middle = ada.Run([&] { return Service<World>().FindObject(name)->Position(); });
        const auto apart = [&] {
            return ada.Run([&] {
                return DrawnApart(OutlineOf(ada.Player()->GetObject()),
                                  OutlineOf(*Service<World>().FindObject(name)->Find("Body")));
            });
        };
        for (const float aside : {0.0f, 0.4f}) {
            SCOPED_TRACE(fmt::format("{}, at {} frames a second, aimed {} m off the middle", name, GetParam(), aside));
            float walking = Physics::Unlimited;
            int walks = 0;
            WalkUpToFromEverySide(
                middle + Vec3(aside, 0, 0), 3,
                [&] {
                    ++walks;
                    EXPECT_GT(apart(), 0) << "standing beside them";
                    for (const char* key : {"a", "d"}) {
                        SetKey(ada, key, true);
                        float turning = Physics::Unlimited;
                        for (float turned = 0; turned < 1.2f; turned += 0.05f) {
                            Wait(0.05f);
                            turning = std::min(turning, apart());
                        }
                        SetKey(ada, key, false);
                        EXPECT_GT(turning, 0) << "turning off beside them by " << key;
                        Wait(0.3f);
                    }
                },
                [&] { walking = std::min(walking, apart()); });
            EXPECT_GT(walking, 0) << "walking up to them or sliding past them";
            EXPECT_GE(walks, leastWalks);
        }
        ada.Picture(fmt::format("beside-{}-{}", name, GetParam()));
    }
}

// Run at from any side and jumped at a stride or two short of it, the cook's fire holds the body off as its hearth does
// a walk: the figure neither clears the fire through the tripod nor lands in the pot, and comes down on the side that
// it jumped from.
TEST_P(WalkingIntoPropsAt, AJumpAtTheCooksFireNeitherClearsItNorLandsInItsPot) {
    RunClientsAt(GetParam());
    const geometry::Solid fire = PlacedObject("Cooking Fire");
    const Vec3 middle(fire.position);
    int jumps = 0;
    for (float yaw = 0; yaw < 360; yaw += 45)
        for (const float runUp : {0.3f, 0.6f}) {
            SCOPED_TRACE(fmt::format("at {} frames a second, from {}, jumped after {} s", GetParam(), yaw, runUp));
            if (!StandAtStart(middle, 4, yaw))
                continue;
            ++jumps;
            float deepest = 0;
            bool aloft = false;
            SetKey(ada, "w", true);
            // Run on till the jump comes down, and no further: held on against the fire, a run would slide round it.
            for (float run = 0; run < 3; run += 1 / GetParam()) {
                if (run < runUp && run + 1 / GetParam() >= runUp)
                    ada.Key("space");
                Step();
                deepest = std::max(deepest, FigureDepthInto(fire));
                const bool grounded = Movement(ada).movementStateIndex == GROUNDED;
                if (aloft && grounded)
                    break;
                aloft = aloft || !grounded;
            }
            SetKey(ada, "w", false);
            Wait(0.5f);
            EXPECT_TRUE(aloft) << "it jumped";
            const Vec3 towards(std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians));
            EXPECT_LT(deepest, 0.03f) << "the figure went into the fire";
            EXPECT_LT(glm::dot(Flattened(ada.Position() - middle), towards), 0) << "it came down past the fire";
            EXPECT_LT(ada.Position().y - middle.y, 0.3f)
                << fmt::format("it stands on the fire, at ({:.2f}, {:.2f})", ada.Position().x, ada.Position().z);
        }
    EXPECT_GE(jumps, 8);
    ada.Picture(fmt::format("jumped-at-the-cooks-fire-{}", GetParam()));
}

// Walked up to the cook's fire from any side, at its middle or past it on either hand, and standing there, the
// player's figure is never run through by the tripod's legs, which lean in from their feet over the stones: each leg
// is thin enough to pass between a figure's corners, so what counts is whether its edges cross the figure.
TEST_P(WalkingIntoPropsAt, TheTripodsLegsNeverPassThroughTheFigure) {
    RunClientsAt(GetParam());
    // The long edges of what the fire draws: those of the tripod's legs.
    const auto legs = ada.Run([&] {
        const Object& fire = *Service<World>().FindObject("Cooking Fire");
        const Mesh& mesh = *fire.GetComponent<MeshRenderer>()->GetMesh();
        std::vector<std::pair<Vec3, Vec3>> edges;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            for (int corner = 0; corner < 3; ++corner) {
                const Vec3 from = fire.TransformPoint(mesh.vertices[mesh.indices[i + corner]].position);
                const Vec3 to = fire.TransformPoint(mesh.vertices[mesh.indices[i + (corner + 1) % 3]].position);
                if (Distance(from, to) > 1.5f)
                    edges.emplace_back(from, to);
            }
        return edges;
    });
    ASSERT_FALSE(legs.empty());
    const auto pierced = [&] {
        return ada.Run([&] {
            const DrawnTriangles figure(ada.Player()->GetObject());
            return std::ranges::any_of(legs, [&](const auto& edge) { return figure.Cross(edge.first, edge.second); });
        });
    };
    const Vec3 middle = ada.Run([] { return Service<World>().FindObject("Cooking Fire")->Position(); });
    std::vector<std::string> faults;
    for (const Vec3& aside : {Vec3(0), Vec3(0.75f, 0, 0), Vec3(-0.75f, 0, 0), Vec3(0, 0, 0.75f), Vec3(0, 0, -0.75f)}) {
        int frames = 0, stops = 0;
        WalkUpToFromEverySide(middle + aside, 3, [&] { stops += pierced(); }, [&] { frames += pierced(); });
        if (frames || stops)
            faults.push_back(
                fmt::format("aimed {:.2f} {:.2f} off its middle: through the figure in {} frames and at {} "
                            "of 8 stops",
                            aside.x, aside.z, frames, stops));
    }
    ada.Picture(fmt::format("walked-up-to-the-tripod-{}", GetParam()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Walked at from any heading, at a slow frame rate and a quick one, a heap of goods about the square holds the body
// where the figure stays out of its crates and barrels: the slot between the bottom crate's side and the two barrels,
// wider than the body's capsule and narrower than the figure, took one in with both arms in a crate and a barrel.
TEST_P(WalkingIntoPropsAt, WalkedAtAHeapOfGoodsTheFigureStaysOutOfItsCratesAndBarrels) {
    RunClientsAt(GetParam());
    const auto island = ada.Run([] { return Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain"); });
    const auto goods =
        std::ranges::find_if(island->props, [](const auto& prop) { return prop.mesh.Name().ends_with("#Goods"); });
    std::vector<std::string> faults;
    int heaps = 0;
    for (const TerrainData::Instance& heap : goods->instances) {
        if (Distance(Flattened(heap.position), Vec3(640, 0, 757)) > 30)
            continue;
        ++heaps;
        const geometry::Solid drawn = IslandPropNear("Goods", heap.position);
        // At the slot, among the crate and the barrels.
        const Vec3 aim = heap.position + AngleAxis(heap.yaw, Axis::Up) * Vec3(-0.3f, 0, -0.4f);
        for (float yaw = 0; yaw < 360; yaw += 15) {
            if (!StandAtStart(aim, 3, yaw))
                continue;
            SetKey(ada, "w", true);
            for (int frame = 0, still = 0; frame < 400 && still < 3; ++frame) {
                const float was = FlatDistanceTo(aim);
                Step();
                still = FlatDistanceTo(aim) < was - 0.01f ? 0 : still + 1;
            }
            SetKey(ada, "w", false);
            Wait(0.4f);
            if (const float depth = FigureDepthInto(drawn); depth > 0.03f)
                faults.push_back(
                    fmt::format("the heap at {:.0f} {:.0f} from {}: {:.2f} m off the slot, the figure "
                                "{:.3f} m in",
                                heap.position.x, heap.position.z, yaw, FlatDistanceTo(aim), depth));
        }
    }
    EXPECT_EQ(heaps, 4);
    ada.Picture(fmt::format("walked-at-the-goods-{}", GetParam()));
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " walks";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, WalkingIntoPropsAt, testing::Values(15.0f, 60.0f));

// Ridden by W straight at the town's bonfire, a bench by the fountain or the cook's fire pit from four sides, at a slow
// frame rate and a quick one: neither the horse nor its rider, as drawn, goes into what is drawn there.
class RidingIntoPropsAt : public WalkingIntoProps, public testing::WithParamInterface<float> {
protected:
    Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });

    /// Off the horse by the display's button, if on it, at the usual rate.
    void GetOff() {
        RunClientsAt(30);
        if (Movement(ada).isRiding) {
            ada.Tap("#RideButton");
            Wait(2.5f);
        }
    }

    /// The horse stood at `start`, facing `yaw`, with the player beside it, and mounted by the display's button, as F
    /// beside a bonfire or the fire pit would press what they offer: whether the mount took.
    bool MountAt(Vec3 start, float yaw) {
        const Vec3 right = AngleAxis(yaw + 90, Axis::Up) * Axis::Forward;
        Stand(ada, start + right * 1.4f + Axis::Up * 0.3f, yaw);
        ada.Run([&] {
            horse->GetComponent<Test_Mount>()->Agent->Teleport(start);
            horse->SetRotation(AngleAxis(yaw, Axis::Up));
        });
        Wait(0.5f);
        ada.Tap("#RideButton");
        Wait(2.5f);
        return Movement(ada).isRiding;
    }

    /// Off the horse, then mounted as above `metres` short of `middle` on the heading `yaw`, on the ground there, where
    /// the horse and the one who mounts it have room: whether it is ridden; a mount that did not take is one of
    /// `faults`, told by `where`.
    bool RiddenShortOf(Vec3 middle, float yaw, float metres, std::vector<std::string>& faults,
                       const std::string& where) {
        GetOff();
        const Vec3 ahead = AngleAxis(yaw, Axis::Up) * Axis::Forward,
                   right = AngleAxis(yaw + 90, Axis::Up) * Axis::Forward;
        Vec3 start = middle - ahead * metres;
        start.y = GroundAt(start);
        if (ada.Run([&] {
                return Physics::CheckSphere(start + Axis::Up * 1.1f, 1.3f, LayerMask::Of(0), Triggers::Ignore) ||
                       Physics::CheckSphere(start + right * 1.4f + Axis::Up, 0.4f, LayerMask::Of(0), Triggers::Ignore);
            }))
            return false;
        if (MountAt(start, yaw))
            return true;
        faults.push_back(where + ": not ridden");
        return false;
    }
};

TEST_P(RidingIntoPropsAt, TheHorseAndRiderStayOutOfABonfireABenchAndTheFirePit) {
    const float rate = GetParam();
    const struct {
        const char* what;
        geometry::Solid drawn;
    } props[] = {{"the town's bonfire", PlacedObject("H0001_Bonfire")},
                 {"a bench by the fountain", IslandPropNear("Bench", {644, 29.5f, 761})},
                 {"the cook's fire pit", PlacedObject("Cooking Fire")}};
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, drawn] : props)
        for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            const std::string where = fmt::format("{} fps, {} from {}", rate, what, yaw);
            std::string shot = what;
            std::ranges::replace(shot, ' ', '-');
            const Vec3 middle = Flattened(Vec3(drawn.position));
            // Only where the horse and the one who mounts it have room to stand, 6 m short of it.
            if (!RiddenShortOf(middle, yaw, 6, faults, where))
                continue;
            ++runs;
            RunClientsAt(rate);
            ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
            float deepest = 0, nearest = Physics::Unlimited;
            SetKey(ada, "w", true);
            for (int frame = 0; frame < int(rate * 3); ++frame) {
                Step();
                if (ada.CanTap("#popupTutorialCloseButton"))
                    ada.Tap("#popupTutorialCloseButton");
                const float depth = DrawnDepthInto(*horse, drawn);
                if (depth > 0.05f && deepest <= 0.05f && faults.size() < 4)
                    ada.Picture(fmt::format("ridden-into-{}", faults.size() + 1));
                deepest = std::max(deepest, depth);
                nearest = std::min(nearest, Distance(Flattened(horse->Position()), middle));
            }
            SetKey(ada, "w", false);
            if (rate == 60)
                ada.Picture(fmt::format("ridden-up-to-{}-from-{}", shot, yaw));
            if (deepest > 0.05f)
                faults.push_back(fmt::format("{}: {:.2f} m inside", where, deepest));
            if (nearest > 4)
                faults.push_back(fmt::format("{}: it came no nearer than {:.1f} m", where, nearest));
            RunClientsAt(30);
        }
    // The fountain and the cook's own corner leave no room for the other three: the bench from the south and the west
    // and the fire pit from the west. The heap of goods north-west of the square stands clear of the bonfire's west
    // side and of the fire pit's north.
    EXPECT_EQ(runs, 9);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs << " runs";
}

// Left standing on one side of the town's bonfire while its rider walks off round the other, at a slow frame rate and
// a quick one: the horse that follows them, and stands where it has come up to them, is never drawn inside the
// bonfire's stone or horns.
TEST_P(RidingIntoPropsAt, FollowingItsRiderPastTheTownsBonfireTheHorseStaysOutOfIt) {
    const float rate = GetParam();
    const geometry::Solid drawn = PlacedObject("H0001_Bonfire");
    const Vec3 middle = Flattened(Vec3(drawn.position));
    std::vector<std::string> faults;
    int runs = 0;
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        const std::string where = fmt::format("{} fps, from {}", rate, yaw);
        const Vec3 ahead = AngleAxis(yaw, Axis::Up) * Axis::Forward, right = AngleAxis(90, Axis::Up) * ahead;
        // Ridden once, so that it follows the one who climbs down.
        if (!RiddenShortOf(middle, yaw, 4.5f, faults, where))
            continue;
        ada.Tap("#RideButton");
        Wait(2.5f);
        ++runs;
        RunClientsAt(rate);
        // Round the bonfire's side, to stand a stride beyond it, where the horse comes up to them past its horns.
        Vec3 past = middle + right * 2.2f + ahead * 2.5f;
        Stand(ada, Flattened(past) + Axis::Up * (GroundAt(past) + 0.1f), yaw);
        // Looking back at the bonfire and the horse.
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw + 180; });
        float deepest = 0;
        for (int frame = 0; frame < int(rate * 6); ++frame) {
            Step();
            const float depth = DrawnDepthInto(*horse, drawn);
            if (depth > 0.05f && deepest <= 0.05f && faults.size() < 4)
                ada.Picture(fmt::format("followed-past-the-bonfire-{}", faults.size() + 1));
            deepest = std::max(deepest, depth);
        }
        if (rate == 60)
            ada.Picture(fmt::format("followed-past-the-bonfire-from-{}", yaw));
        if (deepest > 0.05f)
            faults.push_back(fmt::format("{}: {:.2f} m inside", where, deepest));
        if (Distance(Flattened(ada.Run([&] { return horse->Position(); })), Flattened(past)) > 3.5f)
            faults.push_back(where + ": it did not come up to its rider");
        RunClientsAt(30);
    }
    EXPECT_GE(runs, 2);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs << " runs";
}

// Ridden by W up ramps of the ground's kind laid on open ground, from a gentle one to 38 degrees, the steepest that its
// body lets it climb (at 39 its chest meets the slope), at a slow frame rate and a quick one: it climbs each, for what
// stops its forelegs at a bench's seat meets no ground.
TEST_P(RidingIntoPropsAt, UpARampTheHorseClimbsAsSteeplyAsItsBodyLetsIt) {
    const float rate = GetParam();
    // Level and open for some 20 m ahead.
    const Vec3 start(640, 0, 730);
    const float yaw = 0;
    const Vec3 ahead = AngleAxis(yaw, Axis::Up) * Axis::Forward;
    const Vec3 foot = Vec3(start.x, GroundAt(start), start.z) + ahead * 3.0f;
    ASSERT_FALSE(ada.Run([&] {
        for (float along = 0; along < 16; along += 1)
            if (Physics::CheckSphere(foot + ahead * along + Axis::Up * 1.5f, 1.2f, Layers::Mask({"Default", "Wall"}),
                                     Triggers::Ignore))
                return true;
        return false;
    })) << "the way up the ramps is not open";
    // Each ramp rises this far; it is climbed once the horse stands near its top.
    constexpr float Rise = 1.5f;
    std::vector<std::string> faults;
    for (const float slope : {15.0f, 20.0f, 25.0f, 30.0f, 34.0f, 38.0f}) {
        const std::string where = fmt::format("{} fps, a ramp of {} degrees", rate, slope);
        GetOff();
        // A slab of the ground's kind whose top rises from the ground at the ramp's foot to `Rise` over it.
        const float length = Rise / std::sin(slope * DegreesToRadians), thick = 0.4f;
        const Quat tilt = AngleAxis(yaw, Axis::Up) * AngleAxis(-slope, Vec3(1, 0, 0));
        ASSERT_NEAR((tilt * Axis::Forward).y, std::sin(slope * DegreesToRadians), 1e-3f);
        const Ref<Object> ramp = ada.Run([&] {
            const Ref<Object> laid = Object::Create("Ramp");
            laid->SetLayer(6);
            const Vec3 up = tilt * Axis::Up, along = tilt * Axis::Forward;
            laid->SetPose(foot + along * (length / 2) - up * (thick / 2), tilt);
            laid->AddComponent<BoxCollider>(Vec3(4, thick, length));
            return laid;
        });
        if (!MountAt(foot - ahead * 3.0f, yaw)) {
            faults.push_back(where + ": not ridden");
            ada.Run([&] { ramp->Destroy(); });
            continue;
        }
        RunClientsAt(rate);
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
        const float base = ada.Run([&] { return horse->Position().y; });
        float highest = base;
        SetKey(ada, "w", true);
        for (int frame = 0; frame < int(rate * 4); ++frame) {
            Step();
            if (ada.CanTap("#popupTutorialCloseButton"))
                ada.Tap("#popupTutorialCloseButton");
            highest = std::max(highest, ada.Run([&] { return horse->Position().y; }));
        }
        SetKey(ada, "w", false);
        if (rate == 60 && slope == 30)
            ada.Picture("ridden-up-a-ramp");
        if (highest - base < Rise - 0.3f)
            faults.push_back(fmt::format("{}: it climbed only {:.2f} m", where, highest - base));
        RunClientsAt(30);
        ada.Run([&] { ramp->Destroy(); });
        Step();
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " ramps";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, RidingIntoPropsAt, testing::Values(15.0f, 60.0f));

TEST_F(WalkingIntoProps, WalksIntoTheTownsSeatsStallsAndCartsAndIsStoppedOutsideThem) {
    // The benches stand 2.5 m off the fountain's basin.
    WalkIntoEach(std::vector<DrawnProp>{
        {"Bench", IslandPropNear("Bench", {644, 29.5, 761}), 2.1f},
        {"Fountain", IslandPropNear("Fountain", {640, 29.5, 757}), 4.5f},
        {"RedStall", IslandPropNear("RedStall", {631, 29.5, 746})},
        // It stands in the keeper's room, in the corner of the stall's back and side boards, and is met over them; on
        // the side of the square the counter stands before it.
        {"Barrel", IslandPropNear("Barrel", {628, 29.5, 750}), 3, 225},
        {"Cart", IslandPropNear("Cart", {632, 29.5, 704})},
        // Its tripod's feet stand out beyond the hearth's stones.
        {"CookingFire", PlacedObject("Cooking Fire")},
        {"Lamp", IslandPropNear("Lamp", {643.6f, 29.5, 774.1f})},
        {"Goods", IslandPropNear("Goods", {646.8f, 29.5, 741.1f})},
        // A walk from the south-west meets the bush in the corner that it makes with the fence by the chapel.
        {"Fence", IslandPropNear("Fence", {659.4f, 29.5, 769.5f}), 3, 45},
        {"Bonfire", PlacedObject("H0001_Bonfire")},
    });
}

// A gathering node is offered to a player who walks into it from any side, by the time their body meets what is
// drawn: a rock, a trunk or a bush stops the body there, whichever way the node is turned, and a herb's clump stops it
// under its outer leaf tips.
TEST_F(WalkingIntoProps, WalksIntoAGatheringNodeFromAnySideAndIsOfferedItWhereTheyMeet) {
    const struct {
        Vec3 near;
        const char* offer;
        bool solid;
    } nodes[] = {{{633, 31.8f, 838}, "Mining Copper Ore", true}, {{629, 31.7f, 841}, "Mining Copper Ore", true},
                 {{626, 31.3f, 838}, "Cutting Timber", true},    {{705, 29.5f, 752}, "Pick Berries", true},
                 {{707, 29.9f, 736}, "Pick Berries", true},      {{617, 29.1f, 694}, "Pick Red Herb", false},
                 {{569, 23.6f, 786}, "Pick Blue Herb", false},   {{684, 30.8f, 460}, "Pick Mushroom", false}};
    for (const auto& [near, offer, solid] : nodes) {
        Stand(ada, near + Vec3(0, 0.5f, -4), 0);
        Wait(0.5f);
        const geometry::Solid drawn = NodeNear(near);
        const Vec3 middle(drawn.position);
        // From the body's axis, at the height of the hips and above, to what is drawn.
        const auto clearance = [&] {
            const auto contact =
                geometry::FindContact(geometry::Solid::Capsule(ada.Position() + Axis::Up * 1.1f, 0, 1.2), drawn, 2);
            return contact ? float(contact->distance) : Physics::Unlimited;
        };
        for (float yaw = 0; yaw < 360; yaw += 45) {
            SCOPED_TRACE(fmt::format("{} at {:.0f} {:.0f}, from {}", offer, near.x, near.z, yaw));
            const Vec3 towards(std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians));
            const Vec3 start = Flattened(middle) - towards * 3.5f;
            Stand(ada, start + Axis::Up * (GroundAt(start) + 0.1f), yaw);
            Wait(0.3f);
            // The lesson on gathering opens beside the first node that a player comes to, and holds them still.
            if (ada.CanTap("#popupTutorialCloseButton"))
                ada.Tap("#popupTutorialCloseButton");
            // Up to it, till the body meets it or stops against it.
            SetKey(ada, "w", true);
            Wait(0.3f);
            for (float was = Physics::Unlimited; clearance() > 0.4f && FlatDistanceTo(middle) < was - 0.02f;) {
                was = FlatDistanceTo(middle);
                Step();
            }
            EXPECT_TRUE(ada.Sees(offer)) << "offered where the body meets it, " << FlatDistanceTo(middle)
                                         << " m from its middle";
            SetKey(ada, "w", false);
            Wait(0.3f);
            if (ada.CanTap("#popupTutorialCloseButton"))
                ada.Tap("#popupTutorialCloseButton");
            if (solid) {
                EXPECT_LT(clearance(), 0.7f) << "it walked up to the node";
                EXPECT_GT(clearance(), 0.25f) << "and stopped with its body outside what is drawn";
            }
            EXPECT_TRUE(ada.Sees(offer)) << "standing against it, " << FlatDistanceTo(middle) << " m from its middle";
        }
        ada.Picture(fmt::format("walked-into-node-{:.0f}-{:.0f}", near.x, near.z));
    }
}

// The room behind a stall's counter is the keeper's: walked at from any side, round its ends or at its back, the
// player stays out of it.
TEST_F(WalkingIntoProps, ThePlayerStaysOutOfTheRoomBehindAStallsCounter) {
    for (const auto& [kind, near] :
         {std::pair{"RedStall", Vec3{631, 29.5f, 746}}, {"BlueStall", Vec3{627, 29.5f, 751}}}) {
        SCOPED_TRACE(kind);
        const TerrainData::Instance stall = IslandPlacingNear(kind, near);
        const Quat turned = AngleAxis(stall.yaw, Axis::Up);
        // How far the body's axis is from the room between the counter, the rear poles and the ends, flat.
        const auto fromTheRoom = [&] {
            const Vec3 local = glm::inverse(turned) * (ada.Position() - stall.position) / stall.scale;
            const float outX = std::max(std::abs(local.x) - 1.55f, 0.0f);
            const float outZ = std::max({local.z - 0.1f, -1.1f - local.z, 0.0f});
            return std::hypot(outX, outZ) * stall.scale;
        };
        const float nearest = WalkAtFromEverySide(stall.position, 3.5f, fromTheRoom, [](float nearest, float) {
            EXPECT_GT(nearest, 0.2f) << "the player came into the keeper's room";
        });
        EXPECT_LT(nearest, 0.6f) << "the player never came up to the stall";
        ada.Picture(fmt::format("outside-the-{}", kind));
    }
}

}  // namespace

namespace {

TEST_F(WalkingIntoProps, BumpsIntoTownspeopleAtTheirStallsAndIsOfferedTheBonfireAtItsStone) {
    for (const char* name : {"Bram", "Gorm"}) {
        SCOPED_TRACE(name);
        const Vec3 body = ada.Run([&] { return Service<World>().FindObject(name)->Find("Body")->Position(); });
        const float nearest = WalkAtFromEverySide(body, 3, [&] { return FlatDistanceTo(body); });
        EXPECT_LT(nearest, 1) << "the player walked up to the body";
        // The body's capsule and the player's side by side, less what a slide along them may press.
        EXPECT_GT(nearest, 0.35f + 0.3f - 0.05f) << "and stays outside it";
        ada.Picture(fmt::format("walked-into-{}", name));
    }
    const Vec3 bonfire = ada.Run([] { return Service<World>().FindObject("H0002_Bonfire")->Position(); });
    const float nearest = WalkAtFromEverySide(
        bonfire, 3, [&] { return FlatDistanceTo(bonfire); },
        [&](float, float) {
            Wait(0.2f);
            EXPECT_TRUE(ada.Sees("???")) << "stopped against the stone, the bonfire is offered";
        });
    // The bonfire's round body and the player's side by side, less what a slide along it may press.
    EXPECT_LT(nearest, 1.37f + 0.3f + 0.1f) << "the player walked up to the stone";
    EXPECT_GT(nearest, 1.37f + 0.3f - 0.05f) << "and stands outside it, off the foot of its stone";
    ada.Picture("at-the-bonfire-stone");
}

// A bonfire's horns stand against its stone; a walker pressed in where they meet, on its way to somewhere beyond,
// slides off round the horn or the stone as it does off anything round, rather than being held in the corner.
TEST_F(WalkingIntoProps, PressedWhereABonfiresHornMeetsItsStoneAWalkerSlidesOff) {
    const float pace = OpenGroundPace(ada);
    // Where a body's axis meets the drawn stone and a horn at once, on the side of +x and +z, and the headings, turned
    // in from the two ways out of that corner, at which a corner there would hold it; the other three mirror these.
    const Vec3 corner{1.09f, 0, 0.62f};
    const float headings[] = {195, 212, 230};
    // The town's first: a walker slid off the glade's runs on through its arch, which moves the newcomer's lessons on.
    for (const char* bonfire : {"H0001_Bonfire", "H0002_Bonfire"}) {
        const Vec3 middle = ada.Run([&] { return Service<World>().FindObject(bonfire)->Position(); });
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            for (const auto& [sideX, sideZ] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
                for (const float heading : headings) {
                    const float yaw = std::fmod(sideZ > 0 ? 360 + sideX * heading : 540 - sideX * heading, 360.0f);
                    SCOPED_TRACE(fmt::format("{} at {} frames a second, the corner at {} {}, heading {}", bonfire, rate,
                                             sideX, sideZ, yaw));
                    const Vec3 way(std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians));
                    const Vec3 start = middle + Vec3(corner.x * sideX, 0, corner.z * sideZ) - way * 3.0f;
                    Stand(ada, Flattened(start) + Axis::Up * (GroundAt(start) + 0.1f), yaw);
                    Wait(0.2f);
                    SetKey(ada, "w", true);
                    // The lesson on bonfires stops the player the first time they come within reach of one.
                    Vec3 pressed;
                    for (int tenth = 0; tenth < 25; ++tenth) {
                        if (tenth == 15)
                            pressed = ada.Position();
                        Wait(0.1f);
                        if (ada.CanTap("#popupTutorialCloseButton"))
                            ada.Tap("#popupTutorialCloseButton");
                    }
                    SetKey(ada, "w", false);
                    EXPECT_LT(Distance(Flattened(pressed), Flattened(middle)), 12) << "walking by the bonfire";
                    EXPECT_GT(Distance(Flattened(ada.Position()), Flattened(pressed)), pace / 2)
                        << "held at " << pressed.x << " " << pressed.z;
                    if (rate == 60 && sideX < 0 && sideZ < 0 && heading == headings[1])
                        ada.Picture(fmt::format("by-the-horn-of-{}", bonfire));
                }
        }
    }
    RunClientsAt(30);
}

// The smith works at his anvil, a pace off his shoulder: a player who comes up to it from any side, on a slow machine,
// stands within his reach and is offered his work, his goods and a talk.
TEST_F(WalkingIntoProps, AtTheSmithsAnvilFromAnySideHisButtonsAreOffered) {
    RunClientsAt(12);
    const Vec3 anvil = ada.Run([] { return Service<World>().FindObject("Anvil")->Position(); });
    int sides = 0;
    WalkAtFromEverySide(
        anvil, 3, [&] { return FlatDistanceTo(anvil); },
        [&](float, float) {
            Wait(0.3f);
            // Gorm himself, the smithy's wall or a slide round the anvil may leave the player elsewhere.
            const float stoppedAt = FlatDistanceTo(anvil);
            if (stoppedAt > 1.4f)
                return;
            ++sides;
            for (const char* offer : {"Blacksmith", "Shop", "Talk"})
                EXPECT_TRUE(ada.CanTap(offer)) << offer << ", stopped " << stoppedAt << " m from the anvil";
        });
    EXPECT_GE(sides, 5) << "sides on which the player stopped against the anvil";
    ada.Picture("at-the-smiths-anvil");
}

// The body's capsule stops at a seat or a townsperson, but a stride's feet and hands reach half a metre ahead of its
// axis, so a player who runs on the spot against one is drawn inside it.
TEST_F(WalkingIntoProps, PressedAgainstASeatOrATownspersonTheFigureStaysOutsideThem) {
    const auto bram = ada.Run([] { return Service<World>().FindObject("Bram")->Find("Body")->Position(); });
    for (const auto& [name, target] : {std::pair("Bench", IslandPropNear("Bench", {644, 29.5, 761}).position),
                                       std::pair("Bram", geometry::DVec3(bram))}) {
        SCOPED_TRACE(name);
        // How many joints of the figure, above its feet, are inside a solid other than the player's own.
        const auto deepest = [&] {
            return ada.Run([&] {
                Animator& animator = *ada.Player()->Animator;
                const Mat4 placed = ada.Player()->GetObject().WorldMatrix();
                int inside = 0;
                for (int bone = 0; bone < int(animator.Bones().bones.size()); ++bone) {
                    const Vec3 joint = Vec3(animator.BoneMatrix(bone)[3]);
                    if (joint.y > 0.15f && Physics::CheckSphere(Vec3(placed * Vec4(joint, 1)), 0.02f,
                                                                Layers::Mask({"Default", "NPC"}), Triggers::Ignore))
                        ++inside;
                }
                return inside;
            });
        };
        // Pressing on at it, from any side, the body stands against it rather than runs on the spot.
        WalkAtFromEverySide(
            Vec3(target), 2.1f, [&] { return FlatDistanceTo(Vec3(target)); },
            [&](float nearest, float) {
                EXPECT_LT(nearest, 1.4f) << "it came up against it";
                EXPECT_EQ(deepest(), 0) << "joints of the figure are inside it";
            });
        ada.Picture(fmt::format("pressed-against-{}", name));
    }
}

// Walked into from any side, a townsperson's body and the player's stop each other where their figures meet: the two
// drawn bodies stand apart, or touch, however the view behind makes them overlap in the picture.
TEST_F(WalkingIntoProps, WalkedIntoATownspersonsFigureAndThePlayersStandApart) {
    for (const char* name : {"Wren", "Osric", "Maud", "Aldous", "Bram", "Tilda", "Hob", "Gorm"}) {
        SCOPED_TRACE(name);
        const auto body = [&] { return Service<World>().FindObject(name)->Find("Body"); };
        const Vec3 at = ada.Run([&] { return body()->Position(); });
        // Their room and the player's, and what a stop leaves between them.
        const float against = ada.Run([&] { return body()->GetComponent<CapsuleCollider>()->Radius(); }) + 0.45f;
        WalkAtFromEverySide(
            at, 2.1f, [&] { return FlatDistanceTo(at); },
            [&](float nearest, float) {
                EXPECT_LT(nearest, against) << "it came up against them";
                const float gap = ada.Run([&] {
                    const Object& player = ada.Player()->GetObject();
                    const Vec3 across = Normalized(Flattened(at - player.Position()));
                    return Distance(Flattened(at), Flattened(player.Position())) -
                           DrawnReach(player, player.Position(), across) - DrawnReach(*body(), at, -across);
                });
                EXPECT_GT(gap, -0.03f) << "the figures overlap";
            });
    }
}

// Stood beside a townsperson as close as the bodies let, from any side and turned any way, shoulder to them too, the
// two drawn figures stand apart or touch: the smith's broad shoulders and apron are as wide as his body.
TEST_F(WalkingIntoProps, StoodBesideATownspersonTheFiguresStandApart) {
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const char* name : {"Gorm", "Maud", "Bram", "Tilda"}) {
            const auto body = [&] { return Service<World>().FindObject(name)->Find("Body"); };
            const Vec3 at = ada.Run([&] { return body()->Position(); });
            const float against = ada.Run([&] { return body()->GetComponent<CapsuleCollider>()->Radius(); }) + 0.31f;
            for (float side = 0; side < 360; side += 45)
                for (const float turned : {0.0f, 90.0f, 180.0f, 270.0f}) {
                    const Vec3 spot = at + AngleAxis(side, Axis::Up) * Axis::Forward * against;
                    Stand(ada, Flattened(spot) + Axis::Up * (GroundAt(spot) + 0.1f), side + turned);
                    Wait(0.5f);
                    const float apart =
                        ada.Run([&] { return DrawnApart(OutlineOf(ada.Player()->GetObject()), OutlineOf(*body())); });
                    if (apart < -0.03f)
                        faults.push_back(fmt::format("{} from {}, turned {}, at {} fps: {:.2f} m into them", name, side,
                                                     turned, rate, -apart));
                }
        }
    }
    RunClientsAt(30);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " stands";
}

// Run up to from any side, at a slow frame rate and a fast one, a townsperson's body keeps the striding figure out of
// theirs in every frame: a running stride's feet and hands reach ahead of the body's capsule, so the figure would
// otherwise be drawn into them until it had blended to a stand. How the standing figure meets them is the test above's.
// The smith's hammer and the cook's fire's stones turn one who slides round them to run on close past their side, where
// the swinging hands reach out.
TEST_F(WalkingIntoProps, RunUpToATownspersonThePlayersFigureStaysOutOfTheirBodyInEveryFrame) {
    std::vector<std::string> faults;
    int walks = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const char* name : {"Wren", "Maud", "Tilda", "Osric", "Gorm", "Bram"}) {
            RunClientsAt(rate);
            const Vec3 at = ada.Run([&] { return Service<World>().FindObject(name)->Find("Body")->Position(); });
            // How deep the player's drawn figure, while still in its stride, goes into the townsperson's body: their
            // capsule, which is as wide as the widest figure.
            const auto depth = [&] {
                return ada.Run([&] {
                    if (ada.Player()->Animator->GetFloat(PlayerAnimationStateMachine::MoveZHashId) < 0.2f)
                        return 0.0f;
                    float deepest = 0;
                    VisitDrawnVertices(ada.Player()->GetObject(), [&](Vec3 drawn) {
                        if (drawn.y > at.y && drawn.y < at.y + 1.8f)
                            deepest = std::max(deepest, 0.35f - Distance(Flattened(drawn), Flattened(at)));
                    });
                    return deepest;
                });
            };
            WalkAtFromEverySide(
                at, 3, [&] { return -depth(); },
                [&](float least, float heading) {
                    ++walks;
                    if (-least > 0.03f)
                        faults.push_back(
                            fmt::format("{} at {} fps, from {}: {:.2f} m into them", name, rate, heading, -least));
                });
        }
    RunClientsAt(30);
    // The bushes round the square take four of the starts.
    EXPECT_GE(walks, 80);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << walks << " walks";
}

// The horse outside the south gate is long: walked into at its head, its rump or either flank, the player's body stops
// where the drawn horse begins, neither inside it nor held off it by air, and may mount it from there.
TEST_F(WalkingIntoProps, WalkedIntoTheHorseThePlayerStopsAtItsDrawnBody) {
    const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
    const Vec3 at = ada.Run([&] { return horse->Position(); });
    const float facing = ada.Run([&] { return Yaw(horse->Forward()); });
    for (const float rate : {15.0f, 60.0f})
        for (const float side : {0.0f, 90.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE(fmt::format("{} frames a second, from {} degrees round its head", rate, side));
            RunClientsAt(rate);
            // Towards its middle: at its head first, then at a flank, its rump and the other flank.
            const float yaw = facing + 180 + side;
            const Vec3 start = at - AngleAxis(yaw, Axis::Up) * Axis::Forward * 3.0f;
            Stand(ada, Flattened(start) + Axis::Up * (GroundAt(start) + 0.1f), yaw);
            ada.Key("w", 1.5f);
            // From the player's body to the drawn horse, along the line between their middles.
            const float gap = ada.Run([&] {
                const Vec3 player = ada.Player()->Position();
                const Vec3 across = Normalized(Flattened(player - at));
                return Distance(Flattened(at), Flattened(player)) - ada.Player()->CharacterController->Radius() -
                       DrawnReach(*horse, at, across);
            });
            EXPECT_GT(gap, -0.05f) << "the body went into the drawn horse";
            EXPECT_LT(gap, 0.12f) << "the body stopped short of the drawn horse";
            EXPECT_TRUE(Movement(ada).isMountable) << "and it can be mounted from there";
        }
    ada.Picture("walked-into-the-horse");
}

// A player who runs along the front of a house in the town's streets, leaning a little into it, slides along its
// whole length, past its door and window boxes, rather than being held at them.
TEST_F(WalkingIntoProps, RunningAlongAHousesFrontThePlayerSlidesPastItsDoorAndWindows) {
    const float pace = OpenGroundPace(ada);
    // Each front the way along it that no heap of goods or townsperson stands in.
    const struct {
        const char* kind;
        Vec3 near;
        std::vector<float> ways;
    } houses[] = {{"TownHouse", {632, 29.5f, 735}, {1, -1}},
                  {"House", {623, 29.5f, 740}, {-1}},
                  {"TallHouse", {648, 29.5f, 735}, {1}},
                  {"Inn", {620, 29.5f, 769}, {1}}};
    for (const auto& [kind, near, ways] : houses) {
        const TerrainData::Instance house = IslandPlacingNear(kind, near);
        const Quat turned = AngleAxis(house.yaw, Axis::Up);
        const Vec3 out = turned * Axis::Forward, along = turned * Axis::Right;
        // Where the front stops someone at the height of the hips, at its middle.
        const float front = ada.Run([&] {
            const Vec3 from = house.position + out * 6.0f + Axis::Up * 1.1f;
            return 6 - Physics::Raycast(from, -out, 6, LayerMask::Of(0))->distance;
        });
        for (const float way : ways) {
            SCOPED_TRACE(fmt::format("{}, {}", kind, way > 0 ? "one way" : "the other"));
            const Vec3 start = house.position + out * (front + 0.5f) - along * (way * 3.5f);
            // Twenty degrees into the front.
            const Vec3 heading = AngleAxis(way * 20.0f, Axis::Up) * (along * way);
            const float slid = glm::dot(RunFrom(start, heading, 1), along * way);
            // As far as on open ground at that heading, less a little for the first touch.
            EXPECT_GT(slid, 0.85f * pace * std::cos(20 * DegreesToRadians)) << "held along the front";
            if (way == ways.front())
                ada.Picture(fmt::format("along-the-{}", kind));
        }
    }
}

// Each heap of goods in the town leaves room for a runner between it and what stands nearest it, such as the smithy
// beside two of them: a narrower slot would catch one who runs through it.
TEST_F(WalkingIntoProps, ARunnerPassesBetweenAHeapOfGoodsAndWhatStandsBesideIt) {
    const float pace = OpenGroundPace(ada);
    const auto island = ada.Run([] { return Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain"); });
    const auto goods =
        std::ranges::find_if(island->props, [](const auto& prop) { return prop.mesh.Name().ends_with("#Goods"); });
    ASSERT_NE(goods, island->props.end());
    const Vec3 square{640, 29.5f, 757};
    int heaps = 0;
    for (const TerrainData::Instance& heap : goods->instances) {
        if (Distance(Flattened(heap.position), Flattened(square)) > 30)
            continue;
        ++heaps;
        // The way out of the heap's box in which the next thing is nearest, at the height of the hips.
        const Quat turned = AngleAxis(heap.yaw, Axis::Up);
        const Vec3 middle = heap.position + turned * Vec3(-0.3f, 1.0f, -0.4f);
        const auto [way, gap] = ada.Run([&] {
            std::pair nearest{Vec3(0), Physics::Unlimited};
            for (float yaw = 0; yaw < 360; yaw += 5) {
                const Vec3 local = AngleAxis(yaw, Axis::Up) * Axis::Forward;
                const float half =
                    std::min(1.25f / std::max(std::abs(local.x), 1e-3f), 0.85f / std::max(std::abs(local.z), 1e-3f));
                const Vec3 out = turned * local;
                for (const RaycastHit& hit :
                     Physics::RaycastAll(middle, out, half + 3, LayerMask::Of(0), Triggers::Ignore))
                    if (hit.distance > half + 0.01f && hit.distance - half < nearest.second)
                        nearest = {out, hit.distance - half};
            }
            return nearest;
        });
        if (gap > 3)
            continue;
        SCOPED_TRACE(fmt::format("the heap at {:.0f} {:.0f}, {:.2f} m from the next thing", heap.position.x,
                                 heap.position.z, gap));
        // Through the middle of the slot, across it.
        const Vec3 slot = middle + way * (gap / 2 + std::min(1.25f, 0.85f)), across = glm::cross(Axis::Up, way);
        for (const float side : {1.0f, -1.0f}) {
            const Vec3 ran = RunFrom(slot - across * (side * 2.5f), across * side, 1.2f);
            EXPECT_GT(glm::dot(ran, across * side), 0.8f * pace * 1.2f) << "held in the slot";
            ada.Picture(fmt::format("between-goods-{}-{}", int(heap.position.x), int(side)));
        }
    }
    EXPECT_EQ(heaps, 4);
}

// A barrel beside a market stall stands against its boards or leaves a walker's breadth and more between them: a slot
// a little narrower than a body, as behind the red, blue and teal stalls' ends, caught one who walked round the end on
// the way to a gate.
TEST_F(WalkingIntoProps, ABarrelBesideAStallStandsAgainstItOrLeavesRoomToPass) {
    const auto placed = [&](const std::string& kind) {
        return ada.Run([&] { return IslandPlacing(kind, {640, 29.5f, 757}).first->instances; });
    };
    // How far along `way` from `from` the first of the island's props of that kind is met.
    const auto met = [](Vec3 from, Vec3 way, const std::string& kind) -> std::optional<float> {
        for (const RaycastHit& hit : Physics::RaycastAll(from, way, 2.5f, LayerMask::Of(0), Triggers::Ignore))
            if (hit.collider->GetObject().Path().ends_with("/" + kind))
                return hit.distance;
        return std::nullopt;
    };
    constexpr float breadth = 0.7f;
    int besideStalls = 0;
    for (const std::string kind : {"RedStall", "BlueStall", "TealStall"}) {
        for (const TerrainData::Instance& stall : placed(kind)) {
            for (const TerrainData::Instance& barrel : placed("Barrel")) {
                if (Distance(Flattened(barrel.position), Flattened(stall.position)) > 3)
                    continue;
                ++besideStalls;
                // At the height of the hips, out of the barrel every way, from its staves, met from outside, to the
                // stall's boards.
                const float gap = ada.Run([&] {
                    const Vec3 middle = barrel.position + Axis::Up * 0.5f;
                    float narrowest = Physics::Unlimited;
                    for (float yaw = 0; yaw < 360; yaw += 5) {
                        const Vec3 out = AngleAxis(yaw, Axis::Up) * Axis::Forward;
                        const auto staves = met(middle + out * 2.5f, -out, "Barrel"), boards = met(middle, out, kind);
                        if (staves && boards)
                            narrowest = std::min(narrowest, *boards - (2.5f - *staves));
                    }
                    return narrowest;
                });
                EXPECT_TRUE(gap < 0.05f || gap > breadth + 0.2f)
                    << fmt::format("a slot of {:.2f} m between the {} and the barrel at {:.1f} {:.1f}", gap, kind,
                                   barrel.position.x, barrel.position.z);
            }
        }
    }
    EXPECT_EQ(besideStalls, 3);
}

// A newcomer who follows the waypoint runs into the smithy by its open front and is stopped by what stands at its back
// or by a side wall; turning by hand until the view looks out of the front again, they run out past the side walls'
// ends. Where they could stand too near the back wall, in the nook between the bench and the hearth or at a narrow
// bench, the view had no room behind them: as the heading came round to the front it looked far aside, and never showed
// the way out.
TEST_F(WalkingIntoProps, RunIntoTheSmithyAPlayerTurnsTillTheViewLooksOutAndRunsOut) {
    const TerrainData::Instance smithy = IslandPlacingNear("Smithy", {655, 29.5f, 741});
    const Quat turned = AngleAxis(smithy.yaw, Axis::Up);
    const float out = Yaw(turned * Axis::Forward);
    const auto shownYaw = [&] { return ada.Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); }); };
    // Five degrees a move.
    const float move = 5 / ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    std::vector<std::string> held;
    int inside = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const float x : {-2.5f, -1.2f, 0.0f, 0.45f, 0.8f, 1.5f, 2.5f, 3.1f})
            // Straight at the back, and aslant into its corners and along the side walls.
            for (const float slant : {0.0f, 35.0f, -35.0f}) {
                RunClientsAt(rate);
                RunFrom(smithy.position + turned * Vec3(x, 0, 1),
                        turned * (AngleAxis(slant, Axis::Up) * -Axis::Forward), 2.5f);
                Wait(0.3f);
                const Vec3 stopped = glm::inverse(turned) * (ada.Position() - smithy.position);
                // Aslant by a side wall's end, one may run out between it and the front post, and be out already.
                if (std::abs(stopped.x) > 3.6f || stopped.z > 0.5f)
                    continue;
                ++inside;
                if (x == 0.45f && slant == 0)
                    ada.Picture(fmt::format("run-into-the-smithy-{}", int(rate)));
                const float way = slant < 0 || (slant == 0 && x < 0.5f) ? -1.0f : 1.0f;
                int moves = 0;
                for (; moves < 60 && std::abs(DeltaAngle(shownYaw(), out)) > 30; ++moves) {
                    ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {move * way, 0}); });
                    Wait(0.1f);
                }
                SetKey(ada, "w", true);
                Wait(2);
                SetKey(ada, "w", false);
                const Vec3 ran = glm::inverse(turned) * (ada.Position() - smithy.position);
                if (moves == 60 || ran.z < 1)
                    held.push_back(fmt::format(
                        "at {} frames a second, stopped at {:.1f} {:.1f}: {}", rate, stopped.x, stopped.z,
                        moves == 60 ? "the view never looked out" : fmt::format("ran to {:.1f} {:.1f}", ran.x, ran.z)));
            }
    EXPECT_THAT(held, testing::IsEmpty());
    // Most runs aslant slide along the fronts of the hearth and the bench, which stand flush with the side walls' ends,
    // and out at a side.
    EXPECT_GT(inside, 15) << "runs that stopped inside the smithy";
    RunClientsAt(30);
}

// The hearth and the bench stand flush with the side walls' ends: a player who runs along either, turned only a little
// into it, slides along the whole front and out of the open side, with nothing that is not drawn to catch him where
// the front meets the wall.
TEST_F(WalkingIntoProps, RunAlongTheHearthOrTheBenchAPlayerSlidesOutOfTheSmithysOpenSide) {
    const TerrainData::Instance smithy = IslandPlacingNear("Smithy", {655, 29.5f, 741});
    const Quat turned = AngleAxis(smithy.yaw, Axis::Up);
    std::vector<std::string> held;
    for (const float rate : {15.0f, 60.0f})
        // The hearth on the left, the bench on the right, as one faces the back wall.
        for (const float side : {-1.0f, 1.0f})
            for (const float into : {4.0f, 5.5f, 7.0f, 8.5f, 10.0f, 13.0f, 16.0f}) {
                RunClientsAt(rate);
                const Vec3 way = turned * (AngleAxis(180 - side * into, Axis::Up) * Axis::Forward);
                RunFrom(smithy.position + turned * Vec3(side * 3.3f, 0, -0.6f), way, 5);
                const Vec3 ran = glm::inverse(turned) * (ada.Position() - smithy.position);
                if (side * ran.x < 4.3f)
                    held.push_back(fmt::format("at {} frames a second, {} degrees into the {}: held at {:.2f} {:.2f}",
                                               rate, into, side < 0 ? "hearth" : "bench", ran.x, ran.z));
            }
    EXPECT_THAT(held, testing::IsEmpty());
    RunClientsAt(30);
}

// The player's body, swept at what a player can reach about the town from every side, is stopped where it meets what
// is drawn: what it collides with stands out of the model by no more than a hand, and it never goes more than a hand
// into the model. A few are rounder than what they hold, on purpose, and stand out further.
TEST_F(WalkingIntoProps, ThePlayersBodyMeetsTheTownsPropsWhereTheyAreDrawn) {
    constexpr float Hand = 0.11f, Body = 0.3f, Ours = 0.35f;
    const LayerMask blocking = LayerMask::Of(0) | LayerMask::Of(7) | LayerMask::Of(12) | LayerMask::Of(21);
    const struct {
        const char* kind;
        geometry::Solid prop;
        // How far from its middle the sweeps start, and how far its collider may stand out of it.
        float start, leeway = Hand;
    } props[] = {
        {"Bench", IslandPropNear("Bench", {644, 29.5, 761}), 2.1f},
        {"Fountain", IslandPropNear("Fountain", {640, 29.5, 757}), 4.5f},
        {"RedStall", IslandPropNear("RedStall", {631, 29.5, 746}), 3.5f},
        {"BlueStall", IslandPropNear("BlueStall", {634, 29.5, 744}), 3.5f},
        {"TealStall", IslandPropNear("TealStall", {652, 29.5, 764}), 3.5f},
        // The slot between the crate and the barrels, which the body's capsule would enter further than the figure's
        // arms, is closed at its mouth.
        {"Goods", IslandPropNear("Goods", {646.8f, 29.5, 741.1f}), 2.5f, 0.25f},
        {"Lamp", IslandPropNear("Lamp", {643.6f, 29.5, 774.1f}), 1.5f},
        {"Fence", IslandPropNear("Fence", {659.4f, 29.5, 769.5f}), 2},
        {"Anvil", PlacedObject("Anvil"), 1.5f},
        // Each shaft is held out to its tip, low as the tip lies.
        {"Cart", IslandPropNear("Cart", {632, 29.5, 704}), 4, 0.3f},
        // The room over the fire, out to the tripod's feet, holds a jump.
        {"CookingFire", PlacedObject("Cooking Fire"), 2.5f, 0.35f},
        // One round body over the stone and the horns slides a body off whichever way it leans.
        {"Bonfire", PlacedObject("H0001_Bonfire"), 2, 0.25f},
    };
    std::vector<std::string> faults;
    for (const auto& [kind, prop, start, leeway] : props)
        for (float heading = 0; heading < 360; heading += 15) {
            const Vec3 middle(prop.position), in = AngleAxis(heading, Axis::Up) * -Axis::Forward;
            const Vec3 outside = Flattened(middle) - in * start;
            const Vec3 feet = outside + Axis::Up * GroundAt(outside);
            // The capsule as spheres a tenth of its height apart, from the shins to the chest.
            float toDrawn = start, toMet = start;
            for (float height = Body + 0.05f; height < 1.8f - Body; height += 0.1f) {
                const Vec3 from = feet + Axis::Up * height;
                const auto drawn = ada.Run([&] {
                    return geometry::Sweep(geometry::Solid::Sphere(geometry::DVec3(from), Body),
                                           geometry::DVec3(in * start), prop);
                });
                const float drawnAt = drawn ? float(drawn->fraction) * start : start;
                const auto met =
                    ada.Run([&] { return Physics::SphereCast(from, Body, in, start, blocking, Triggers::Ignore); });
                const bool ours = met && ada.Run([&] {
                    const auto contact =
                        geometry::FindContact(geometry::Solid::Sphere(geometry::DVec3(met->point), 0), prop, Ours);
                    return contact && contact->distance < Ours;
                });
                // Something else that stands before it on the way, such as a bush in a fence's corner, hides it there.
                if (met && !ours && met->distance < drawnAt)
                    continue;
                toDrawn = std::min(toDrawn, drawnAt);
                if (ours)
                    toMet = std::min(toMet, met->distance);
            }
            if (toMet < toDrawn - leeway || toDrawn < toMet - Hand)
                faults.push_back(fmt::format("{} from {}: the body is met {:.3f} m in, the model {:.3f}", kind, heading,
                                             toMet, toDrawn));
        }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " sweeps";
}

// Wherever the body can stand free, the player's figure, as wide as it is drawn at each height, stays out of what is
// drawn of the props that a player walks up to: the fences, the chests, the bonfires, the stalls, the smithy with its
// anvil and hearth, and a townsperson who stands still. A fault is a drawn part that stands out of what stops the body
// further than the room that the figure leaves inside its body at that height, or at all where the figure is wider
// than the body, and that the figure standing free beside it reaches into.
TEST_F(WalkingIntoProps, NothingThatAPlayerWalksUpToIsDrawnWhereTheFigureCanStand) {
    constexpr float Band = 0.1f, Unseen = 0.02f;
    constexpr int Bands = 18;
    // What stops a player's body.
    const LayerMask blocking = Layers::Mask({"Default", "Wall", "Interactable", "Monster", "NPC", "PlayerBarrier"});
    // The corners of a mesh as `place` puts them, and points a few centimetres apart along its edges, as along a
    // fence's rails, which have corners at their ends alone.
    const auto visitMesh = [](const Mesh& mesh, const auto& place, const auto& take) {
        for (const MeshVertex& corner : mesh.vertices)
            take(place(corner.position));
        for (std::size_t first = 0; first + 2 < mesh.indices.size(); first += 3)
            for (int side = 0; side < 3; ++side) {
                const Vec3 from = place(mesh.vertices[mesh.indices[first + side]].position),
                           to = place(mesh.vertices[mesh.indices[first + (side + 1) % 3]].position);
                const int steps = int(Distance(from, to) / 0.05f);
                for (int step = 1; step < steps; ++step)
                    take(Lerp(from, to, float(step) / float(steps)));
            }
    };
    const auto visitPieces = [&](const Object& holder, const auto& take) {
        for (const Ref<MeshRenderer>& piece : holder.GetComponentsInChildren<MeshRenderer>())
            if (piece->IsActiveAndEnabled() && !dynamic_cast<const SkinnedMeshRenderer*>(&*piece))
                visitMesh(
                    *piece->GetMesh(), [&](Vec3 point) { return piece->GetObject().TransformPoint(point); }, take);
    };

    // The sword that a new player is handed first, worn on the back.
    const Ref<PlayerComponents> owner = OnServer(ada);
    Server().Inventory->HandleClientAdditem(owner->Owner(), ItemStruct{"WB0101", 1});
    Wait(0.5f);
    for (const auto& [guid, item] : owner->CharacterData->ItemInServerbBag)
        if (item->itemModelID == "WB0101")
            ada.Run([&] { ada.Player()->RPC->ClientEquipEquipments(item->itemGUID, 0); });
    Wait(0.5f);

    // The figure's reach from the axis of its body in each band above its soles, all round, as it stands with the
    // sword on its back: as it stands against what holds it.
    std::array<float, Bands> reach{};
    Stand(ada, OpenGround, 0);
    for (int step = 0; step < 20; ++step) {
        Wait(0.05f);
        ada.Run([&] {
            const Object& player = ada.Player()->GetObject();
            const Vec3 feet = player.Position();
            const auto take = [&](Vec3 drawn) {
                const int band = int((drawn.y - feet.y) / Band);
                if (band > 0 && band < Bands)
                    reach[band] = std::max(reach[band], Length(Flattened(drawn - feet)));
            };
            VisitDrawnVertices(player, take);
            visitPieces(player, take);
        });
    }
    const auto [body, tall] = ada.Run([&] {
        const Object& player = ada.Player()->GetObject();
        const Vec3 scale = player.WorldScale();
        const Ref<CapsuleCollider> capsule = player.GetComponent<CapsuleCollider>();
        if (capsule && capsule->IsActiveAndEnabled())
            return std::pair(capsule->Radius() * scale.x, capsule->Height() * scale.y);
        const Ref<CharacterController> controller = player.GetComponent<CharacterController>();
        return std::pair(controller->Radius() * scale.x, controller->Height() * scale.y);
    });

    // Drawn vertices in the world, each of something with the height of the ground that it stands on.
    struct Drawn {
        std::string name;
        float ground = 0;
        std::vector<Vec3> points;
    };
    std::vector<Drawn> drawn;
    ada.Run([&] {
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        for (const char* kind : {"Fence", "RedStall", "BlueStall", "TealStall", "Smithy"}) {
            const auto prop = std::ranges::find_if(
                island->props, [&](const auto& prop) { return prop.mesh.Name().ends_with(fmt::format("#{}", kind)); });
            for (const TerrainData::Instance& copy : prop->instances) {
                Drawn& each = drawn.emplace_back(
                    fmt::format("{} at {:.1f} {:.1f}", kind, copy.position.x, copy.position.z), copy.position.y);
                const Quat turn = AngleAxis(copy.yaw, Axis::Up);
                visitMesh(
                    *prop->mesh.Get(), [&](Vec3 point) { return copy.position + turn * (point * copy.scale); },
                    [&](Vec3 point) { each.points.push_back(point); });
            }
        }
    });
    for (const char* name :
         {"ChestMQT", "ChestID0", "H0001_Bonfire", "H0002_Bonfire", "Anvil", "Cooking Fire", "Maud"}) {
        // What stands far off is sent to players only once they come near it.
        const Vec3 at = ada.Run([&] { return Service<World>().FindObject(name)->Position(); });
        Stand(ada, at + Vec3(0, 0.5f, -5), 0);
        Wait(0.5f);
        Drawn& each = drawn.emplace_back(name, at.y);
        // A townsperson in each pose that they take over a few seconds.
        for (int moment = 0; moment < (each.name == "Maud" ? 6 : 1); ++moment) {
            ada.Run([&] {
                const Object& object = *Service<World>().FindObject(name);
                const auto take = [&](Vec3 point) { each.points.push_back(point); };
                if (const Ref<Object> figure = object.Find("Body"))
                    VisitDrawnVertices(*figure, take);
                visitPieces(object, take);
            });
            Wait(0.5f);
        }
    }
    Stand(ada, OpenGround, 0);

    std::vector<std::string> faults;
    for (Drawn& each : drawn) {
        float deepest = 0, height = 0;
        ada.Run([&] {
            const auto standsFree = [&](Vec3 feet) {
                for (float up = body; up < tall - body + 0.01f; up += 0.1f)
                    if (Physics::CheckSphere(feet + Axis::Up * up, body, blocking, Triggers::Ignore))
                        return false;
                return true;
            };
            for (const Vec3& point : each.points) {
                const int band = int((point.y - each.ground) / Band);
                if (band <= 0 || band >= Bands || reach[band] <= Unseen)
                    continue;
                // Where the figure at this height is narrower than the body, a drawn part may stand out of what
                // stops the body by as much; where it is wider, by nothing.
                if (Physics::CheckSphere(point, std::max(Unseen, body - reach[band]), blocking, Triggers::Ignore))
                    continue;
                const Vec3 below(point.x, each.ground, point.z);
                for (float heading = 0; heading < 360; heading += 22.5f) {
                    const Vec3 out = AngleAxis(heading, Axis::Up) * Axis::Forward;
                    float nearest = reach[band] - Unseen;
                    if (!standsFree(below + out * nearest))
                        continue;
                    while (nearest > 0 && standsFree(below + out * (nearest - 0.01f)))
                        nearest -= 0.01f;
                    if (reach[band] - nearest > deepest) {
                        deepest = reach[band] - nearest;
                        height = point.y - each.ground;
                    }
                }
            }
        });
        if (deepest > Unseen)
            faults.push_back(fmt::format("{}: drawn {:.2f} m into the figure {:.2f} m up", each.name, deepest, height));
    }
    std::string widths, listed;
    for (const float width : reach)
        widths += fmt::format(" {:.2f}", width);
    for (const std::string& fault : faults)
        listed += "\n" + fault;
    EXPECT_EQ(faults.size(), 0u) << "of " << drawn.size() << " props; a body of " << body << " m reaches" << widths
                                 << listed;

    // Walked into a fence's end, beside the square, as one who backs away from the stall there.
    Stand(ada, {663.5f, 29.6f, 769.9f}, 270);
    Wait(0.3f);
    SetKey(ada, "w", true);
    Wait(1.5f);
    SetKey(ada, "w", false);
    Wait(0.5f);
    ada.Picture("against-a-fences-end");
}

// Stopped against a seat, the fountain, the smithy's goods or the pillars of the old arch, a player who turns back
// walks away at once.
TEST_F(WalkingIntoProps, StoppedAgainstSomethingThePlayerWalksAwayAtOnce) {
    const struct {
        const char* kind;
        Vec3 near;
        float start;
    } props[] = {{"Bench", {644, 29.5, 761}, 2.1f},
                 {"Fountain", {640, 29.5, 757}, 4.5f},
                 {"Goods", {653, 29.5, 744}, 3},
                 {"Arch", {620, 30, 660}, 4}};
    for (const auto& [kind, near, start] : props) {
        SCOPED_TRACE(kind);
        const Vec3 target(IslandPropNear(kind, near).position);
        WalkAtFromEverySide(
            target, start, [&] { return FlatDistanceTo(target); },
            [&](float, float) {
                const Vec3 pressed = ada.Position();
                SetKey(ada, "s", true);
                Wait(0.5f);
                SetKey(ada, "s", false);
                EXPECT_GT(Distance(Flattened(ada.Position()), Flattened(pressed)), 0.8f) << "the player is held";
                // Come to a stand before the next walk.
                Wait(0.3f);
            });
        ada.Picture(fmt::format("walked-away-from-{}", kind));
    }
}

// A stroller of the town walks at the player on open ground, and along the fountain's basin through one who stands with
// their back to it: it steps round them or waits, and neither passes through them nor presses them along or into the
// stone, whence they walk away at once.
TEST_F(WalkingIntoProps, AStrollerStepsRoundThePlayerAndPinsNobodyAgainstAWall) {
    const struct {
        const char* where;
        Vec3 player, from, to;
    } walks[] = {{"in the open", {640, 29.6f, 744}, {640, 29.5f, 737}, {640.2f, 29.5f, 751}},
                 {"before the fountain", {640, 29.6f, 753.6f}, {636.2f, 29.5f, 753.7f}, {643.8f, 29.5f, 753.7f}}};
    for (const auto& [where, player, from, to] : walks) {
        SCOPED_TRACE(where);
        Stand(ada, player, 270);
        const Ref<NavAgent> lad = ada.Run([&] {
            const Ref<Object> walker = Service<World>().FindObject("Lad");
            walker->GetComponent<BehaviourTree>()->SetEnabled(false);
            const Ref<NavAgent> agent = walker->GetComponent<NavAgent>();
            agent->Teleport(from);
            agent->isStopped = false;
            agent->SetDestination(to);
            return agent;
        });
        const Vec3 placed = ada.Position();
        // Between the two axes: the walker's body and the player's side by side.
        float nearest = Physics::Unlimited, shoved = 0;
        for (int tenth = 0; tenth < 80; ++tenth) {
            Wait(0.1f);
            nearest = std::min(
                nearest, Distance(Flattened(ada.Run([&] { return lad->Position(); })), Flattened(ada.Position())));
            shoved = std::max(shoved, Distance(Flattened(ada.Position()), Flattened(placed)));
        }
        EXPECT_LT(nearest, 1.2f) << "the stroller never came near";
        EXPECT_GT(nearest, 0.35f + 0.3f) << "the stroller came into the player";
        EXPECT_LT(shoved, 0.05f) << "the stroller shoved the player";
        ada.Picture(fmt::format("stroller-{}", where));
        SetKey(ada, "w", true);
        Wait(1);
        SetKey(ada, "w", false);
        EXPECT_GT(Distance(Flattened(ada.Position()), Flattened(placed)), 1.5f) << "the player is held";
    }
}

// A stroller of the square whose next waypoint the player stands on, however he faces, comes up to his body and no
// further, and walks on to the waypoint after it rather than press into him until he moves.
// The benches round the fountain leave a narrow way between them and its basin, where the square's stroller walks her
// round. One who stands in the middle of it leaves her no room to pass: she comes up to his body, waits a moment and
// goes on with her round, rather than stand pressed against him until he moves.
TEST_F(WalkingIntoProps, AStrollerWhoseWayThePlayerStandsInWaitsAtHisBodyAndGoesOn) {
    const Vec3 middle{640, 29.5f, 757};
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        // The three legs of her round that pass a bench.
        for (int leg = 0; leg < 3; ++leg) {
            SCOPED_TRACE(fmt::format("the way before waypoint {} at {} frames a second", leg, rate));
            const auto [stroller, spot] = ada.Run([&] {
                const Ref<Object> walker = Service<World>().FindObject("Stroller");
                const Ref<NPC_Walk> round = walker->GetComponent<NPC_Walk>();
                const Vec3 between =
                    Lerp(round->_waypoints[(leg + 3) % 4]->Position(), round->_waypoints[leg]->Position(), 0.5f);
                return std::pair(walker, middle + Normalized(between - middle) * 4.1f);
            });
            Stand(ada, spot + Vec3(0, 0.1f, 0), 0);
            const Vec3 placed = ada.Position();
            float nearest = Physics::Unlimited, pressed = 0;
            bool came = false, left = false;
            for (int tenth = 0; tenth < 600 && !left; ++tenth) {
                Wait(0.1f);
                const float apart =
                    Distance(Flattened(ada.Run([&] { return stroller->Position(); })), Flattened(ada.Position()));
                nearest = std::min(nearest, apart);
                pressed += apart < 0.9f ? 0.1f : 0;
                came = came || apart < 1.2f;
                left = came && apart > 3;
            }
            ASSERT_TRUE(came) << "her round never came by";
            if (pressed > 12)
                ada.Picture(fmt::format("stroller-held-at-the-player-{}-{}", leg, rate));
            // Her body is 0.35 m round and his 0.3 m.
            EXPECT_GT(nearest, 0.35f + 0.3f) << "the stroller pressed into the player";
            // A moment at his body, and as long again where the way to her next waypoint runs through him too.
            EXPECT_LT(pressed, 12) << "the stroller stood at his body";
            EXPECT_TRUE(left) << "the stroller waited at his body until he moved";
            EXPECT_LT(Distance(Flattened(ada.Position()), Flattened(placed)), 0.05f) << "she shoved the player";
        }
    }
}

TEST_F(Moving, WalksUpBehindTheChestAndItsLidOpensClearOfThePlayer) {
    const Ref<Object> chest = ada.Run([] { return Service<World>().FindObject("ChestMQT"); });
    ASSERT_TRUE(chest);
    // From behind it, straight at its back, where the lid swings.
    const float yaw = Yaw(chest->Forward());
    Stand(ada, chest->Position() + chest->Forward() * -3.0f + Axis::Up * 0.1f, yaw);
    ada.Key("w", 2);
    ada.Run([&] { chest->GetComponent<Animator>()->SetBool("interact", true); });
    float nearest = Physics::Unlimited;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        nearest = std::min(nearest, ada.Run([&] {
            const Object& lid = *chest->Find("Lid");
            const geometry::Solid drawn =
                geometry::Solid::Of(SurfaceOfMesh(lid.GetComponent<MeshRenderer>()->GetMesh()), lid.Position(),
                                    geometry::BasisOf(lid.Rotation()));
            const auto contact =
                geometry::FindContact(geometry::Solid::Capsule(ada.Position() + Axis::Up * 1.0f, 0, 1.4), drawn, 2);
            return contact ? float(contact->distance) : Physics::Unlimited;
        }));
    }
    EXPECT_LT(Distance(Flattened(ada.Position()), Flattened(chest->Position())), 1.5f) << "it walked up to the chest";
    EXPECT_GT(nearest, 0.3f) << "the open lid stays out of the body";
    ada.Picture("behind-the-open-chest");
}

}  // namespace
namespace {

// Walked up to the glade's chest from every side and stopped against it, the player sees its lid open: the lid stands
// clear of the body, arms and all, rather than rise through it beside the hinge.
TEST_F(WalkingIntoProps, TheChestsLidOpensClearOfAPlayerBesideIt) {
    const Vec3 chest{580, 31, 572};
    const auto setOpen = [&](bool open) {
        ada.Run([&] {
            Service<World>().FindObject("ChestMQT")->GetComponent<Animator>()->SetBool(AnimatorName("interact"), open);
        });
    };
    for (float yaw = 0; yaw < 360; yaw += 22.5f) {
        SCOPED_TRACE(fmt::format("from {}", yaw));
        const Vec3 towards(std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians));
        Stand(ada, chest - towards * 2.5f + Axis::Up * 0.1f, yaw);
        Wait(0.2f);
        if (ada.CanTap("#popupTutorialCloseButton"))
            ada.Tap("#popupTutorialCloseButton");
        // Up to it, and no further once it slides along it.
        SetKey(ada, "w", true);
        float nearest = Physics::Unlimited;
        for (int frame = 0; frame < 60 && FlatDistanceTo(chest) <= nearest + 0.05f; ++frame) {
            Step();
            nearest = std::min(nearest, FlatDistanceTo(chest));
        }
        SetKey(ada, "w", false);
        Wait(0.4f);
        setOpen(true);
        Wait(0.8f);
        const float apart = ada.Run([&] {
            const Object& lid = *Service<World>().FindObject("ChestMQT")->Find("Lid");
            const auto opened =
                geometry::Solid::Of(SurfaceOfMesh(lid.GetComponent<MeshRenderer>()->GetMesh()), lid.Position(),
                                    geometry::BasisOf(lid.Rotation()) * double(lid.WorldScale().x));
            const auto body =
                geometry::Solid::Capsule(geometry::DVec3(ada.Position()) + geometry::DVec3(0, 0.9, 0), 0.3, 1.8);
            const auto contact = geometry::FindContact(body, opened, 1);
            return contact ? float(contact->distance) : 1.0f;
        });
        // The arms hang a little outside the body's capsule.
        EXPECT_GT(apart, 0.1f) << "the open lid comes within " << apart << " m of the body's capsule";
        if (apart <= 0.1f || yaw == 157.5f)
            ada.Picture(fmt::format("lid-beside-the-player-{}", int(yaw)));
        setOpen(false);
        Wait(0.5f);
    }
}

// Run forward, then strafe left: the keys carry the player as far at a slow frame rate as at a fast one, inside the
// town gate, where nothing stands in the way, and by the square, where the strafe runs into what stands west of the
// open ground and slides along it.
TEST_F(WalkingIntoProps, ARunThenAStrafeEndsInOnePlaceAtAnyFrameRate) {
    const float pace = OpenGroundPace(ada);
    const struct {
        const char* where;
        Vec3 start;
    } walks[] = {{"by the square", OpenGround}, {"inside the town gate", {640, 29.5f, 711}}};
    for (const auto& [where, start] : walks) {
        std::vector<std::pair<float, Vec3>> ended;
        for (const float rate : {60.0f, 30.0f, 15.0f, 10.0f}) {
            RunClientsAt(rate);
            Stand(ada, start, -10);
            Wait(0.3f);
            SetKey(ada, "w", true);
            Wait(1.5f);
            SetKey(ada, "w", false);
            SetKey(ada, "a", true);
            Wait(3);
            SetKey(ada, "a", false);
            Wait(0.3f);
            ended.emplace_back(rate, ada.Position());
        }
        RunClientsAt(30);
        // No further apart than a slow frame's travel.
        for (const auto& [rate, at] : ended)
            EXPECT_LT(Distance(Flattened(at), Flattened(ended.front().second)), pace / 10)
                << where << ", at " << rate << " frames a second it ends at " << at.x << " " << at.z << ", at 60 at "
                << ended.front().second.x << " " << ended.front().second.z;
    }
}

}  // namespace
