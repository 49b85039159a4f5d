#include <array>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/core/WidgetTree.h"
#include "tests/engine/render/RenderTest.h"

using namespace engine;

namespace {

using WorldCanvasTest = EngineTest;

/// The width in metres of what a world canvas draws, as seen by a camera on the Z axis.
float DrawnWidth(Object& canvas, float cameraDistance) {
    const Ref<Object> eye = Build("Camera: {}");
    eye->SetPosition({0, 0, -cameraDistance});
    WidgetTree tree;
    tree.Add(canvas, nullptr, &*eye->GetComponent<Camera>());
    DrawList list;
    tree.Paint(list);
    eye->Destroy();
    if (list.Vertices().empty())
        return 0;
    float least = 1e9f, most = -1e9f;
    for (const DrawVertex& vertex : list.Vertices()) {
        least = std::min(least, vertex.position.x);
        most = std::max(most, vertex.position.x);
    }
    return most - least;
}

TEST_F(WorldCanvasTest, ACanvasKeepsItsSizeOnTheScreenBeyondItsDistances) {
    const struct {
        const char* distances;
        float distance;
        float metres;
    } cases[] = {
        {"", 5, 1},
        {"", 20, 1},                       // A fixed canvas shrinks on the screen with distance,
        {"", 0.5f, 1},                     // and covers it close up.
        {"growBeyond: 10", 5, 1},          // Within its distance it keeps its own size,
        {"growBeyond: 10", 20, 2},         // and beyond, it grows in step.
        {"shrinkWithin: 2", 5, 1},         // Beyond its near distance it keeps its own size,
        {"shrinkWithin: 2", 0.5f, 0.25f},  // and within, it shrinks in step.
        {"growBeyond: 10, shrinkWithin: 2", 20, 2},
        {"growBeyond: 10, shrinkWithin: 2", 1, 0.5f},
    };
    for (const auto& [distances, distance, metres] : cases) {
        const Ref<Object> plate =
            Build(std::string("Canvas: {inWorld: true, unitsPerMetre: 100") + (*distances ? ", " : "") + distances +
                  "}\nWidget: {size: 100}\nImage: {color: \"#FF0000\"}");
        EXPECT_NEAR(DrawnWidth(*plate, distance), metres, 0.01f) << distances << " at " << distance;
        plate->Destroy();
    }
}

/// Whether a world canvas, seen from in front, lists a text's picture.
bool ShowsText(Object& canvas) {
    const Ref<Object> eye = Build("Camera: {}");
    eye->SetPosition({0, 0, -3});
    WidgetTree tree;
    tree.Add(canvas, nullptr, &*eye->GetComponent<Camera>());
    DrawList list;
    tree.Paint(list);
    eye->Destroy();
    return std::ranges::any_of(list.Batches(), [](const DrawList::Batch& batch) { return bool(batch.texture); });
}

TEST_F(WorldCanvasTest, ANewTextInTheWorldShowsAFrameAfterItsPaintingOnlyWhereEveryFrameIsDrawn) {
    const Ref<Object> plate = Build("Canvas: {inWorld: true}\nWidget: {size: [300, 80]}\nLabel: {text: Hello}");
    Label& label = *plate->GetComponent<Label>();
    // Drawn now and then, as for a picture asked for, it shows at once.
    RunFrames(3);
    EXPECT_TRUE(ShowsText(*plate));

    const auto nextFrame = [&](const char* words) {
        RunFrames();
        if (words)
            label.text = words;
        return ShowsText(*plate);
    };
    // Drawn in every frame, new words on a text that was shown in the frame before show at once, and in each view
    // that the frame draws, as they may change in every frame.
    for (const char* words : {"3", "2", "1"}) {
        EXPECT_TRUE(nextFrame(words)) << words;
        EXPECT_TRUE(ShowsText(*plate)) << words << " in a second view";
    }

    // A new canvas was not shown in the frame before, though others were: painted in this frame, it is left out of
    // the frame's drawing and shown in the next; a picture asked for in the same frame, drawn again, shows it.
    const Ref<Object> bubble = Build("Canvas: {inWorld: true}\nWidget: {size: [300, 80]}\nLabel: {text: Hi}");
    RunFrames();
    EXPECT_TRUE(ShowsText(*plate));
    EXPECT_FALSE(ShowsText(*bubble));
    EXPECT_TRUE(ShowsText(*bubble));
    RunFrames();
    EXPECT_TRUE(ShowsText(*plate));
    EXPECT_TRUE(ShowsText(*bubble));
}

/// The colours that a view paints among the world's canvases, under its sprites or over them, as the device asks
/// for them.
std::set<std::string> PaintedColours(const Camera& camera, bool underSprites) {
    DrawList list;
    (underSprites ? Service<Graphics>().drawWorldUnder : Service<Graphics>().drawWorld).Raise(camera, list);
    std::set<std::string> colours;
    for (const DrawVertex& vertex : list.Vertices())
        colours.insert(vertex.color.ToHex());
    return colours;
}

TEST_F(WorldCanvasTest, EachViewPaintsTheCanvasesThatItSeesNowUnderAndOverItsSprites) {
    Service<Interface>();
    const auto canvas = [](int order, float z, const char* colour) {
        const Ref<Object> made =
            Build(fmt::format("Canvas: {{inWorld: true, order: {}}}\nWidget: {{size: 100}}\n"
                              "Image: {{color: \"{}\"}}",
                              order, colour));
        made->SetPosition({0, 0, z});
        return made;
    };
    // Seen by the view ahead, under its sprites and over them, and by the view behind, over them.
    const std::array shown{canvas(-1, 3, "#FF0000"), canvas(1, 3, "#0000FF"), canvas(1, -3, "#00FF00")};
    Object& over = *shown[1];
    const Ref<Object> ahead = Build("Camera: {}"), back = Build("Camera: {}");
    back->SetRotation(glm::angleAxis(glm::pi<float>(), Axis::Up));
    const Camera &front = *ahead->GetComponent<Camera>(), &rear = *back->GetComponent<Camera>();
    using Colours = std::set<std::string>;
    for (int frame = 0; frame < 2; ++frame) {
        RunFrames();
        // The second frame draws the rear view first; either way each paints only its own.
        for (const bool frontFirst : {frame == 0, frame != 0})
            if (frontFirst) {
                EXPECT_EQ(PaintedColours(front, true), Colours{Color::Red.ToHex()});
                EXPECT_EQ(PaintedColours(front, false), Colours{Color::Blue.ToHex()});
            } else {
                EXPECT_EQ(PaintedColours(rear, true), Colours{});
                EXPECT_EQ(PaintedColours(rear, false), Colours{Color::Green.ToHex()});
            }
    }
    // What one view found under its sprites serves no other view, nor a later frame.
    EXPECT_EQ(PaintedColours(front, true), Colours{Color::Red.ToHex()});
    EXPECT_EQ(PaintedColours(rear, false), Colours{Color::Green.ToHex()});
    EXPECT_EQ(PaintedColours(front, true), Colours{Color::Red.ToHex()});
    over.SetActive(false);
    RunFrames();
    EXPECT_EQ(PaintedColours(front, false), Colours{});
}

}  // namespace
