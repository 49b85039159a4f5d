#pragma once

#include <span>

#include "engine/content/LazyMesh.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class Animator;
struct Mesh;

/// Shows a mesh at its object.
class MeshRenderer : public Renderer {
public:
    /// None shows nothing.
    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh.Get(); }
    void SetMesh(std::shared_ptr<const Mesh> value) { mesh = std::move(value); }

    /// The material in use, which others may be using too. None is the look as modelled.
    const MaterialPtr& GetMaterial() const { return material; }
    /// Uses `value` itself, not a copy.
    void SetMaterial(MaterialPtr value) { material = std::move(value); }
    /// A material that is this renderer's to change: on first use, a copy of the one it had.
    const MaterialPtr& OwnMaterial();

    bool castShadows = true;
    /// Beyond this it is not drawn.
    float drawDistance = 250;
    FIELDS(mesh, material, castShadows, drawDistance)

    void Submit(RenderQueue& queue) override;
    void SubmitToEach(std::span<RenderQueue* const> queues) override;
    void CheckContent() override { GetMesh(); }

protected:
    /// Whether something within these world bounds belongs in the queue.
    bool IsWanted(const RenderQueue& queue, const Bounds& bounds) const;
    /// The mesh as it was modelled, in the far shadows too where `farShadows`.
    void SubmitAsModelled(std::span<RenderQueue* const> queues, bool farShadows);

private:
    LazyMesh mesh;
    MaterialPtr material;
    std::weak_ptr<Material> own;
};

/// Shows a mesh bent by the `Animator` on its object or one of its parents, in that object's space.
/// Without an animator it shows the mesh as it was modelled.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    SkinnedMeshRenderer() { drawDistance = 120; }

    void SubmitToEach(std::span<RenderQueue* const> queues) override;

protected:
    void OnParentChanged() override { arrivalsSeen = -1; }

private:
    /// Looked for again only when its place changes, the one found ends, or animators arrive: asking every
    /// object above it, for every figure in every pass, cost more than drawing them.
    Ref<Animator> Bender();

    Ref<Animator> bender;
    bool bent = false;
    int arrivalsSeen = -1;
};

}  // namespace engine
