#include "engine/render/Renderer.h"

#include <algorithm>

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

/// From near to far, the meshes of one figure together. Where draws tie on distance, the one met first comes first, a
/// figure where its first mesh was met, so that their order, which decides which of two surfaces at one depth shows,
/// never follows where anything lies in memory. Each draw's key is worked out once, and the keys are sorted with their
/// places rather than the draws themselves, which are large.
void SortNearToFar(RenderQueue& queue) {
    struct Keyed {
        std::pair<float, std::size_t> key;
        std::size_t place;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(queue.meshes.size());
    // Where each figure was first met. Its meshes nearly always come one after another, so the last answers most.
    std::vector<std::pair<const void*, std::size_t>> figures;
    for (std::size_t place = 0; place < queue.meshes.size(); ++place) {
        const RenderQueue::MeshDraw& draw = queue.meshes[place];
        std::size_t first = place;
        if (draw.figure && !figures.empty() && figures.back().first == draw.figure) {
            first = figures.back().second;
        } else if (draw.figure) {
            const auto met = std::ranges::find(figures, draw.figure, &std::pair<const void*, std::size_t>::first);
            first = met == figures.end() ? place : met->second;
            figures.emplace_back(draw.figure, first);
        }
        // A figure's meshes keep among themselves the order they came in, so that every view has them alike.
        keyed.push_back(
            {{DistanceSquared(draw.world[3], queue.eye), first * queue.meshes.size() + (place - first)}, place});
    }
    std::ranges::sort(keyed, {}, &Keyed::key);

    std::vector<RenderQueue::MeshDraw> sorted;
    sorted.reserve(queue.meshes.size());
    for (const Keyed& entry : keyed)
        sorted.push_back(std::move(queue.meshes[entry.place]));
    queue.meshes = std::move(sorted);
}

/// The meshes of each figure together, where the figure was first met, and the rest in the order met. A pass that
/// only writes depth keeps the nearest depth at each texel whatever comes first, so it needs no other order, and most
/// figures' meshes arrive together already.
void GatherFigures(RenderQueue& queue) {
    std::vector<const void*> met;
    bool together = true;
    for (std::size_t draw = 0; draw < queue.meshes.size() && together; ++draw) {
        const void* figure = queue.meshes[draw].figure;
        if (!figure || (draw > 0 && queue.meshes[draw - 1].figure == figure))
            continue;
        together = std::ranges::find(met, figure) == met.end();
        met.push_back(figure);
    }
    if (together)
        return;

    // The place where each figure was first met.
    std::vector<std::pair<std::size_t, std::size_t>> keyed;
    keyed.reserve(queue.meshes.size());
    std::vector<std::pair<const void*, std::size_t>> first;
    for (std::size_t draw = 0; draw < queue.meshes.size(); ++draw) {
        const void* figure = queue.meshes[draw].figure;
        auto found = std::ranges::find(first, figure, &std::pair<const void*, std::size_t>::first);
        if (figure && found == first.end())
            found = first.insert(first.end(), {figure, draw});
        keyed.emplace_back(figure ? found->second : draw, draw);
    }
    std::ranges::sort(keyed);
    std::vector<RenderQueue::MeshDraw> gathered;
    gathered.reserve(queue.meshes.size());
    for (const auto& [group, place] : keyed)
        gathered.push_back(std::move(queue.meshes[place]));
    queue.meshes = std::move(gathered);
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
        if (queue.pass == RenderQueue::Pass::Color)
            SortNearToFar(queue);
        else
            GatherFigures(queue);
        queue.blended.sort([&](const RenderQueue::BlendedDraw& a, const RenderQueue::BlendedDraw& b) {
            return a.order != b.order ? a.order < b.order
                                      : glm::dot(a.position, queue.forward) > glm::dot(b.position, queue.forward);
        });
    }
}

}  // namespace engine
