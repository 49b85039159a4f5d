#include "engine/render/MeshRenderer.h"

#include "engine/animation/Animator.h"
#include "engine/content/Model.h"
#include "engine/content/Registry.h"
#include "engine/render/RenderQueue.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer);
REGISTER_COMPONENT(SkinnedMeshRenderer);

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

bool SkinnedMeshRenderer::FigureInView(RenderQueue& queue, const Animator& animator, const Mat4& world) {
    // A figure's meshes mostly follow each other among the renderers, so the last one seen is looked at first.
    auto& seen = queue.figuresSeen;
    auto sight = std::find_if(seen.rbegin(), seen.rend(), [&](const auto& one) { return one.figure == &animator; });
    if (sight != seen.rend() && sight->reach == animator.figureReach)
        return sight->inView;
    const float reach = animator.figureReach;
    const bool inView = queue.frustum.Touches(Bounds{Vec3(-reach), Vec3(reach)}.Transformed(world));
    if (sight != seen.rend())
        *sight = {&animator, reach, inView};
    else
        seen.push_back({&animator, reach, inView});
    return inView;
}

void SkinnedMeshRenderer::SubmitToEach(std::span<RenderQueue* const> queues) {
    const std::shared_ptr<const Mesh>& shown = GetMesh();
    if (!shown || std::ranges::all_of(
                      queues, [](const RenderQueue* queue) { return queue->pass == RenderQueue::Pass::FarShadow; }))
        return;
    const Ref<Animator> animator = Bender();
    if (!animator || !shown->skeleton)
        return SubmitAsModelled(queues, false);

    // Posing is what culling should save, so the bounds allow for any pose instead of measuring this one.
    // The view takes in all of a figure or none of it: one whose meshes came and went one by one at the
    // edge would be a new outfit, to be joined again, in every frame.
    const Mat4& world = animator->GetObject().WorldMatrix();
    const float reach = Length(glm::max(-shown->boundsMin, shown->boundsMax)) * 1.3f + 1;
    animator->figureReach = std::max(animator->figureReach, reach);
    // The bounds hold their middle, so a middle within the distance needs them not.
    const auto nearEnough = [&](Vec3 eye) {
        return Distance(eye, Vec3(world[3])) <= drawDistance ||
               Bounds{Vec3(-reach), Vec3(reach)}.Transformed(world).DistanceTo(eye) <= drawDistance;
    };
    std::span<const Mat4> bones;
    for (RenderQueue* queue : queues) {
        if (queue->pass == RenderQueue::Pass::FarShadow || !(castShadows || queue->pass == RenderQueue::Pass::Color) ||
            !FigureInView(*queue, *animator, world) || !nearEnough(queue->eye))
            continue;
        if (bones.empty())
            bones = animator->SkinMatrices(*shown->skeleton);
        queue->meshes.push_back(
            {.mesh = shown, .world = world, .material = GetMaterial().get(), .bones = bones, .figure = animator.Get()});
    }
}

}  // namespace engine
