#include "engine/render/Renderer.h"

#include "engine/base/Roster.h"
#include "engine/render/RenderQueue.h"

namespace engine {

void Renderer::OnEnable() {
    Service<Roster<Renderer>>().Add(*this);
}

void Renderer::OnDisable() {
    Service<Roster<Renderer>>().Remove(*this);
}

namespace {

/// From near to far, the meshes of one figure together. Each draw's key is worked out once, and the keys are sorted
/// with their places rather than the draws themselves, which are large; the same comparisons on the same keys give
/// the same order.
void SortNearToFar(RenderQueue& queue) {
    struct Keyed {
        std::pair<float, std::uintptr_t> key;
        std::size_t place;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(queue.meshes.size());
    for (const RenderQueue::MeshDraw& draw : queue.meshes)
        keyed.push_back(
            {{DistanceSquared(draw.world[3], queue.eye), reinterpret_cast<std::uintptr_t>(draw.figure)}, keyed.size()});
    std::ranges::sort(keyed, {}, &Keyed::key);

    std::vector<RenderQueue::MeshDraw> sorted;
    sorted.reserve(queue.meshes.size());
    for (const Keyed& entry : keyed)
        sorted.push_back(std::move(queue.meshes[entry.place]));
    queue.meshes = std::move(sorted);
}

}  // namespace

void CollectRenderers(RenderQueue& queue, LayerMask layers, const Object* hidden, const Object* alsoHidden) {
    const Collection one{&queue, hidden, alsoHidden};
    CollectRenderers(std::span(&one, 1), layers);
}

void CollectRenderers(std::span<const Collection> collections, LayerMask layers) {
    const std::vector<Ref<Renderer>>& renderers = Service<Roster<Renderer>>().Members();
    // Most renderers add a mesh or none, so the queues are not moved as they grow.
    for (const Collection& collection : collections)
        collection.queue->meshes.reserve(renderers.size());
    std::vector<RenderQueue*> wanting;
    wanting.reserve(collections.size());
    for (const Ref<Renderer>& renderer : renderers) {
        const Object& object = renderer->GetObject();
        if (!layers.Contains(object.Layer()))
            continue;
        wanting.clear();
        for (const Collection& collection : collections)
            if (!(collection.hidden && object.IsWithin(*collection.hidden)) &&
                !(collection.alsoHidden && object.IsWithin(*collection.alsoHidden)))
                wanting.push_back(collection.queue);
        if (!wanting.empty())
            renderer->SubmitToEach(wanting);
    }

    for (const Collection& collection : collections) {
        RenderQueue& queue = *collection.queue;
        SortNearToFar(queue);
        queue.blended.sort([&](const RenderQueue::BlendedDraw& a, const RenderQueue::BlendedDraw& b) {
            return a.order != b.order ? a.order < b.order
                                      : glm::dot(a.position, queue.forward) > glm::dot(b.position, queue.forward);
        });
    }
}

}  // namespace engine
