#include "engine/render/Renderer.h"

#include "engine/render/RenderQueue.h"
#include "engine/render/Roster.h"

namespace engine {

void Renderer::OnEnable() {
    Service<Roster<Renderer>>().Add(*this);
}

void Renderer::OnDisable() {
    Service<Roster<Renderer>>().Remove(*this);
}

void CollectRenderers(RenderQueue& queue, LayerMask layers, const Object* hidden) {
    for (const Ref<Renderer>& renderer : Service<Roster<Renderer>>().Members()) {
        const Object& object = renderer->GetObject();
        if (layers.Contains(object.Layer()) && !(hidden && object.IsWithin(*hidden)))
            renderer->Submit(queue);
    }

    std::ranges::sort(queue.meshes, {}, [&](const RenderQueue::MeshDraw& draw) {
        return std::pair(DistanceSquared(draw.world[3], queue.eye), reinterpret_cast<std::uintptr_t>(draw.figure));
    });
    queue.blended.sort([&](const RenderQueue::BlendedDraw& a, const RenderQueue::BlendedDraw& b) {
        return a.order != b.order ? a.order < b.order
                                  : glm::dot(a.position, queue.forward) > glm::dot(b.position, queue.forward);
    });
}

}  // namespace engine
