/*
 * Builds small interfaces from YAML, works them as a person would through a driver that taps,
 * drags and types, and checks what the controls report. Several tests gather events in one list or
 * string as they fire, so the expected value fixes their order as well as their number. Steps
 * within a test build on one another: focus, clipboard, scroll position and the chosen tab carry
 * over from one to the next.
 */
#include "tests/engine/widgets/WidgetTest.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using ControlsTest = WidgetTest;

TEST_F(ControlsTest, AButtonRunsConfiguredActionsFirstAndKeepsThem) {
    Show(R"(
  Note: {active: false}
  Go: {template: UI/Button, with: {text: Go}, Button: {actions: [Note.SetActive(true)]}, PointerEvents: {}}
)");
    const Ref<Button> go = Get<Button>("Go");
    std::vector<std::string> heard;
    // The handler looks at Note to prove the order: the configured action has to have shown it
    // before `Clicked` is raised, or "too early" is recorded.
    go->Clicked.Add([&] { heard.push_back(Get("Note")->IsActiveSelf() ? "click" : "too early"); });
    Get<PointerEvents>("Go")->Up.Add([&](const PointerEvent&) { heard.push_back("up"); });
    driver.Tap("Go");
    // The press is let go far from the button, which gives an "up" without a click. The tap on the
    // button once it is not interactable does the same, hence three "up" after one "click".
    driver.Drag({960, 540}, {960, 100}, 0.1f);
    go->interactable = false;
    driver.Tap("#Go");
    EXPECT_THAT(heard, ElementsAre("click", "up", "up", "up"));

    // Clearing the listeners leaves the configured action in place: `Invoke` shows Note again
    // while `heard` stays at four entries.
    go->Clicked.Clear();
    Get("Note")->SetActive(false);
    go->Invoke();
    EXPECT_TRUE(Get("Note")->IsActiveSelf());
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ControlsTest, TheDriverTapsAndReadsOnlyWhatAPersonCould) {
    Show(R"(
  Away: {template: UI/Button, with: {text: Away}, position: [3000, 0, 0]}
  Under: {template: UI/Button, with: {text: Under}}
  Cover: {Canvas: {}, children: {Dark: {template: UI/Backdrop}}}
  Loading: {active: false, Image: {color: "#000000"}, children: {Tip: {Label: {text: "Be\n<color=red>patient</color>"}}}}
)");
    // The click destroys the button, so the checks after the successful tap can tell that its text
    // is gone and that the pointer no longer rests on any widget.
    Get<Button>("Under")->Clicked.Add([&] { root->FindDescendant("Under")->Destroy(); });
    EXPECT_THAT(driver.Execute("tap Under"), HasSubstr("error: \"Under\" is covered by"));
    EXPECT_EQ(driver.Execute("tap Away"), "error: \"Away\" is not on the screen\n");
    // "Under" is still read through the backdrop although it cannot be tapped, while "Away", off
    // the screen, and the inactive Tip are left out.
    EXPECT_EQ(driver.Execute("texts"), "Under\nok\n");
    for (const char* line : {"type x", "key nope 1", "wait soon", "dance", "shot a.png", "expect Nothing"})
        EXPECT_TRUE(driver.Execute(line).starts_with("error: ")) << line;

    // Loading's black picture hides "Under" from the reader as well. Tip's text is read as it
    // looks, without its colour tags and with the line break as a space.
    Get("Loading")->SetActive(true);
    EXPECT_EQ(driver.Execute("texts"), "Be patient\nok\n");
    Get("Loading")->SetActive(false);

    Get<Canvas>("Cover")->SetEnabled(false);
    EXPECT_EQ(driver.Execute("tap Under"), "ok\n");
    EXPECT_FALSE(driver.Sees("Under"));
    EXPECT_FALSE(Service<Interface>().IsPointerOverInterface());
}

TEST_F(ControlsTest, TabsAndSlidersFireOnlyOnAChange) {
    Show(R"(
  Tabs:
    Widget: {anchor: Top}
    Row: {}
    children:
      A: {template: UI/Tab, with: {text: A, isOn: true}}
      B: {template: UI/Tab, with: {text: B}}
  Level: {template: UI/Slider, Widget: {size: [452, 72]}, Slider: {max: 10, wholeNumbers: true}}
)");
    std::vector<std::string> heard;
    for (const char* name : {"A", "B"})
        Get<Toggle>(name)->Changed.Add([&, name](bool on) { heard.push_back(fmt::format("{} {}", name, on)); });
    Get<Slider>("Level")->Changed.Add([&](float value) { heard.push_back(fmt::format("{:g}", value)); });

    driver.Tap("B");
    driver.Tap("B");
    Get<Toggle>("A")->SetOn(true);
    // Pressing at the middle of the slider already sets 5, and letting go beyond its right end
    // sets 10. `SetValue(99)` is then held to the maximum of 10 and reports nothing, as that is no
    // change, and 2.2 is rounded to 2.
    driver.Drag({960, 540}, {1900, 540}, 0);
    Get<Slider>("Level")->SetValue(99);
    Get<Slider>("Level")->SetValue(2.2f);
    EXPECT_THAT(heard, ElementsAre("A false", "B true", "B false", "A true", "5", "10", "2"));
}

// Reversed, the highest value lies at the left: a drag there takes it, and the bar fills from the left to the knob.
TEST_F(ControlsTest, AReversedSliderRunsDownFromItsLeftEnd) {
    Show(R"(
  Level: {template: UI/Slider, Widget: {size: [452, 72]}, Slider: {max: 10, wholeNumbers: true, reversed: true}}
)");
    const Ref<Slider> level = Get<Slider>("Level");
    const auto knob = [&] { return WidgetOf(*level->knob).anchorMin.x; };
    // At x = 20 the value is 10, with knob and fill at 0; at x = 1900 it is 0, with both at 1.
    // Both follow 1 - value / 10.
    for (const auto& [to, value] : {std::pair{20.0f, 10.0f}, {1900, 0}, {960, 5}}) {
        SCOPED_TRACE(to);
        driver.Drag({960, 540}, {to, 540}, 0);
        EXPECT_EQ(level->Value(), value);
        EXPECT_FLOAT_EQ(level->bar->fill, 1 - value / 10);
        EXPECT_FLOAT_EQ(knob(), 1 - value / 10);
    }
    level->SetValue(8);
    EXPECT_FLOAT_EQ(level->bar->fill, 0.2f);
}

TEST_F(ControlsTest, AListScrollsByDragInertiaAndWheelWithoutClickingItsRows) {
    Show(R"(
  List:
    template: UI/ScrollList
    Widget: {size: 400}
    children: {Row: {repeat: 40, template: UI/Button, with: {text: "Row ${n}"}}}
)");
    const Ref<ScrollView> list = Get<ScrollView>("List");
    for (const Ref<Button>& row : list->GetComponentsInChildren<Button>())
        row->Clicked.Add([] { ADD_FAILURE() << "a drag clicked"; });
    // A value of 1 is the start of the list and 0 its end, so scrolling towards later rows lowers
    // the value.
    EXPECT_EQ(list->Value(), 1);
    EXPECT_FALSE(driver.CanTap("Row 6"));

    driver.Drag({960, 680}, {960, 480}, 0.2f);
    const float released = list->Value();
    EXPECT_TRUE(driver.CanTap("Row 6"));
    // Without further input the list has to glide on by more than 0.03 after the release, which is
    // what tells inertia from the drag itself.
    RunFor(3);
    const float rested = list->Value();
    EXPECT_LT(rested, released - 0.03f);

    Service<Input>().Scroll(1);
    RunFrames();
    EXPECT_GT(list->Value(), rested);

    // No frame is run between adding the row, scrolling to the end and asking for it, so the new
    // row must count in the layout at once.
    Instantiate<Button>("UI/Button", {list->Content()})->SetCaption("Newest");
    list->SetValue(0);
    EXPECT_TRUE(driver.CanTap("Newest"));
}

TEST_F(ControlsTest, AFieldEditsByCharactersWithinItsLimit) {
    Show("  Field: {template: UI/Input, TextInput: {limit: 5}}");
    const Ref<TextInput> field = Get<TextInput>("Field");
    // This one tap gives the field its focus for all the cases below; setting the text between
    // them does not take it away.
    driver.Tap("#Field");

    // A step that starts with "!" is a key, any other is typed.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"abcdefg"}, "abcde"},
        {{"ae\u0301b", "!leftArrow", "!backspace"}, "ab"},
        {{"a<sprite name=\"beer\">bcde", "!home", "!rightArrow", "!delete"}, "abcd"},
        {{"abc", "!shift+leftArrow", "!ctrl+x", "!home", "!ctrl+v", "!ctrl+v"}, "ccab"},
        {{"abcde", "!ctrl+a", "x\n\xff"}, "x\uFFFD"},
    };
    // A character here is what the reader sees as one: backspace removes "e" and its combining
    // accent together, and the sprite tag counts as one of the five, so the "e" after "bcd" is
    // refused and delete takes the whole tag. In the last case the line break is dropped and the
    // invalid byte becomes U+FFFD.
    for (const auto& [steps, expected] : cases) {
        field->SetText("");
        for (const std::string& step : steps)
            step.starts_with('!') ? driver.Key(step.substr(1)) : driver.Type(step);
        EXPECT_EQ(field->GetText(), expected);
    }

    // As an integer field it refuses the "x" and a minus sign that is not in front, so "-1x-2"
    // becomes "-12". As a password it shows three dots, and copying leaves the clipboard with the
    // "c" cut in the fourth case.
    field->SetText("");
    field->integer = field->password = true;
    driver.Type("-1x-2");
    driver.Key("ctrl+a");
    driver.Key("ctrl+c");
    EXPECT_EQ(field->GetText(), "-12");
    EXPECT_THAT(driver.Texts(), ElementsAre("•••"));
    EXPECT_EQ(Service<Input>().Clipboard(), "c");
}

// The expected string reads in three rounds. Enter gives "[a!.]": focus, one change although "a"
// is set twice, submit, end of editing, loss of focus. A press elsewhere and hiding the field each
// give "[.]", ending the edit without submitting it.
TEST_F(ControlsTest, EditingEndsByEnterByATapElsewhereAndByHiding) {
    Show("  Field: {template: UI/Input}");
    const Ref<TextInput> field = Get<TextInput>("Field");
    std::string heard;
    field->FocusChanged.Add([&](bool focused) { heard += focused ? "[" : "]"; });
    field->Changed.Add([&](const std::string& text) { heard += text; });
    field->Submitted.Add([&](const std::string&) { heard += "!"; });
    field->EditEnded.Add([&](const std::string&) { heard += "."; });

    driver.Tap("#Field");
    field->SetText("a");
    field->SetText("a");
    driver.Key("enter");
    driver.Tap("#Field");
    driver.Drag({5, 5}, {5, 5}, 0);
    driver.Tap("#Field");
    field->SetActive(false);
    EXPECT_EQ(heard, "[a!.][.][.]");
}

TEST_F(ControlsTest, OnScreenControlsWorkTogetherAndLetGoWhenHidden) {
    Show(R"(
  Stick: {template: UI/Stick}
  Jump: {Widget: {anchor: BottomLeft, size: 100}, OnScreenButton: {control: <Gamepad>/buttonSouth}}
)");
    Input& input = Service<Input>();
    // Finger 0 takes the stick at the centre of the screen and finger 1 the button in the bottom
    // left corner. Finger 0 then moves 460 up, far beyond the stick's reach, so its value is held
    // to a length of 1.
    input.SetTouch(0, {960, 540}, true);
    input.SetTouch(1, {50, 50}, true);
    input.SetTouch(0, {960, 1000}, true);
    RunFrames(2);
    EXPECT_EQ(input.Value(Control::LeftStick), Vec2(0, 1));
    EXPECT_TRUE(input.IsHeld(Control::ButtonSouth));

    // Both fingers are still down when the controls are hidden. The stick and the button must let
    // go all the same, and moving finger 0 afterwards must not bring the stick back.
    root->SetActive(false);
    input.SetTouch(0, {0, 540}, true);
    RunFrames(2);
    EXPECT_EQ(input.Value(Control::LeftStick), Vec2(0));
    EXPECT_FALSE(input.IsHeld(Control::ButtonSouth));
}

}  // namespace
