/*
 * Times whole frames of the game's land, drawn offscreen from three fixed viewpoints, and prints
 * how many triangles each view holds. DrawTheLand sets the screen's quality from the options,
 * builds a world of terrain, water and a camera, then moves that camera from one viewpoint to the
 * next. TrianglesInView gathers the draws for the same camera separately, outside the timed work.
 */
#include "bench/Benchmark.h"
#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/render/Water.h"

using namespace engine;

namespace {

// Fills a queue of its own with what the camera's frustum and layers let through, so that counting
// needs no drawing.
std::size_t TrianglesInView(const Camera& camera) {
    RenderQueue queue{.frustum = Frustum(camera.ProjectionMatrix() * camera.ViewMatrix()), .eye = camera.Position()};
    CollectRenderers(queue, camera.layers);
    std::size_t count = 0;
    // Three indices make a triangle, and each instance repeats the mesh: 10 instances of 300
    // indices add 1000.
    for (const RenderQueue::InstancedDraw& draw : queue.instanced)
        count += draw.instances.size() * draw.mesh->indices.size() / 3;
    // A patch is a square of cells with two triangles in each.
    for (const RenderQueue::GroundDraw& draw : queue.grounds)
        count += draw.patches.size() * HeightField::patchCells * HeightField::patchCells * 2;
    return count;
}

void DrawTheLand(const bench::Arguments& arguments) {
    Application app({.devices = Devices::Offscreen});
    const Application::Scope scope(app);
    // The option is a percentage and the scale a factor: 60 becomes 0.6.
    Service<Screen>().renderScale = static_cast<float>(bench::Option(arguments, "--scale", 60)) / 100;
    Service<Screen>().multisampling = bench::Option(arguments, "--samples", 4);

    const auto terrain = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
    const Ref<Object> land = Object::Create("Land");
    // Without a water level in the terrain's data the object stays at height 0.
    land->SetPosition(Axis::Up * terrain->waterLevel.value_or(0));
    land->AddComponent<Terrain>()->terrain = terrain;
    land->AddComponent<Water>();
    const Ref<Camera> camera = Object::Create("Camera")->AddComponent<Camera>();

    const auto draw = [] { Service<Graphics>().Screenshot(); };
    for (const auto& [name, eye, at] : {std::tuple{"town", Vec3(645, 32, 740), Vec3(634, 32, 770)},
                                        {"forest", {669, 34, 498}, {690, 33, 440}},
                                        {"lake", {545, 25.6f, 745}, {470, 24, 782}}}) {
        // The second point is only looked at; the direction from the eye to it gives the rotation.
        camera->GetObject().SetPose(eye, LookRotation(at - eye));
        // Kept out of the samples, so that one-time work at a new viewpoint shows in a figure of
        // its own and not in the median.
        const double first = bench::Milliseconds(draw);
        std::vector<double> samples(bench::Option(arguments, "--frames", 10));
        for (double& sample : samples)
            sample = bench::Milliseconds(draw);
        fmt::print("{}: {} triangles in view, first frame {:.0f} ms, then {:.0f} ms\n", name, TrianglesInView(*camera),
                   first, bench::Percentile(samples, 0.5));
    }
}

REGISTER_BENCHMARK("draw", "frames of the land at 1280 x 720 [--scale PERCENT] [--samples N] [--frames N]",
                   DrawTheLand);

}  // namespace
