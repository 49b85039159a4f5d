#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

namespace engine {

struct RenderQueue;

/// A component that cameras see while it is enabled, if they see its object's layer.
class Renderer : public Component {
public:
    /// Adds what it has in view to the queue.
    virtual void Submit(RenderQueue& queue) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Fills a queue from every enabled renderer on those layers, except those within `hidden` or `alsoHidden`, meshes
/// from near to far and those of a figure together.
void CollectRenderers(RenderQueue& queue, LayerMask layers, const Object* hidden = nullptr,
                      const Object* alsoHidden = nullptr);

}  // namespace engine
