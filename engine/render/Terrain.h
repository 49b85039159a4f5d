#pragma once

#include <memory>
#include <optional>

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
    /// What the far shadows took, and from where. They look again every few seconds from the eye of the moment,
    /// which has often not moved since, and the ground and its props give the same eye through the same volume the
    /// same draws.
    struct FarLook {
        Vec3 eye;
        Frustum frustum;
        std::vector<RenderQueue::GroundDraw> grounds;
        std::vector<RenderQueue::InstancedDraw> instanced;
    };

    void SubmitFar(RenderQueue& queue);

    std::unique_ptr<Scenery> scenery;
    std::optional<FarLook> farLook;
};

}  // namespace engine
