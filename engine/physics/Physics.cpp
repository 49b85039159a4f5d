#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Simulation.h"

namespace engine {
namespace {

using namespace geometry;

constexpr float LongestCast = 100'000;

std::vector<Ref<Collider>> Overlapping(const Solid& shape, LayerMask layers, Triggers triggers) {
    std::vector<Ref<Collider>> found;
    for (const auto* part : Service<Simulation>().space.Near(shape.Bounds(), DVec3(0), layers, triggers))
        if ((found.empty() || found.back() != part->collider) && Overlap(shape, part->solid))
            found.push_back(part->collider);
    return found;
}

enum class Wanted { Nearest, All, AllWithOverlaps };

std::vector<RaycastHit> Cast(const Solid& shape, Vec3 direction, float distance, LayerMask layers, Triggers triggers,
                             Wanted wanted) {
    if (!(distance >= 0) || !IsFinite(direction))
        return {};
    direction = Normalized(direction);
    double reach = std::min(distance, LongestCast);

    std::vector<RaycastHit> hits;
    const DVec3 way = direction;
    for (const auto* part : Service<Simulation>().space.Near(shape.Bounds(), way * reach, layers, triggers)) {
        const bool startsInside = wanted == Wanted::AllWithOverlaps && Overlap(shape, part->solid);
        const auto impact = startsInside ? Impact{0, shape.position, -way} : Sweep(shape, way * reach, part->solid);
        if (!impact)
            continue;
        const RaycastHit hit{part->collider, impact->point, impact->normal,
                             static_cast<float>(impact->fraction * reach)};
        if (hits.empty() || (wanted != Wanted::Nearest && hits.back().collider != hit.collider))
            hits.push_back(hit);
        else if (hit.distance < hits.back().distance)
            hits.back() = hit;
        if (wanted == Wanted::Nearest)
            reach *= impact->fraction;
    }
    std::ranges::sort(hits, {}, &RaycastHit::distance);
    return hits;
}

}  // namespace

bool Physics::CheckSphere(Vec3 center, float radius, LayerMask layers, Triggers triggers) {
    return !OverlapSphere(center, radius, layers, triggers).empty();
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vec3 center, float radius, LayerMask layers, Triggers triggers) {
    return Overlapping(Solid::Sphere(center, radius), layers, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask layers,
                                               Triggers triggers) {
    return Overlapping(Solid::Box(center, halfExtents, BasisOf(rotation)), layers, triggers);
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float distance, LayerMask layers,
                                           Triggers triggers) {
    return SphereCast(origin, 0, direction, distance, layers, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float distance, LayerMask layers,
                                            Triggers triggers) {
    return Cast(Solid::Sphere(origin, 0), direction, distance, layers, triggers, Wanted::All);
}

std::optional<RaycastHit> Physics::Linecast(Vec3 from, Vec3 to, LayerMask layers, Triggers triggers) {
    return Raycast(from, to - from, Distance(from, to), layers, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float distance,
                                              LayerMask layers, Triggers triggers) {
    const auto hits = Cast(Solid::Sphere(origin, radius), direction, distance, layers, triggers, Wanted::Nearest);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

std::vector<RaycastHit> Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                            float distance, LayerMask layers, Triggers triggers) {
    return Cast(Solid::Box(center, halfExtents, BasisOf(rotation)), direction, distance, layers, triggers,
                Wanted::AllWithOverlaps);
}

}  // namespace engine
