/*
 * Checks where widgets are placed, how little work an unchanged screen costs, and what ends up in
 * the picture. The layout tests read sizes and positions directly, often without running a frame,
 * since the layout is brought up to date when it is asked for. The paint tests need offscreen
 * devices and compare pixels of screenshots. The interface's work counters run on from frame to
 * frame, so tests compare them before and after a step.
 */
#include "engine/content/Picture.h"
#include "engine/content/SceneLoader.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/core/WidgetTree.h"
#include "tests/engine/widgets/WidgetTest.h"

using namespace engine;

namespace {

class LayoutTest : public WidgetTest {
protected:
    /// Left, top, width and height.
    std::vector<int> Box(const char* name) const {
        // `ScreenPosition` gives the widget's centre, whatever its pivot, with y running upwards
        // from the bottom. Pinned has its centre at (1010, 590), so its left is 960 and its top
        // 1080 - 590 - 50 = 440. The 1080 holds as long as the test has not resized the screen.
        const Vec2 size = Get(name)->Size();
        const Vec2 center = Get(name)->ScreenPosition();
        return {RoundToInt(center.x - size.x / 2), RoundToInt(1080 - center.y - size.y / 2), RoundToInt(size.x),
                RoundToInt(size.y)};
    }
};

TEST_F(LayoutTest, AnchorsRowsColumnsAndGridsPlaceTheirWidgets) {
    Show(R"(
  Corner: {Widget: {anchor: BottomRight, size: [100, 50], margin: 10}, position: [-5, 0, 0]}
  Pinned: {Widget: {anchor: Center, size: 100, pivot: [0, 0]}}
  Bar:
    Widget: {anchor: TopEdge}
    Row: {gap: 10, padding: [20, 5]}
    children:
      Fixed: {Widget: {size: [100, 40]}}
      Hidden: {active: false, Widget: {size: 500}}
      One: {Widget: {grow: 1}}
      Three: {Widget: {grow: 3, minSize: [0, 60]}}
      Badge: {Widget: {anchor: TopLeft, size: 8}}
  Tiles:
    Widget: {anchor: Left, size: [250, 0]}
    Grid: {cell: 100, gap: 10, justify: Start}
    children: {Tile: {repeat: 3}}
)");
    // In Bar, 1920 less 40 of padding, 20 of gaps and 100 for Fixed leaves 1760, shared 1 to 3 as
    // 440 and 1320. Hidden takes no room, and Badge, having an anchor of its own, stays out of the
    // row. Tiles fits two cells of 100 with a gap into its 250, so Tile3 starts a second row at
    // 435 + 110 = 545.
    const std::pair<const char*, std::vector<int>> boxes[] = {
        {"Corner", {1805, 1020, 100, 50}}, {"Pinned", {960, 440, 100, 100}}, {"Bar", {0, 0, 1920, 70}},
        {"Fixed", {20, 15, 100, 40}},      {"One", {130, 5, 440, 60}},       {"Three", {580, 5, 1320, 60}},
        {"Badge", {0, 0, 8, 8}},           {"Tiles", {0, 435, 250, 210}},    {"Tile3", {0, 545, 100, 100}},
    };
    for (const auto& [name, box] : boxes)
        EXPECT_EQ(Box(name), box) << name;

    // Half the height halves the scale, so 1200 pixels across are 2400 units. No frame is run
    // before the new width is read.
    Service<Screen>().SetSize(1200, 540);
    EXPECT_EQ(Get("Bar")->Size().x, 2400);
}

TEST_F(LayoutTest, ChangesCountAtOnceEvenInAHiddenOrMovedPanel) {
    Show(R"(
  Other: {Widget: {size: [900, 500]}}
  Bubble:
    active: false
    Widget: {anchor: Center, maxSize: [300, 0]}
    Column: {padding: 10}
    children: {Words: {Label: {text: Hi}}, Panel: {}}
)");
    // Bubble is inactive throughout, and no frame runs between a change and the reading of the
    // size.
    const Vec2 small = Get("Bubble")->Size();
    EXPECT_LT(small.x, 100);
    Get<Label>("Words")->text = "A good many words, which have to be wrapped";
    // The longer text would be wider than `maxSize` allows, so the width stops at 300 and the
    // wrapped lines make the bubble higher.
    EXPECT_EQ(Get("Bubble")->Size().x, 300);
    EXPECT_GT(Get("Bubble")->Size().y, small.y * 1.5f);

    // Outside the column Panel has no size of its own to keep, so it fills its new parent.
    Get("Panel")->GetObject().SetParent(Get("Other")->GetObject(), KeepPose::Local);
    EXPECT_EQ(Get("Panel")->Size(), Vec2(900, 500));
}

TEST_F(LayoutTest, LooksTakenTogetherAreThoseTakenOneByOne) {
    Show(R"(
  Bar:
    Widget: {anchor: TopEdge}
    Row: {gap: 10}
    children:
      Fixed: {Widget: {size: [100, 40]}}
      Hidden: {active: false, Widget: {size: [300, 40]}}
      Last: {Widget: {size: [50, 40]}}
)");
    // Looked at, the hidden one counts as shown and pushes the last along; for the others it does not.
    WidgetLooks looks;
    // One `looks` answers all five questions, with Hidden between two looks at Last. If the row as
    // laid out for Hidden were kept and used for the others, their frames would differ from those
    // taken alone.
    for (const char* name : {"Last", "Hidden", "Fixed", "Bar", "Last"}) {
        Object& object = Get(name)->GetObject();
        const Appearance alone = WidgetTree::AppearanceOf(object), together = looks.Of(object);
        EXPECT_EQ(together.frame, alone.frame) << name;
        EXPECT_EQ(together.size, alone.size) << name;
    }
    // Makes sure the loop did not pass merely because all frames are the same.
    EXPECT_NE(WidgetTree::AppearanceOf(Get("Hidden")->GetObject()).frame, looks.Of(Get("Last")->GetObject()).frame);
}

TEST_F(LayoutTest, AStillScreenLaysOutAndShapesNothing) {
    LoadSceneNow("Gallery");
    Interface& interface = Service<Interface>();
    // The counters are returned as a copy, so `first` keeps its numbers while the interface goes
    // on counting.
    const auto frame = [&] {
        DrawList list;
        RunFrames();
        interface.PaintScreen(list);
        return interface.work;
    };
    // Running frames alone lays out nothing; the work begins when the screen is painted.
    RunFrames();
    EXPECT_EQ(interface.work, Interface::Work()) << "nothing has looked at the screen yet";

    const Interface::Work first = frame();
    EXPECT_GT(first.textsShaped, 20);
    // Equal totals mean the second painting added no work at all. After that, one changed label
    // may add one shaped text and no more.
    EXPECT_EQ(frame(), first);

    Service<World>().FindObject("Amount")->GetComponent<Label>()->text = "1 / 1000";
    EXPECT_EQ(frame().textsShaped, first.textsShaped + 1);
}

class PaintTest : public WidgetTest {
protected:
    // These tests read pixels back from screenshots, which takes devices that really draw.
    PaintTest() : WidgetTest([](ApplicationOptions& options) { options.devices = Devices::Offscreen; }) {}
};

TEST_F(PaintTest, AWorldCanvasBelowNoughtLiesOverTheGroundsPictureAndUnderTheMarksUponIt) {
    Service<Screen>().SetSize(64, 64);
    WriteContent("Marked.yaml", R"(children:
  Eye: {Camera: {orthographic: true, orthographicSize: 1, background: Color}}
  Mark: {position: [0, 0, 5], SpriteRenderer: {size: [1, 2], color: "#00FF00"}}
  Ground: {position: [0, 0, 7], SpriteRenderer: {size: [4, 4], color: "#0000FF", sortingOrder: -10}}
  Name:
    position: [0, 0, 6]
    Canvas: {inWorld: true, faceCamera: false, unitsPerMetre: 10}
    Widget: {size: 40}
    Image: {color: "#FF0000"}
)");
    const Ref<Object> scene = Instantiate("Marked");
    // A single white pixel stretched over the sprite's size shows the renderer's own colour
    // unchanged.
    const TexturePtr white = Texture::Create(1, 1);
    white->SetPixel(0, 0, Color::White);
    scene->Find("Mark")->GetComponent<SpriteRenderer>()->sprite = white;
    // Under both, a picture of the ground, as a map has.
    scene->Find("Ground")->GetComponent<SpriteRenderer>()->sprite = white;
    // The view is 2 units high on 64 pixels, so Mark, 1 unit wide, covers x from 16 to 48, while
    // the canvas, 40 / 10 = 4 units wide, and Ground cover it all. At x = 32 order -1 puts the
    // canvas under Mark, and order 0 puts it on top although it lies farther from the camera. At x
    // = 4 it is red both times, as Ground's -10 is lower still.
    for (const auto& [order, seen] : {std::pair{-1, Color::Green}, {0, Color::Red}}) {
        scene->Find("Name")->GetComponent<Canvas>()->order = order;
        const Texture shot(Service<Graphics>().Screenshot());
        for (const auto& [x, expected] : {std::pair{32, seen}, {4, Color::Red}}) {
            const Color off = shot.GetPixel(x, 32) - expected;
            EXPECT_LT(std::max({std::abs(off.r), std::abs(off.g), std::abs(off.b)}), 0.03f)
                << "at " << x << " with the canvas's order " << order;
        }
    }
}

TEST_F(PaintTest, FillsMasksGroupsAndOrderShowInThePicture) {
    Show(R"(
  Front: {Canvas: {order: 1}, Widget: {anchor: TopLeft, size: 100}, Image: {color: "#0000FF"}}
  Bar: {Widget: {anchor: TopEdge, size: [0, 200]}, Image: {color: "#FF0000", fill: 0.5}}
  Dial: {Widget: {size: 400}, Image: {color: "#00FF00", fillMode: Clockwise, fill: 0.25}}
  Faded: {Widget: {anchor: BottomRight, size: 200}, CanvasGroup: {alpha: 0}, Image: {color: "#FF0000"}}
  Hole:
    Widget: {anchor: BottomLeft, size: 200}
    Mask: {}
    children: {Large: {Widget: {size: 600}, Image: {color: "#FF0000"}}}
)");
    // The screen is a tenth of 1920 by 1080, so sizes in the layout are ten times those in pixels:
    // Bar is 20 pixels high and its half fill ends at x = 96, between the samples at 90 and 100.
    Service<Screen>().SetSize(192, 108);
    const Texture shot(Service<Graphics>().Screenshot());
    const std::tuple<int, int, Color> pixels[] = {
        {5, 5, Color::Blue},      {90, 5, Color::Red},    {100, 5, Color::Black},
        {105, 45, Color::Green},  {85, 45, Color::Black}, {105, 65, Color::Black},
        {185, 100, Color::Black}, {10, 100, Color::Red},  {25, 100, Color::Black},
    };
    // Dial's centre is at (96, 54), and a quarter clockwise from the top fills just its upper
    // right part, so (105, 45) is green and the samples to the left and below are black. Hole is
    // 20 pixels wide, so Large shows at x = 10 and is cut off at 25. Front wins over Bar at (5, 5)
    // by its canvas's order, though it is listed first.
    for (const auto& [x, y, color] : pixels)
        EXPECT_EQ(shot.GetPixel(x, y).ToHex(), color.ToHex()) << x << ", " << y;
}

TEST_F(PaintTest, TheDisplayKeptFromFrameToFrameShowsWhatOneLaidOutAndPaintedAnewShows) {
    Show(R"(
  Name: {Widget: {anchor: Top, size: [900, 120]}, Label: {text: "Wren", style: Title, size: 90}}
  Health: {template: UI/Bar, Widget: {anchor: BottomLeft, size: [800, 60]}}
  Badge: {Widget: {anchor: TopRight, size: 160}, Image: {color: "#3060C0"}}
  Marker: {Widget: {anchor: Center, size: 80}, Image: {color: "#FFD000"}}
  Bag:
    template: UI/Window
    active: false
    with: {title: "Bag"}
    children:
      List:
        template: UI/ScrollList
        Widget: {size: [700, 500]}
        children: {Row: {repeat: 12, template: UI/Button, with: {text: "Row ${n}"}}}
)");
    Service<Screen>().SetSize(480, 270);
    Interface& interface = Service<Interface>();
    // Where the marker goes as the frame places what points into the world, after the layout: as the waypoint does.
    Vec2 markerAt{240, 135};
    App().AddSystem(Phase::Overlay, [&] { Get("Marker")->SetScreenPosition(markerAt); }, "marker");
    // Each frame's picture, from the display as kept and then, unless `anew` is off, as laid out and painted anew.
    const auto pixels = [](const Picture& picture) {
        // The bytes are copied into a vector of their own, so a shot does not depend on how long
        // its picture lives.
        return std::vector(picture.Pixels().begin(), picture.Pixels().end());
    };
    bool anew = true;
    std::vector<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> shots;
    App().AddSystem(
        Phase::Present,
        [&] {
            // The kept display has to be captured first: `DisplayChanged` makes the next
            // screenshot lay out and paint everything again, and nothing of the kept one would be
            // left to compare.
            std::vector<std::uint8_t> kept = pixels(Service<Graphics>().Screenshot());
            if (anew)
                interface.DisplayChanged();
            // With `anew` off the conditional makes its copy of `kept` before `emplace_back` runs
            // and moves from it, so both halves of the pair hold the same picture.
            shots.emplace_back(std::move(kept), anew ? pixels(Service<Graphics>().Screenshot()) : kept);
        },
        "shots");
    RunFrames(2);

    // The changes build on one another and must stay in this order: Badge is hidden before it is
    // shown, and the window is opened before its list is scrolled, loses a row and is widened.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a text set", [&] { Get<Label>("Name")->text = "Maud"; }},
        {"a widget hidden", [&] { Get("Badge")->GetObject().SetActive(false); }},
        {"a widget shown", [&] { Get("Badge")->GetObject().SetActive(true); }},
        {"a colour changed", [&] { Get<Image>("Badge")->color = Color::Red; }},
        {"a window opened", [&] { Get("Bag")->GetObject().SetActive(true); }},
        {"a bar's fill moved", [&] { Get<Image>("Health")->fill = 0.35f; }},
        {"a scroll", [&] { Get<ScrollView>("List")->SetValue(0.5f); }},
        {"a row taken away", [&] { Get<ScrollView>("List")->Content()->Child(3)->Destroy(); }},
        {"a widget resized", [&] { Get("Bag")->minSize = Vec2(1400, 0); }},
        {"a widget moved after the layout", [&] { markerAt = {30, 150}; }},
        {"a widget moved before it", [&] { Get("Badge")->GetObject().SetLocalPosition(Vec3(-300, 0, 0)); }},
        {"the screen resized", [&] { Service<Screen>().SetSize(400, 300); }},
    };
    std::vector<std::uint8_t> before = shots.back().second;
    for (const auto& [change, make] : changes) {
        shots.clear();
        make();
        // A row is taken away at the end of the frame.
        RunFrames(2);
        // Each frame since the change is compared, not just the last, so a kept display that
        // catches up one frame late fails too.
        for (const auto& [kept, fresh] : shots)
            EXPECT_TRUE(kept == fresh) << "after " << change;
        // A change that cannot be seen would pass the comparison above without testing anything,
        // so each one has to alter the picture left by the one before.
        EXPECT_FALSE(shots.back().second == before) << change << " shows";
        before = shots.back().second;
    }

    // With nothing changed the display is neither listed nor painted again, and shows the same.
    anew = false;
    shots.clear();
    // One frame is run without forcing a repaint before the counters are noted, so that work left
    // from the loop is not charged to the three frames that follow.
    RunFrames();
    const Interface::Work done = interface.work;
    RunFrames(3);
    EXPECT_EQ(interface.work.displaysListed, done.displaysListed);
    EXPECT_EQ(interface.work.displaysPainted, done.displaysPainted);
    // Both halves of a pair are the same here, so `kept` is held against the last picture of the
    // loop instead.
    for (const auto& [kept, fresh] : shots)
        EXPECT_TRUE(kept == before);
}

}  // namespace
