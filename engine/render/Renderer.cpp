#include "engine/render/Renderer.h"

#include "engine/render/RenderQueue.h"
#include "engine/render/Roster.h"

namespace engine {

void Renderer::OnEnable() { Service<Roster<Renderer>>().Add(*this); }

void Renderer::OnDisable() { Service<Roster<Renderer>>().Remove(*this); }

void CollectRenderers(RenderQueue& queue, LayerMask layers) {
    for (const Ref<Renderer>& renderer : Service<Roster<Renderer>>().Members())
        if (layers.Contains(renderer->GetObject().Layer()))
            renderer->Submit(queue);

    std::ranges::stable_sort(queue.meshes, {}, [&](const RenderQueue::MeshDraw& draw) {
        return DistanceSquared(draw.world[3], queue.eye);
    });
    std::ranges::stable_sort(queue.blended, {}, [&](const RenderQueue::BlendedDraw& draw) {
        return std::pair(draw.order, -glm::dot(draw.position, queue.forward));
    });
}

}  // namespace engine
