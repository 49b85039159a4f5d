/*
 * Turns colliders into solids in world space and tells the simulation when they are out of date. A
 * changed field, a move or enabling leads to `Invalidate`, which notes the collider as stale; the
 * collision space later asks `AddSolids` for the new shapes. Enabling, disabling or a trigger
 * change also invalidates a controller on the same object.
 */
#include "engine/physics/Collider.h"

#include "engine/content/Registry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/Simulation.h"

namespace engine {

using namespace geometry;

// Placing a moved sphere reads all of it, so it stays on three cache lines.
static_assert(sizeof(SphereCollider) == 192);

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(MeshCollider);

void Collider::SetTrigger(bool value) {
    Change(isTrigger, value);
    if (IsActiveAndEnabled())
        InvalidateController();
}

Collider::Extent Collider::Bounds() const {
    std::vector<Solid> solids;
    AddSolids(solids);
    // Starts from the first solid, since joining a box at the centre could stretch the result.
    // Without solids, a box of no size at the centre remains.
    Aabb box = solids.empty() ? Aabb::Around(WorldCenter(), DVec3(0)) : solids.front().Bounds();
    for (const Solid& solid : solids)
        box = box.Joined(solid.Bounds());
    return {box.Center(), box.Half()};
}

void Collider::OnEnable() {
    WatchTransform();
    Invalidate();
    InvalidateController();
}

void Collider::OnDisable() {
    Service<Simulation>().space.Remove(*this);
    InvalidateController();
}

void Collider::OnDestroy() {
    Service<Simulation>().triggers.EndTouchesOf(*this);
}

void Collider::Invalidate() {
    // Noted once however often it changes, until the space clears `stale`. A disabled one is
    // skipped, as `OnEnable` calls this again.
    if (IsActiveAndEnabled() && !std::exchange(stale, true))
        Service<Simulation>().space.NoteStale(*this);
}

/// Whether a controller is present depends on the other colliders of its object.
void Collider::InvalidateController() {
    if (const auto controller = GetComponent<CharacterController>())
        controller->Invalidate();
}

void BoxCollider::AddSolids(std::vector<Solid>& solids) const {
    solids.push_back(Solid::Box(WorldCenter(), size * WorldSize() / 2.0f, BasisOf(GetObject().Rotation())));
}

void SphereCollider::AddSolids(std::vector<Solid>& solids) const {
    const Vec3 scale = WorldSize();
    solids.push_back(Solid::Sphere(WorldCenter(), radius * std::max({scale.x, scale.y, scale.z})));
}

void CapsuleCollider::AddSolids(std::vector<Solid>& solids) const {
    const int along = static_cast<int>(direction);
    // For Y these are Z and X, and for X they are Y and Z. The cyclic order keeps the basis below
    // from being mirrored, with the capsule's own axis in the middle.
    const int across = (along + 1) % 3;
    const int other = (along + 2) % 3;
    const Vec3 scale = WorldSize();
    const glm::dmat3 axes = BasisOf(GetObject().Rotation());
    solids.push_back(Solid::Capsule(WorldCenter(), radius * std::max(scale[across], scale[other]),
                                    height * scale[along], {axes[other], axes[along], axes[across]}));
}

void MeshCollider::AddSolids(std::vector<Solid>& solids) const {
    if (auto surface = SurfaceOfMesh(mesh.Get()))
        solids.push_back(Solid::Of(std::move(surface), WorldCenter(), glm::mat3(GetObject().WorldMatrix())));
}

void MeshCollider::CheckContent() {
    mesh.Get();
}

}  // namespace engine
