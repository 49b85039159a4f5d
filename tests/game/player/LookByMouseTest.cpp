#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Interface.h"
#include "game/items/client/UI_Inventory_PopUp.h"
#include "game/player/client/PlayerCamera.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/quests/client/map/UI_Map_PopUp.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/client/settings/UI_Setting_PopUp.h"
#include "tests/game/quests/QuestTest.h"

namespace {

/// The mouse turning the view, as a player on a desktop does, on a slow machine and a quick one.
class LookByMouse : public QuestTest {
protected:
    static inline const Vec3 OpenGround{640, 29.6f, 730};

    /// The heading of the picture shown, in degrees.
    float ShownYaw() {
        return client->Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); });
    }
    float DegreesAPixel() {
        return client->Run([&] { return client->Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    }
    bool CursorShown() { return client->app.Get<Screen>().cursorVisible; }
    void Move(float pixels) {
        client->Run([&] { Service<Input>().MoveMouse({600, 400}, {pixels, 0}); });
    }
    /// Moves the mouse 10 pixels in each of `frames` frames, and gives how far each frame turned the view, to a tenth
    /// of a degree.
    std::vector<std::string> TurnsOfSmallMoves(int frames) {
        std::vector<std::string> turns;
        for (int frame = 0; frame < frames; ++frame) {
            const float before = ShownYaw();
            Move(10);
            Step();
            turns.push_back(fmt::format("{:.1f}", DeltaAngle(before, ShownYaw())));
        }
        return turns;
    }

    /// Presses the mouse's button over the shown widget of that name, as a player on a desktop does, and lets a frame
    /// pass; the button is let go with the next frame's input.
    void PressOn(const std::string& name) {
        PressOn([&](const Object& object) { return object.Name() == name; }, name);
    }
    /// The same for that button of a window; a quick click lets the button go within the same frame.
    using ButtonOf = std::function<Ref<Button>(UI_Manager&)>;
    void PressOn(const ButtonOf& button, const std::string& what, bool quick = false) {
        const Object* const wanted = client->Run([&] { return &button(*UI_Manager::Instance())->GetObject(); });
        PressOn([&](const Object& object) { return &object == wanted; }, what, quick);
    }
    void PressOn(const std::function<bool(const Object&)>& wanted, const std::string& what, bool quick = false) {
        client->Run([&] {
            for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
                if (wanted(*widget.object)) {
                    // A mouse travels there, and the free cursor with it.
                    const Vec2 to = (widget.min + widget.max) / 2.0f;
                    Service<Input>().MoveMouse(to, to - Service<Input>().PointerPosition());
                    Service<Input>().SetButton(Control::MouseLeft, true);
                    if (quick)
                        Service<Input>().SetButton(Control::MouseLeft, false);
                    return;
                }
            throw DriverError(what + " is not shown");
        });
        Step();
        client->Run([] { Service<Input>().SetButton(Control::MouseLeft, false); });
    }
    bool LessonShown() {
        return client->Run([] { return QuestManager::Instance()->UI()->popupTutorial->IsActiveSelf(); });
    }

    /// On open ground, the view behind the player, with nothing left to read.
    void StandInTheOpen() {
        Ash().ReadOn();
        Place(*client, OpenGround, 0);
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = 0; });
        Wait(0.5f);
        ASSERT_FALSE(CursorShown());
    }
};

// However the machine paces its frames and however the travel of the mouse comes, in one move or many, one stretch of
// travel turns the view through one angle; and from the start half a turn takes well under a screen's width of it.
TEST_F(LookByMouse, TheSameTravelTurnsTheViewAsFarAtAnyFrameRateInOneMoveOrMany) {
    ASSERT_NO_FATAL_FAILURE(StandInTheOpen());
    const float screenWidth = client->Run([] { return Service<Screen>().Size().x; });
    EXPECT_LE(180 / DegreesAPixel(), screenWidth / 2) << "pixels of travel for half a turn";
    const struct {
        const char* how;
        int frames;
        int movesAFrame;
    } splits[] = {{"one move of 400 px", 1, 1},
                  {"forty of 10 px in one frame", 1, 40},
                  {"forty of 10 px, one a frame", 40, 1},
                  {"forty of 10 px, four a frame", 10, 4}};
    for (const float rate : {10.0f, 30.0f, 60.0f})
        for (const auto& [how, frames, movesAFrame] : splits) {
            SCOPED_TRACE(fmt::format("{} at {} frames a second", how, rate));
            RunClientsAt(rate);
            const float travel = 400, from = ShownYaw(), wanted = travel * DegreesAPixel();
            for (int frame = 0; frame < frames; ++frame) {
                for (int move = 0; move < movesAFrame; ++move)
                    Move(travel / float(frames * movesAFrame));
                Step();
            }
            Wait(0.5f);
            EXPECT_NEAR(DeltaAngle(from, ShownYaw()), DeltaAngle(0, wanted), 0.5f);
        }
}

// The keys that slow the view step it down a tenth at a time, but never to a standstill or past it into a view that
// turns against the mouse; the keys that quicken it step it back up from wherever it stopped.
TEST_F(LookByMouse, TheSensitivityKeysStepTheTurnButNeverStopOrReverseIt) {
    ASSERT_NO_FATAL_FAILURE(StandInTheOpen());
    const float base = DegreesAPixel() / 1.2f;
    const auto sensitivity = [&] { return DegreesAPixel() / base; };
    const auto turnOfAMove = [&] {
        const float before = ShownYaw();
        Move(10);
        Step();
        return DeltaAngle(before, ShownYaw());
    };
    const struct {
        const char *slower, *quicker;
    } keys[] = {{"minus", "equals"}, {"numpadMinus", "numpadPlus"}};
    for (const auto& [slower, quicker] : keys) {
        SCOPED_TRACE(slower);
        client->Key(slower);
        EXPECT_NEAR(sensitivity(), 1.1f, 0.001f) << "one press";
        for (int press = 0; press < 20; ++press)
            client->Key(slower);
        EXPECT_NEAR(sensitivity(), 0.1f, 0.001f) << "twenty more presses";
        EXPECT_NEAR(turnOfAMove(), 10 * DegreesAPixel(), 0.05f) << "the view still turns with the mouse";
        client->Key(quicker);
        EXPECT_NEAR(sensitivity(), 0.2f, 0.001f) << "one press back up";
        for (int press = 0; press < 10; ++press)
            client->Key(quicker);
        EXPECT_NEAR(sensitivity(), 1.2f, 0.001f);
    }
}

class LookByMouseAt : public LookByMouse, public testing::WithParamInterface<float> {};

// Shown the sword, Wren tells its story; the step that the story ends brings the lesson on fighting, which closes the
// talk by itself. The lesson is read with the cursor free; once its last page closes the cursor is held, though the
// tutorial's hand waits at the attack button, for a hand is no window: each move of the mouse turns the view as far as
// it would in play, and Alt frees the cursor to press the button that the hand shows.
TEST_P(LookByMouseAt, AfterALessonEndsATalkTheMouseTurnsTheViewBesideTheHand) {
    RunClientsAt(GetParam());
    ASSERT_NO_FATAL_FAILURE(TakeTheSwordFromTheChest());

    Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
    client->Tap("Talk");
    ASSERT_TRUE(WaitUntil([&] { return client->CanTap("Skip"); }, 5)) << "Wren's story";
    client->Tap("Skip");
    // The lesson on fighting that the next step brings ends the talk, and its last Next closes it, while the mouse
    // goes on moving.
    ASSERT_TRUE(WaitUntil([&] { return LessonShown(); }, 5)) << "the lesson";
    for (int page = 0; page < 10 && LessonShown(); ++page) {
        ASSERT_TRUE(CursorShown()) << "a lesson is read with the cursor free";
        PressOn("popupTutorialNextButton");
        Step();
    }
    ASSERT_FALSE(LessonShown());
    ASSERT_TRUE(WaitUntil([&] { return client->Run([] { return bool(QuestManager::Instance()->cursorPointGO); }); }, 5))
        << "the hand at the attack";
    EXPECT_FALSE(CursorShown()) << "in play the cursor is held while the hand shows";
    const float each = 10 * DegreesAPixel();
    EXPECT_THAT(TurnsOfSmallMoves(10), testing::Each(fmt::format("{:.1f}", each)))
        << "degrees that each frame's move turned beside the hand";
    client->Key("alt");
    ASSERT_TRUE(CursorShown()) << "Alt frees the cursor for the display";
    PressOn("AttackButton");
    ASSERT_TRUE(
        WaitUntil([&] { return !client->Run([] { return bool(QuestManager::Instance()->cursorPointGO); }); }, 1))
        << "the strike answers the lesson";
    client->Key("alt");
    EXPECT_FALSE(CursorShown()) << "Alt holds the cursor again";
    EXPECT_THAT(TurnsOfSmallMoves(10), testing::Each(fmt::format("{:.1f}", each)))
        << "degrees that each frame's move turned in the fight";
}

// Each window that the display opens, shut by the mouse on its close button (or by a finger, or by the button that
// opened it): from the frame after, the cursor is held and each move of the mouse turns the view as far as in play.
TEST_P(LookByMouseAt, AfterAWindowFromTheDisplayClosesTheMouseTurnsTheView) {
    ASSERT_NO_FATAL_FAILURE(StandInTheOpen());
    // The lesson on crafting, read before.
    client->Run([] { Service<Preferences>().SetInt("PTC", 1); });
    RunClientsAt(GetParam());
    const Vec3 merchant{632.6f, 29.6f, 747.5f}, blacksmith{649, 29.6f, 746.5f};
    const auto freeThenPress = [&](const std::string& button) {
        return [&, button] {
            client->Key("alt");
            PressOn(button);
        };
    };
    const auto throughTheMenu = [&](const std::string& entry) {
        return [&, entry] {
            client->Key("alt");
            PressOn("TRH_menuButton");
            Wait(0.35f);
            PressOn(entry);
        };
    };
    const auto pressX = [&](ButtonOf button) { return [&, button] { PressOn(button, "its close button"); }; };
    const auto byF = [&](Vec3 at) {
        return [&, at] {
            Place(*client, at);
            client->Key("f");
        };
    };
    const ButtonOf mapX = [](UI_Manager& ui) { return ui.Map_PopUp->Close_Map_BTN; };
    // A drag over the map, and then the mouse to its X.
    const auto dragThenX = [&] {
        const Vec2 middle = client->Run([] { return Service<Screen>().Size() / 2.0f; });
        client->Run([&] {
            Service<Input>().MoveMouse(middle, middle - Service<Input>().PointerPosition());
            Service<Input>().SetButton(Control::MouseLeft, true);
        });
        Step();
        for (int frame = 0; frame < 10; ++frame) {
            client->Run([&] { Service<Input>().MoveMouse(middle + Vec2(8.0f * float(frame + 1), 0), Vec2(8, 0)); });
            Step();
        }
        client->Run([] { Service<Input>().SetButton(Control::MouseLeft, false); });
        Step();
        PressOn(mapX, "its close button");
    };
    const struct {
        const char* what;
        std::function<void()> open, close;
    } ways[] = {
        {"the map from its button, shut by its X", freeThenPress("minimapButton"), pressX(mapX)},
        {"the map from the menu, shut by its X", throughTheMenu("HUD_Menu_Map"), pressX(mapX)},
        {"the map dragged, then shut by its X", freeThenPress("minimapButton"), dragThenX},
        {"the map shut by a quick click on its X", freeThenPress("minimapButton"),
         [&] { PressOn(mapX, "its close button", true); }},
        {"the map shut by a finger on its X", freeThenPress("minimapButton"), [&] { client->Tap("#Close_Map_BTN"); }},
        {"the bag, shut by its X", freeThenPress("TRH_inventoryButton"),
         pressX([](UI_Manager& ui) { return ui.Inventory_PopUp->inventoryCloseButton; })},
        {"the quests, shut by their X", freeThenPress("questOpenButton"),
         pressX([](UI_Manager& ui) { return ui.Quest_PopUp->questCloseButton; })},
        {"the settings, shut by their X", throughTheMenu("HUD_Menu_Setting"),
         pressX([](UI_Manager& ui) { return ui.Setting_PopUp->Close_BTN; })},
        {"the menu, shut by its button", freeThenPress("TRH_menuButton"), [&] { PressOn("TRH_menuButton"); }},
        {"the shop, shut by its X", byF(merchant),
         pressX([](UI_Manager& ui) { return ui.Shop_PopUp->shop_Close_BTN; })},
        {"the smithy, shut by its X", byF(blacksmith),
         pressX([](UI_Manager& ui) { return ui.BlackSmith_PopUp->CloseButton; })},
    };
    const float each = 10 * DegreesAPixel();
    for (const auto& [what, open, close] : ways) {
        SCOPED_TRACE(what);
        open();
        Wait(0.5f);
        ASSERT_TRUE(CursorShown()) << "open";
        close();
        Step();
        EXPECT_FALSE(CursorShown()) << "held from the frame after the close";
        EXPECT_THAT(TurnsOfSmallMoves(6), testing::Each(fmt::format("{:.1f}", each)))
            << "degrees that each frame's move turned";
        Place(*client, OpenGround, 0);
        Wait(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, LookByMouseAt, testing::Values(10.0f, 30.0f, 60.0f));

}  // namespace
