#pragma once

#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

namespace engine {

struct RenderQueue;

/// A component that cameras see while it is enabled, if they see its object's layer.
class Renderer : public Component {
public:
    /// Adds what it has in view to the queue.
    virtual void Submit(RenderQueue& queue) = 0;
    /// Adds to each queue what `Submit` would. Views drawn from nearly the same place in one frame, such as the
    /// picture and its near shadows, then share what does not depend on the view, worked out once.
    virtual void SubmitToEach(std::span<RenderQueue* const> queues) {
        for (RenderQueue* queue : queues)
            Submit(*queue);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// One queue to fill, and what is left out of it.
struct Collection {
    RenderQueue* queue;
    const Object* hidden = nullptr;
    const Object* alsoHidden = nullptr;
    /// And those within any of these.
    std::span<const Ref<Object>> hiddenToo;
    /// The layers that this queue takes, of those that the whole pass looks at.
    LayerMask layers = LayerMask::All();
};

/// Fills a queue from every enabled renderer on those layers, except those within `hidden` or `alsoHidden`, meshes
/// of a picture from near to far (those of a shadow in the order met), and those of a figure together.
void CollectRenderers(RenderQueue& queue, LayerMask layers, const Object* hidden = nullptr,
                      const Object* alsoHidden = nullptr);
/// Fills each queue as the call above would, in one pass over the renderers; nothing if no layer is looked at.
void CollectRenderers(std::span<const Collection> collections, LayerMask layers);

}  // namespace engine
