#pragma once

#include <memory>

#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

class TerrainData;

/// Shows the ground and the props of a terrain, where its data says they are, coarser with distance.
/// It prepares nothing until it is first drawn.
class Terrain : public Renderer {
public:
    Terrain();
    ~Terrain() override;

    /// Read when first drawn.
    std::shared_ptr<const TerrainData> terrain;
    FIELDS(terrain)

    void Submit(RenderQueue& queue) override;
    void SubmitToEach(std::span<RenderQueue* const> queues) override;

private:
    struct Scenery;
    /// What some views were given, and which views. The same eye through the same volumes is given the same ground
    /// and props: from one frame to the next while the eye stands still, and in the far shadows' look every few
    /// seconds.
    struct Look {
        struct View {
            RenderQueue::Pass pass;
            Vec3 eye;
            Frustum frustum;
            std::vector<Vec3> seenThroughTo;

            bool operator==(const View& other) const = default;
        };
        std::vector<View> views;
        /// For each view, what it was given.
        std::vector<std::vector<RenderQueue::GroundDraw>> grounds;
        std::vector<std::vector<RenderQueue::InstancedDraw>> instanced;
    };

    std::unique_ptr<Scenery> scenery;
    /// The latest first: the picture with its near shadows, the far shadows, and a few other cameras'.
    std::vector<Look> looks;
};

}  // namespace engine
