#pragma once

#include <memory>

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

    std::unique_ptr<Scenery> scenery;
};

}  // namespace engine
