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
/// never follows where anything lies in memory. A figure's meshes share its place, and so one key: the figures and
/// the single meshes are sorted, each with its key worked out once, and a figure's meshes follow it in the order they
/// came, so that every view has them alike. The draws themselves, which are large, move once.
void SortNearToFar(RenderQueue& queue) {
    const std::size_t count = queue.meshes.size();
    struct Group {
        std::pair<float, std::size_t> key;
        std::size_t first, last;
    };
    std::vector<Group> groups;
    groups.reserve(count);
    // After each mesh, the next of its figure's.
    std::vector<std::size_t> next(count, count);
    // Where each figure was first met. Its meshes nearly always come one after another, so the last answers most.
    std::vector<std::pair<const void*, std::size_t>> figures;
    for (std::size_t place = 0; place < count; ++place) {
        const RenderQueue::MeshDraw& draw = queue.meshes[place];
        const float distance = DistanceSquared(draw.world[3], queue.eye);
        std::size_t group = groups.size();
        if (draw.figure && !figures.empty() && figures.back().first == draw.figure) {
            group = figures.back().second;
        } else if (draw.figure) {
            const auto met = std::ranges::find(figures, draw.figure, &std::pair<const void*, std::size_t>::first);
            if (met != figures.end())
                group = met->second;
            figures.emplace_back(draw.figure, group);
        }
        if (group == groups.size()) {
            groups.push_back({{distance, place * count}, place, place});
            continue;
        }
        // A figure moved while its meshes were being collected has them at several distances: each keeps its own.
        if (groups[group].key.first != distance) {
            groups.push_back({{distance, groups[group].first * count + (place - groups[group].first)}, place, place});
            continue;
        }
        next[groups[group].last] = place;
        groups[group].last = place;
    }
    std::ranges::sort(groups, {}, &Group::key);

    std::vector<RenderQueue::MeshDraw> sorted;
    sorted.reserve(count);
    for (const Group& group : groups)
        for (std::size_t place = group.first; place != count; place = next[place])
            sorted.push_back(std::move(queue.meshes[place]));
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

/// A renderer's first 64 bytes, which hold its table of calls and its link to its object, across the two lines
/// that they may fall in.
void PrefetchLinks(const Renderer& renderer) {
    const auto* bytes = reinterpret_cast<const char*>(&renderer);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 63);
}

}  // namespace

void CollectRenderers(RenderQueue& queue, LayerMask layers, const Object* hidden, const Object* alsoHidden) {
    const Collection one{&queue, hidden, alsoHidden};
    CollectRenderers(std::span(&one, 1), layers);
}

void CollectRenderers(std::span<const Collection> collections, LayerMask layers) {
    // A view of no layers, such as one that only shows what the interface paints into it, takes nothing.
    if (layers == LayerMask())
        return;
    const std::vector<Renderer*>& renderers = Service<Roster<Renderer>>().Present();
    // Most renderers add a mesh or none, so the queues are not moved as they grow.
    for (const Collection& collection : collections)
        collection.queue->meshes.reserve(renderers.size());
    std::vector<RenderQueue*> wanting;
    wanting.reserve(collections.size());
    // The renderers lie scattered in memory, and most of this walk would otherwise wait on each one, then on its
    // object's layer: both are asked for some renderers ahead.
    constexpr std::size_t ahead = 4;
    for (std::size_t at = 0; at < renderers.size(); ++at) {
        if (at + 2 * ahead < renderers.size() && renderers[at + 2 * ahead])
            PrefetchLinks(*renderers[at + 2 * ahead]);
        if (at + ahead < renderers.size() && renderers[at + ahead])
            renderers[at + ahead]->GetObject().PrefetchLayer();
        Renderer* renderer = renderers[at];
        if (!renderer)
            continue;
        const Object& object = renderer->GetObject();
        const int layer = object.Layer();
        if (!layers.Contains(layer))
            continue;
        wanting.clear();
        for (const Collection& collection : collections)
            if (collection.layers.Contains(layer) && !(collection.hidden && object.IsWithin(*collection.hidden)) &&
                !(collection.alsoHidden && object.IsWithin(*collection.alsoHidden)) &&
                std::ranges::none_of(collection.hiddenToo,
                                     [&](const Ref<Object>& hidden) { return object.IsWithin(*hidden); }))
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
