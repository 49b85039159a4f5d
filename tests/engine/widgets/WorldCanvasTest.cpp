#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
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

TEST_F(WorldCanvasTest, AGrowingCanvasKeepsItsSizeOnTheScreenBeyondItsDistance) {
    const struct {
        const char* growBeyond;
        float distance;
        float metres;
    } cases[] = {
        {"0", 5, 1},
        {"0", 20, 1},   // A fixed canvas shrinks on the screen with distance.
        {"10", 5, 1},   // Within its distance it keeps its own size,
        {"10", 20, 2},  // and beyond, it grows in step.
    };
    for (const auto& [growBeyond, distance, metres] : cases) {
        const Ref<Object> plate = Build(std::string("Canvas: {inWorld: true, unitsPerMetre: 100, growBeyond: ") +
                                        growBeyond + "}\nWidget: {size: 100}\nImage: {color: \"#FF0000\"}");
        EXPECT_NEAR(DrawnWidth(*plate, distance), metres, 0.01f)
            << "growing beyond " << growBeyond << " at " << distance;
        plate->Destroy();
    }
}

}  // namespace
