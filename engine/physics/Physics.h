#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class CollisionSpace;

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    /// How far the ray or shape travelled.
    float distance = 0;
};

/// Whether a query also finds trigger colliders.
enum class Triggers { Include, Ignore };

/// Questions about the enabled colliders of the current application, as they stand at this very moment.
/// A collider is found at most once. Overlaps come in the order of enabling, hits nearest first.
/// A direction need not be of length 1.
namespace Physics {

inline const Vec3 Gravity{0, -9.81f, 0};
inline constexpr float Unlimited = std::numeric_limits<float>::infinity();
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr LayerMask DefaultLayers = ~LayerMask::Of(IgnoreRaycastLayer);

bool CheckSphere(Vec3 center, float radius, LayerMask layers = DefaultLayers, Triggers triggers = Triggers::Include);
std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, LayerMask layers = LayerMask::All(),
                                         Triggers triggers = Triggers::Include);
/// Whether `one` and `other`, both in the world, meet where the layers' table has their layers touch: the meeting
/// that would set off a trigger between them.
bool Touch(const Collider& one, const Collider& other);
std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask layers = LayerMask::All(),
                                      Triggers triggers = Triggers::Include);

/// A ray does not hit a box, sphere or capsule that it starts in.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float distance = Unlimited,
                                  LayerMask layers = DefaultLayers, Triggers triggers = Triggers::Include);
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float distance = Unlimited,
                                   LayerMask layers = DefaultLayers, Triggers triggers = Triggers::Include);
std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, LayerMask layers = DefaultLayers,
                                   Triggers triggers = Triggers::Include);
/// Whether `Linecast` would hit anything. It stops at the first thing met, which need not be the nearest.
bool IsLineBlocked(Vec3 from, Vec3 to, LayerMask layers = DefaultLayers, Triggers triggers = Triggers::Include);

/// What the sphere touches at the start is hit, at distance 0, only if it moves further in.
std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float distance = Unlimited,
                                     LayerMask layers = DefaultLayers, Triggers triggers = Triggers::Include);
/// The nearest hit of each collider in the sphere's way, nearest first; what it touches at the start as `SphereCast`.
std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float distance = Unlimited,
                                      LayerMask layers = DefaultLayers, Triggers triggers = Triggers::Include);
/// Everything in the box's way. What it overlaps at the start is hit at distance 0.
std::vector<RaycastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction, float distance,
                                   LayerMask layers = DefaultLayers, Triggers triggers = Triggers::Include);

/// As `Raycast` among solids, for the engine's threads: it reads `space` alone, lists what it may meet in `room`, and
/// places nothing that moved, so it answers as `Raycast` would while every solid of `layers` that moved has been
/// placed (as `SolidChanges` leaves them).
std::optional<RaycastHit> RaycastPlaced(const CollisionSpace& space, std::vector<int>& room, Vec3 origin,
                                        Vec3 direction, float distance, LayerMask layers);

/// How many times the solid colliders of those layers have appeared, moved or gone. While it stays the same, what a
/// ray, a line or a shape cast among them meets is what it met before.
std::uint64_t SolidChanges(LayerMask layers);

/// While it lives, the queries above on this thread pass over the colliders of `object` and of all that it holds, as
/// though they were not there: for questions asked from within something, such as those of a rider's view, to which
/// the horse that carries the rider is a part of them; and `also` with it, if any. An empty `object` passes over
/// nothing. Scopes nest; the innermost counts.
class PassingOver {
public:
    explicit PassingOver(Ref<Object> object, Ref<Object> also = {});
    ~PassingOver();
    PassingOver(const PassingOver&) = delete;
    PassingOver& operator=(const PassingOver&) = delete;

private:
    const Object* before;
    const Object* beforeToo;
};
/// What the queries on this thread pass over now, if anything: the first of a scope's objects.
const Object* PassedOver();

}  // namespace Physics
}  // namespace engine
