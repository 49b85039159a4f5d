/*
 * Feeds raw button, axis, mouse and touch states into the engine's input service, runs a frame,
 * and compares what the actions report with an exact list of phases. Most tests share one small
 * JSON asset: an action is subscribed to and enabled first, then controls are changed and a frame
 * is run, which hands over the notes gathered so far and empties the list. Other tests read the
 * touch list directly, reach an action through the content system, or damage the JSON and expect
 * it to be refused.
 */
#include "engine/base/Enum.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionAsset.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Fire has two interactions on a single binding, so one click can report both Hold and Press.
// Sprint has one binding in each group, so that a mask can choose between them. The last test
// finds its passages here by exact text, so respelling this literal means changing that test too.
constexpr const char* Actions = R"json({"name": "Test", "controlSchemes": [], "maps": [{"name": "Player",
  "actions": [
    {"name": "Move", "type": "Value", "initialStateCheck": true},
    {"name": "Look", "type": "Value"},
    {"name": "Fire", "type": "Button"},
    {"name": "Sprint", "type": "Button"},
    {"name": "Guard", "type": "Value", "interactions": "Press(pressPoint=0.1)"},
    {"name": "Lift", "type": "PassThrough"}],
  "bindings": [
    {"action": "Move", "path": "2DVector", "isComposite": true},
    {"action": "Move", "name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true},
    {"action": "Move", "name": "right", "path": "<Keyboard>/d", "isPartOfComposite": true},
    {"action": "Look", "path": "<Pointer>/delta"},
    {"action": "Fire", "path": "<Mouse>/leftButton", "interactions": "Hold,Press"},
    {"action": "Sprint", "path": "<Keyboard>/shift", "groups": "Desk"},
    {"action": "Sprint", "path": "<Gamepad>/leftShoulder", "groups": "Pad"},
    {"action": "Guard", "path": "<Gamepad>/leftTrigger"},
    {"action": "Lift", "path": "<Keyboard>/l", "interactions": "Press(behavior=1)"}]}]})json";

class InputTest : public EngineTest {
protected:
    /// Enables an action and notes what it reports.
    InputAction& Watch(const char* name) {
        InputAction& action = *asset->FindAction(name);
        for (auto* event : {&action.Started, &action.Performed, &action.Cancelled})
            event->Add([this](const InputContext& context) {
                // Without an interaction the note is the bare phase, "Started"; otherwise the
                // interaction follows, as in "Started Hold".
                const bool plain = context.interaction == InputInteraction::None;
                heard.push_back(EnumName(context.phase) + (plain ? "" : " " + EnumName(context.interaction)));
                last = context;
            });
        action.Enable();
        return action;
    }

    std::vector<std::string> Set(Control control, bool down) {
        input.SetButton(control, down);
        return Frame();
    }

    std::vector<std::string> Frame() {
        RunFrames();
        // Leaves the list empty, so that each expectation sees only what came after the one
        // before. RunFor does not do this, and notes made during it appear in the next call's
        // result.
        return std::exchange(heard, {});
    }

    Input& input = Service<Input>();
    // Held by pointer so that a test can destroy the asset from inside a handler.
    std::unique_ptr<InputActionAsset> asset = std::make_unique<InputActionAsset>(Actions);
    std::vector<std::string> heard;
    InputContext last;
};

TEST_F(InputTest, AClickPerformsOnceEvenWithinOneFrameAndAHoldHasItsOwnPhases) {
    Watch("Fire");
    // Press and release both come before any frame runs, so the whole click must be recovered from
    // one frame: Hold starts and is given up as too short, and only then does Press run through
    // its phases.
    input.SetButton(Control::MouseLeft, true);
    EXPECT_THAT(Set(Control::MouseLeft, false),
                ElementsAre("Started Hold", "Cancelled Hold", "Started Press", "Performed Press", "Cancelled Press"));

    EXPECT_THAT(Set(Control::MouseLeft, true), ElementsAre("Started Hold"));
    RunFor(1);
    // The latest context is now that of the performed hold; after the release below it is that of
    // the cancel, which spans the whole second.
    EXPECT_GE(last.duration, 0.25f);
    EXPECT_THAT(Set(Control::MouseLeft, false), ElementsAre("Performed Hold", "Cancelled Hold"));
    EXPECT_NEAR(last.duration, 1, 0.05f);
}

TEST_F(InputTest, ACompositeIsCancelledByDisablingAndByTypingAndResumesAfterEnabling) {
    InputAction& move = Watch("Move");
    EXPECT_THAT(Set(Control::W, true), ElementsAre("Started", "Performed"));
    EXPECT_THAT(Set(Control::D, true), ElementsAre("Performed"));
    // W and D together make (1, 1), which is scaled to length 1: 1 / sqrt(2) is about 0.7071.
    EXPECT_NEAR(last.value.x, 0.7071f, 1e-3f);

    move.Disable();
    EXPECT_THAT(Frame(), ElementsAre("Cancelled"));
    move.Enable();
    // Both keys are still down, so the action starts again without a new press.
    EXPECT_THAT(Frame(), ElementsAre("Started", "Performed"));

    input.SetTyping(true);
    // W is still held when D is let go, so the cancel comes from typing and not from the keys.
    EXPECT_THAT(Set(Control::D, false), ElementsAre("Cancelled"));
    EXPECT_THAT(Set(Control::D, true), IsEmpty());
}

TEST_F(InputTest, ASubscriberMayDisableItsActionOrDestroyTheAsset) {
    InputAction& sprint = Watch("Sprint");
    // Disabled from inside its own Started event, the action reports Cancelled and never gets to
    // Performed.
    sprint.Started.Add([&](const InputContext&) { sprint.Disable(); });
    EXPECT_THAT(Set(Control::Shift, true), ElementsAre("Started", "Cancelled"));

    Watch("Move").Started.Add([&](const InputContext&) { asset.reset(); });
    EXPECT_THAT(Set(Control::W, true), ElementsAre("Started"));
    EXPECT_THAT(Set(Control::W, false), IsEmpty());
}

TEST_F(InputTest, PressPointsReleaseOnlyAndMasks) {
    Watch("Guard");
    input.SetValue(Control::LeftTrigger, {0.05f, 0});
    EXPECT_THAT(Frame(), ElementsAre("Started Press"));
    // The press point is 0.1: 0.05 above only started the press, and two values past the point
    // within one frame perform it once.
    input.SetValue(Control::LeftTrigger, {0.15f, 0});
    input.SetValue(Control::LeftTrigger, {0.9f, 0});
    EXPECT_THAT(Frame(), ElementsAre("Performed Press"));

    Watch("Lift");
    EXPECT_THAT(Set(Control::L, true), ElementsAre("Started Press"));
    EXPECT_THAT(Set(Control::L, false), ElementsAre("Performed Press", "Cancelled Press"));

    Watch("Sprint");
    // Leaves only the binding of the group "Pad", so Shift no longer counts.
    asset->SetBindingMask("Pad");
    EXPECT_THAT(Set(Control::Shift, true), IsEmpty());
    EXPECT_THAT(Set(Control::LeftShoulder, true), ElementsAre("Started", "Performed"));
}

TEST_F(InputTest, SteadyMovementIsReportedEveryFrameAndEndsAtRest) {
    Watch("Look");
    input.MoveMouse({5, 5}, {2, 0});
    // Movements within a frame add up: 2 + 1 gives (3, 0).
    input.MoveMouse({5, 5}, {1, 0});
    EXPECT_THAT(Frame(), ElementsAre("Started", "Performed"));
    EXPECT_EQ(last.value, Vec2(3, 0));
    // The same total as in the frame before, which must still be reported; only a frame without
    // movement ends the action.
    input.MoveMouse({5, 5}, {3, 0});
    EXPECT_THAT(Frame(), ElementsAre("Performed"));
    EXPECT_THAT(Frame(), ElementsAre("Cancelled"));
}

TEST_F(InputTest, FingersKeepTheirOrderAndTheMouseIsOneUnlessCaptured) {
    input.SetTouch(7, {10, 10}, true);
    Set(Control::MouseLeft, true);
    input.SetTouch(7, {14, 10}, true);
    Set(Control::MouseLeft, false);
    // Finger 7 came first and keeps index 0; the mouse button makes the second touch.
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.Touches()[0].delta, Vec2(4, 0));
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended);

    input.mouseCaptured = true;
    Set(Control::MouseLeft, true);
    EXPECT_EQ(input.Touches().size(), 1u);
}

TEST_F(InputTest, ContentNamesAnActionOfTheSharedCopy) {
    WriteContent("Keys.json", Actions);
    Resources& resources = Service<Resources>();
    resources.Require<InputAction>("Keys#Player/Look")->Enable();
    // The asset is fetched separately from the action, so seeing it enabled here shows that both
    // belong to one copy.
    EXPECT_TRUE(resources.Require<InputActionAsset>("Keys")->Map("Player").Action("Look").IsEnabled());
    EXPECT_FALSE(resources.Find<InputAction>("Keys#Camera/Look"));
}

TEST_F(InputTest, FaultyAssetsAreRefused) {
    // Each pair swaps one passage for a bad one: an unknown control, an unknown interaction, a
    // binding to an action that does not exist, and JSON without its closing brackets.
    for (const auto& [good, bad] : {std::pair("<Keyboard>/l", "<Keyboard>/nope"),
                                    {"Hold,Press", "Twirl"},
                                    {R"("action": "Fire")", R"("action": "Ice")"},
                                    {"]}]}", ""}}) {
        std::string text = Actions;
        text.replace(text.find(good), std::strlen(good), bad);
        EXPECT_THROW(InputActionAsset{text}, std::runtime_error) << bad;
    }
    EXPECT_THROW(asset->Map("Player").Action("Nothing"), std::out_of_range);
}

}  // namespace
