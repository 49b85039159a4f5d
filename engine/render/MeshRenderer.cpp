#include "engine/render/MeshRenderer.h"

#include "engine/animation/Animator.h"
#include "engine/content/Model.h"
#include "engine/content/Registry.h"
#include "engine/render/RenderQueue.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer);
REGISTER_COMPONENT(SkinnedMeshRenderer);

namespace {

/// What the view makes of a figure as a whole.
const RenderQueue::FigureSight& SightOf(RenderQueue& queue, const Animator& animator, const Mat4& world) {
    // A figure's meshes mostly follow each other among the renderers, so the last one seen is looked at first.
    auto& seen = queue.figuresSeen;
    auto sight = !seen.empty() && seen.back().figure == &animator
                     ? std::prev(seen.end())
                     : std::find_if(seen.begin(), seen.end(), [&](const auto& one) { return one.figure == &animator; });
    const Vec3 middle = world[3];
    if (sight != seen.end() && sight->reach == animator.figureReach) {
        if (sight->middle != middle)
            *sight = {sight->figure, sight->reach, sight->inView, middle, Distance(queue.eye, middle)};
        return *sight;
    }
    const float reach = animator.figureReach;
    const bool inView = queue.frustum.Touches(Bounds{Vec3(-reach), Vec3(reach)}.Transformed(world));
    const RenderQueue::FigureSight fresh{&animator, reach, inView, middle, Distance(queue.eye, middle)};
    if (sight != seen.end())
        return *sight = fresh;
    return seen.emplace_back(fresh);
}

}  // namespace

const MaterialPtr& MeshRenderer::OwnMaterial() {
    if (!material || material != own.lock()) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        own = material;
    }
    return material;
}

void MeshRenderer::Submit(RenderQueue& queue) {
    RenderQueue* const one = &queue;
    SubmitToEach(std::span(&one, 1));
}

void MeshRenderer::SubmitToEach(std::span<RenderQueue* const> queues) {
    SubmitAsModelled(queues, true);
}

void MeshRenderer::SubmitAsModelled(std::span<RenderQueue* const> queues, bool farShadows) {
    const std::shared_ptr<const Mesh>& shown = GetMesh();
    if (!shown)
        return;
    const Mat4& world = GetObject().WorldMatrix();
    const Bounds bounds = Bounds{shown->boundsMin, shown->boundsMax}.Transformed(world);
    for (RenderQueue* queue : queues) {
        // The far shadows are kept for a while, so only what is large, and so unlikely to move, casts them.
        if (queue->pass == RenderQueue::Pass::FarShadow &&
            (!farShadows || Length(bounds.Extents()) < queue->SmallestRadius()))
            continue;
        if (IsWanted(*queue, bounds))
            queue->meshes.push_back({.mesh = shown, .world = world, .material = material.get()});
    }
}

bool MeshRenderer::IsWanted(const RenderQueue& queue, const Bounds& bounds) const {
    return (castShadows || queue.pass == RenderQueue::Pass::Color) && bounds.DistanceTo(queue.eye) <= drawDistance &&
           queue.frustum.Touches(bounds);
}

Ref<Animator> SkinnedMeshRenderer::Bender() {
    if (arrivalsSeen != Animator::Arrivals() || (bent && !bender)) {
        arrivalsSeen = Animator::Arrivals();
        bender = GetComponentInParents<Animator>();
        bent = static_cast<bool>(bender);
    }
    return bender;
}

void SkinnedMeshRenderer::SubmitToEach(std::span<RenderQueue* const> queues) {
    const std::shared_ptr<const Mesh>& shown = GetMesh();
    if (!shown || std::ranges::all_of(
                      queues, [](const RenderQueue* queue) { return queue->pass == RenderQueue::Pass::FarShadow; }))
        return;
    Animator* const animator = Bender().Get();
    if (!animator || !shown->skeleton)
        return SubmitAsModelled(queues, false);

    // Posing is what culling should save, so the bounds allow for any pose instead of measuring this one.
    // The view takes in all of a figure or none of it: one whose meshes came and went one by one at the
    // edge would be a new outfit, to be joined again, in every frame.
    const Mat4& world = animator->GetObject().WorldMatrix();
    const float reach = Length(glm::max(-shown->boundsMin, shown->boundsMax)) * 1.3f + 1;
    animator->figureReach = std::max(animator->figureReach, reach);
    std::span<const Mat4> bones;
    for (RenderQueue* queue : queues) {
        if (queue->pass == RenderQueue::Pass::FarShadow || !(castShadows || queue->pass == RenderQueue::Pass::Color))
            continue;
        const RenderQueue::FigureSight& sight = SightOf(*queue, *animator, world);
        // The bounds hold their middle, so a middle within the distance needs them not.
        if (!sight.inView ||
            (sight.distance > drawDistance &&
             Bounds{Vec3(-reach), Vec3(reach)}.Transformed(world).DistanceTo(queue->eye) > drawDistance))
            continue;
        if (bones.empty())
            bones = animator->SkinMatrices(*shown->skeleton);
        // Made where it is kept, rather than made and moved there: every mesh of every figure in view passes here.
        queue->meshes.emplace_back(shown, world, GetMaterial().get(), bones, Color{1, 1, 1, 1}, animator);
    }
}

}  // namespace engine
