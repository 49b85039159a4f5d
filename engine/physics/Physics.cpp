/*
 * Answers overlap tests and casts against the simulation's colliders. Apart from `Touch`, which
 * compares two colliders directly, a query builds a solid, asks the collision space for the parts
 * it may meet, and tests those exactly with `Overlap` or `Sweep`. The casts that return hits share
 * the loop in `CastAmong` and differ in the `keep` they hand it, which stores hits and rules how
 * much of the way is still searched. What queries pass over is state of the calling thread, set
 * and restored by `PassingOver`.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "engine/physics/Simulation.h"

namespace engine {
namespace {

using namespace geometry;

// Caps the reach of a cast, so that an infinite distance still gives a finite way to sweep.
constexpr float LongestCast = 100'000;

// Each thread has its own pair, so a `PassingOver` made on one thread has no effect on queries
// that run on another. Null leaves nothing out.
thread_local const Object* passedOver = nullptr;
thread_local const Object* passedOverToo = nullptr;

/// Whether the queries leave `part` out, as one of what they pass over.
bool PassesOver(const CollisionSpace::Part& part) {
    const Object& holder = part.collider->GetObject();
    return (passedOver && holder.IsWithin(*passedOver)) || (passedOverToo && holder.IsWithin(*passedOverToo));
}

std::vector<Ref<Collider>> Overlapping(const Solid& shape, LayerMask layers, Triggers triggers) {
    std::vector<Ref<Collider>> found;
    // `Near` lists the parts by collider, so those of one collider are adjacent and a look at the
    // last entry is enough to name it once.
    for (const auto* part : Service<Simulation>().space.Near(shape.Bounds(), DVec3(0), layers, triggers))
        if ((found.empty() || found.back() != part->collider) && !PassesOver(*part) && Overlap(shape, part->solid))
            found.push_back(part->collider);
    return found;
}

/// A cast's direction of length 1 and how far it reaches; nothing where it is no cast at all.
std::optional<std::pair<DVec3, double>> WayOf(Vec3 direction, float distance) {
    // Written as a negation so that NaN is turned away along with negative distances.
    if (!(distance >= 0) || !IsFinite(direction))
        return std::nullopt;
    return std::pair(DVec3(Normalized(direction)), static_cast<double>(std::min(distance, LongestCast)));
}

/// Hands each of `parts` that the shape meets on its way to `keep`, with the share of the way at which it meets it.
/// `keep` answers what share of the way is still wanted; none ends the cast.
template <class Parts, class Keep>
void CastAmong(const Parts& parts, const Solid& shape, DVec3 way, double reach, bool overlapsCount, const Keep& keep) {
    for (const CollisionSpace::Part* part : parts) {
        if (PassesOver(*part))
            continue;
        // A part overlapped at the start counts as met at share 0, with the shape's position as
        // the point and the reversed direction as the normal.
        const bool startsInside = overlapsCount && Overlap(shape, part->solid);
        const auto impact = startsInside ? Impact{0, shape.position, -way} : Sweep(shape, way * reach, part->solid);
        if (!impact)
            continue;
        const double wanted = keep(
            RaycastHit{part->collider, impact->point, impact->normal, static_cast<float>(impact->fraction * reach)},
            impact->fraction);
        if (wanted == 0)
            return;
        // Later parts are swept only along the way that is left, and their fractions are shares of
        // that. With a reach of 100, a hit at 0.25 leaves 25; a next hit at 0.5 then lies at 12.5.
        reach *= wanted;
    }
}

/// As `CastAmong`, over the colliders of the current application that the shape may meet.
template <class Keep>
void CastAlong(const Solid& shape, Vec3 direction, float distance, LayerMask layers, Triggers triggers,
               bool overlapsCount, const Keep& keep) {
    const auto way = WayOf(direction, distance);
    if (!way)
        return;
    // The list belongs to the space and is good only until its next search, so `keep` must not
    // start another query.
    const auto parts = Service<Simulation>().space.Near(shape.Bounds(), way->first * way->second, layers, triggers);
    CastAmong(parts, shape, way->first, way->second, overlapsCount, keep);
}

/// A `keep` for the casts that want only the nearest hit: each hit lies within the way that is left, which shrinks
/// to it.
auto KeepNearest(std::optional<RaycastHit>& nearest) {
    return [&nearest](const RaycastHit& hit, double fraction) {
        // On equal distances the hit found first stays.
        if (!nearest || hit.distance < nearest->distance)
            nearest = hit;
        return fraction;
    };
}

/// The nearest hit of each collider, nearest first.
std::vector<RaycastHit> CastAll(const Solid& shape, Vec3 direction, float distance, LayerMask layers, Triggers triggers,
                                bool overlapsCount) {
    std::vector<RaycastHit> hits;
    // Answers 1 each time so that the reach stays whole and farther colliders are still found.
    // Parts of one collider come in a row, so its hits at 7 and then 4 leave one entry at 4.
    CastAlong(shape, direction, distance, layers, triggers, overlapsCount, [&](const RaycastHit& hit, double) {
        if (hits.empty() || hits.back().collider != hit.collider)
            hits.push_back(hit);
        else if (hit.distance < hits.back().distance)
            hits.back() = hit;
        return 1.0;
    });
    // Sorting has to wait until here, since the merging above relies on the order by collider.
    // Hits at equal distances may come out in either order.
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

// Asks both colliders for their solids anew instead of reading the parts in the space, and takes
// no notice of what `PassingOver` leaves out.
bool Physics::Touch(const Collider& one, const Collider& other) {
    if (!one.IsActiveAndEnabled() || !other.IsActiveAndEnabled() ||
        !Service<Simulation>().space.LayersTouching(one.Layer()).Contains(other.Layer()))
        return false;
    std::vector<Solid> ones, others;
    one.AddSolids(ones);
    other.AddSolids(others);
    return std::ranges::any_of(ones, [&](const Solid& mine) {
        return std::ranges::any_of(others, [&](const Solid& theirs) { return Overlap(mine, theirs); });
    });
}

std::vector<Ref<Collider>> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask layers,
                                               Triggers triggers) {
    return Overlapping(Solid::Box(center, halfExtents, BasisOf(rotation)), layers, triggers);
}

// A ray is a sphere of radius 0, so rays and sphere casts share one path.
std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float distance, LayerMask layers,
                                           Triggers triggers) {
    return SphereCast(origin, 0, direction, distance, layers, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float distance, LayerMask layers,
                                            Triggers triggers) {
    return SphereCastAll(origin, 0, direction, distance, layers, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float distance,
                                               LayerMask layers, Triggers triggers) {
    return CastAll(Solid::Sphere(origin, radius), direction, distance, layers, triggers, false);
}

std::uint64_t Physics::SolidChanges(LayerMask layers) {
    return Service<Simulation>().space.SolidChanges(layers);
}

// The direction need not have length 1, as the cast normalizes it. From (0, 0, 0) to (0, 0, 8) it
// becomes (0, 0, 1) with a reach of 8.
std::optional<RaycastHit> Physics::Linecast(Vec3 from, Vec3 to, LayerMask layers, Triggers triggers) {
    return Raycast(from, to - from, Distance(from, to), layers, triggers);
}

bool Physics::IsLineBlocked(Vec3 from, Vec3 to, LayerMask layers, Triggers triggers) {
    // Whether anything is in the way does not depend on which part is met first, so the parts are tested as the
    // search comes to them, and the first that the line meets ends it.
    Vec3 direction = to - from;
    const float distance = Distance(from, to);
    // A line with an end that is not finite counts as not blocked.
    if (!(distance >= 0) || !IsFinite(direction))
        return false;
    direction = Normalized(direction);
    const DVec3 way = DVec3(direction) * static_cast<double>(std::min(distance, LongestCast));
    const Solid point = Solid::Sphere(from, 0);
    return Service<Simulation>().space.AnyNear(
        point.Bounds(), way, layers, triggers, [&](const CollisionSpace::Part& part) {
            return !PassesOver(part) && Sweep(point, way, part.solid).has_value();
        });
}

std::optional<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float distance,
                                              LayerMask layers, Triggers triggers) {
    std::optional<RaycastHit> nearest;
    CastAlong(Solid::Sphere(origin, radius), direction, distance, layers, triggers, false, KeepNearest(nearest));
    return nearest;
}

// Reads only the given space, through `NearPlaced`, so it finds solids alone and none of the moves
// still waiting to be placed. `room` is overwritten with part numbers, so threads that cast at
// once each need their own.
std::optional<RaycastHit> Physics::RaycastPlaced(const CollisionSpace& space, std::vector<int>& room, Vec3 origin,
                                                 Vec3 direction, float distance, LayerMask layers) {
    const auto way = WayOf(direction, distance);
    if (!way)
        return std::nullopt;
    const Solid point = Solid::Sphere(origin, 0);
    space.NearPlaced(point.Bounds(), way->first * way->second, layers, room);
    // The numbers become parts only as the loop reaches them, so `room` must stay unchanged until
    // the cast is done.
    const auto parts = room | std::views::transform([&](int number) { return &space.PartAt(number); });
    std::optional<RaycastHit> nearest;
    CastAmong(parts, point, way->first, way->second, false, KeepNearest(nearest));
    return nearest;
}

// An inner scope replaces what the outer one passes over and does not add to it. Plain pointers
// are kept, so the objects must outlive the scope.
Physics::PassingOver::PassingOver(Ref<Object> object, Ref<Object> also)
    : before(std::exchange(passedOver, object.Get())), beforeToo(std::exchange(passedOverToo, also.Get())) {}

// Puts back what held before, so nested scopes must end in reverse order, on the thread that made
// them.
Physics::PassingOver::~PassingOver() {
    passedOver = before;
    passedOverToo = beforeToo;
}

// Tells only the first of the two objects.
const Object* Physics::PassedOver() {
    return passedOver;
}

// Unlike the sphere casts, it counts overlaps at the start, so a collider that the box already
// overlaps is listed at distance 0.
std::vector<RaycastHit> Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                            float distance, LayerMask layers, Triggers triggers) {
    return CastAll(Solid::Box(center, halfExtents, BasisOf(rotation)), direction, distance, layers, triggers, true);
}

}  // namespace engine
