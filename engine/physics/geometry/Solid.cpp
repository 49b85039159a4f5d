#include "engine/physics/geometry/Solid.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::geometry {
namespace {

/// Sweeps stop at least this far short: at no distance at all there is no telling the normal.
constexpr double SmallestGap = 1e-5;
/// A long sweep searches a surface in stretches of this length, nearest first.
constexpr double StretchLength = 4;
/// How far a solid must clear a triangle's plane to be passed without the solver, well beyond where the solver,
/// which stops within a tenth of a millimetre, might call the two touching.
constexpr double PlaneAllowance = 1e-3;

btVector3 ToBullet(DVec3 v) {
    return {v.x, v.y, v.z};
}

DVec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

Aabb Transformed(const Aabb& box, const glm::dmat3& basis, DVec3 offset) {
    const glm::dmat3 spread(glm::abs(basis[0]), glm::abs(basis[1]), glm::abs(basis[2]));
    return Aabb::Around(basis * box.Center() + offset, spread * box.Half());
}

bool IsSphere(const Solid& solid) {
    return !solid.surface && solid.halfExtents == DVec3(0);
}

/// Most triggers and queries are spheres, and those need no solver.
bool SphereOverlaps(const Solid& sphere, const Solid& convex) {
    const DVec3 center = (sphere.position - convex.position) * convex.basis;
    const DVec3 outside = glm::max(glm::abs(center) - convex.halfExtents, 0.0);
    return glm::length(outside) <= sphere.radius + convex.radius;
}

/// The point of a triangle nearest to `point`: inside it, on one of its edges, or at a corner, by which of their
/// regions the point lies in.
DVec3 NearestOnTriangle(DVec3 point, const Triangle& corners) {
    const DVec3 a = corners[0], b = corners[1], c = corners[2];
    const DVec3 ab = b - a, ac = c - a, ap = point - a;
    const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const DVec3 bp = point - b;
    const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const DVec3 cp = point - c;
    const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double whole = va + vb + vc;
    if (!(whole > 0)) {
        // A triangle with no area is its longest edge.
        const auto onEdge = [&](DVec3 from, DVec3 to) {
            const DVec3 along = to - from;
            const double length = glm::dot(along, along);
            return length > 0 ? from + along * std::clamp(glm::dot(point - from, along) / length, 0.0, 1.0) : from;
        };
        DVec3 nearest = a;
        for (const DVec3& candidate : {onEdge(a, b), onEdge(b, c), onEdge(c, a)})
            if (glm::dot(candidate - point, candidate - point) < glm::dot(nearest - point, nearest - point))
                nearest = candidate;
        return nearest;
    }
    return a + ab * (vb / whole) + ac * (vc / whole);
}

/// Something convex as the distance solver takes it. The shape's margin is its radius.
struct Piece {
    const btConvexShape& shape;
    btTransform frame;
};

class ConvexPiece {
public:
    explicit ConvexPiece(const Solid& solid) {
        core.btConvexInternalShape::setMargin(solid.radius);
        core.setImplicitShapeDimensions(ToBullet(solid.halfExtents));
        const btMatrix3x3 columns(ToBullet(solid.basis[0]), ToBullet(solid.basis[1]), ToBullet(solid.basis[2]));
        frame = btTransform(columns.transpose(), ToBullet(solid.position));
    }

    Piece Moved(DVec3 by = DVec3(0)) const {
        return {core, btTransform(frame.getBasis(), frame.getOrigin() + ToBullet(by))};
    }

private:
    btBoxShape core{btVector3(1, 1, 1)};
    btTransform frame;
};

/// Visits a convex solid as a whole, or those triangles of a surface that reach into the box.
template <class Visit>
void VisitPieces(const Solid& solid, const Aabb& box, const Visit& visit) {
    if (!solid.surface) {
        visit(ConvexPiece(solid).Moved());
        return;
    }
    solid.VisitTriangles(box, [&](const Triangle& corners) {
        btTriangleShape triangle(ToBullet(corners[0]), ToBullet(corners[1]), ToBullet(corners[2]));
        triangle.setMargin(0);
        visit(Piece{triangle, btTransform::getIdentity()});
    });
}

/// Whether a convex solid lies wholly to one side of the plane of a triangle, or the triangle wholly beyond one of the
/// solid's faces, by more than the solver could mistake: most of the triangles of a surface that reach into a solid's
/// bounds are passed by this alone, which costs a few products where the solver's search costs a thousand
/// instructions.
bool ClearOfThePlane(const Solid& convex, const Triangle& corners) {
    const DVec3 across = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const double area = glm::length(across);
    if (!(area > 0))
        return false;
    const DVec3 normal = across / area;
    const double reach = std::abs(glm::dot(normal, convex.basis[0])) * convex.halfExtents.x +
                         std::abs(glm::dot(normal, convex.basis[1])) * convex.halfExtents.y +
                         std::abs(glm::dot(normal, convex.basis[2])) * convex.halfExtents.z + convex.radius;
    const double apart = std::abs(glm::dot(normal, convex.position - corners[0]));
    if (apart > reach + PlaneAllowance * (1 + reach))
        return true;
    // Or beyond one of its own faces, grown by its radius. A convex solid is turned, never sheared.
    for (int axis = 0; axis < 3; ++axis) {
        const double length = glm::length(convex.basis[axis]);
        if (!(length > 0))
            continue;
        const DVec3 along = convex.basis[axis] / length;
        const double half = convex.halfExtents[axis] * length + convex.radius;
        const double a = glm::dot(along, corners[0] - convex.position),
                     b = glm::dot(along, corners[1] - convex.position),
                     c = glm::dot(along, corners[2] - convex.position);
        const double allowance = PlaneAllowance * (1 + half);
        if (std::min({a, b, c}) > half + allowance || std::max({a, b, c}) < -half - allowance)
            return true;
    }
    return false;
}

/// Exact, but with no answer when the two cores meet.
std::optional<Contact> ContactOfCores(const Piece& first, const Piece& second) {
    btGjkEpaSolver2::sResults found;
    if (!btGjkEpaSolver2::Distance(&first.shape, first.frame, &second.shape, second.frame, {0, 1, 0}, found))
        return std::nullopt;
    const DVec3 between = FromBullet(found.witnesses[0] - found.witnesses[1]);
    const double apart = glm::length(between);
    if (apart < 1e-8)
        return std::nullopt;
    const DVec3 normal = between / apart;
    return Contact{FromBullet(found.witnesses[1]) + normal * second.shape.getMargin(), normal,
                   apart - first.shape.getMargin() - second.shape.getMargin()};
}

Contact ContactOfPieces(const Piece& first, const Piece& second) {
    if (const auto contact = ContactOfCores(first, second))
        return *contact;
    btGjkEpaSolver2::sResults found;
    if (btGjkEpaSolver2::Penetration(&first.shape, first.frame, &second.shape, second.frame, {0, 1, 0}, found)) {
        const DVec3 way = FromBullet(found.witnesses[1] - found.witnesses[0]);
        const double depth = glm::length(way);
        if (depth > 1e-8)
            return {FromBullet(found.witnesses[1]), way / depth, -depth};
    }
    return {FromBullet(first.frame.getOrigin()), {0, 1, 0}, 0};
}

/// The distance between two convex things is a convex function of time, so stepping along its tangent
/// closes in on the contact quickly and never passes it.
std::optional<Impact> SweepPiece(const ConvexPiece& mover, DVec3 motion, const Piece& other, double gap, double limit) {
    const double glancing = 1e-7 * glm::length(motion);
    Impact impact;
    for (int attempt = 0; attempt < 32; ++attempt) {
        const Piece moved = mover.Moved(motion * impact.fraction);
        const auto contact = ContactOfCores(moved, other);
        if (attempt == 0 && (!contact || contact->distance < -moved.shape.getMargin()))
            return std::nullopt;
        if (!contact)
            break;
        const double closing = -glm::dot(motion, contact->normal);
        if (closing <= glancing)
            return std::nullopt;
        impact.point = contact->point;
        impact.normal = contact->normal;
        if (contact->distance <= gap + SmallestGap / 10)
            break;
        impact.fraction += (contact->distance - gap) / closing;
        if (impact.fraction > limit)
            return std::nullopt;
    }
    return impact;
}

std::optional<Impact> RayAgainst(DVec3 origin, DVec3 motion, const Triangle& corners, double limit) {
    const DVec3 side = corners[1] - corners[0];
    const DVec3 otherSide = corners[2] - corners[0];
    const DVec3 normal = glm::cross(side, otherSide);
    const double closing = -glm::dot(motion, normal);
    if (closing == 0)
        return std::nullopt;
    const DVec3 start = origin - corners[0];
    const DVec3 across = glm::cross(start, motion);
    const double u = glm::dot(otherSide, across) / closing;
    const double v = -glm::dot(side, across) / closing;
    const double fraction = glm::dot(start, normal) / closing;
    constexpr double seam = 1e-9;  // No ray slips between two neighbours.
    if (u < -seam || v < -seam || u + v > 1 + seam || fraction < 0 || fraction > limit)
        return std::nullopt;
    return Impact{fraction, origin + motion * fraction, glm::normalize(closing > 0 ? normal : -normal)};
}

/// A ray against a box with no radius, worked out across its three pairs of faces rather than by the solver's steps.
/// Like a sweep, it stops `SmallestGap` short of the face, and is not stopped where it starts on or inside the box,
/// nor by a face that it runs along.
std::optional<Impact> RayAgainstBox(DVec3 origin, DVec3 motion, const Solid& box) {
    const DVec3 start = origin - box.position;
    double enter = -std::numeric_limits<double>::infinity(), leave = std::numeric_limits<double>::infinity();
    int face = 0;
    double facing = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A box's basis is a turn alone, whose inverse is its transpose.
        const double from = glm::dot(box.basis[axis], start), along = glm::dot(box.basis[axis], motion);
        const double half = box.halfExtents[axis];
        if (along == 0) {
            if (std::abs(from) >= half)
                return std::nullopt;
            continue;
        }
        const double near = (-std::copysign(half, along) - from) / along,
                     far = (std::copysign(half, along) - from) / along;
        if (near > enter) {
            enter = near;
            face = axis;
            facing = -std::copysign(1.0, along);
        }
        leave = std::min(leave, far);
    }
    if (!(enter <= leave) || enter <= 0 || enter > 1)
        return std::nullopt;
    const DVec3 normal = box.basis[face] * facing;
    const double shortOf = SmallestGap / -glm::dot(motion, normal);
    const double fraction = std::max(enter - shortOf, 0.0);
    // Where it stopped, the nearest point of the face.
    const DVec3 stopped = origin + motion * fraction;
    return Impact{fraction, stopped - normal * glm::dot(stopped - (origin + motion * enter), normal), normal};
}

/// Keeps the earliest of the impacts that `test` finds in the stretch of the way inside a box.
template <class Test>
std::optional<Impact> SweepInStretches(const Aabb& mover, DVec3 motion, const Solid& other, const Test& test) {
    const auto passage = other.Bounds().Passage(mover, motion);
    if (!passage)
        return std::nullopt;
    const auto [enter, leave] = *passage;
    const double length = glm::length(motion) * (leave - enter);
    const int stretches = other.surface ? 1 + static_cast<int>(length / StretchLength) : 1;
    std::optional<Impact> first;
    for (int i = 0; i < stretches; ++i) {
        const double from = std::lerp(enter, leave, static_cast<double>(i) / stretches);
        const double to = std::lerp(enter, leave, (i + 1.0) / stretches);
        test(mover.Moved(motion * from).Joined(mover.Moved(motion * to)), first);
        if (first && first->fraction <= to)
            break;
    }
    return first;
}

}  // namespace

Solid Solid::Sphere(DVec3 center, double radius) {
    return Capsule(center, radius, 0);
}

Solid Solid::Capsule(DVec3 center, double radius, double height, const glm::dmat3& basis) {
    radius = std::max(radius, 0.0);
    return {.position = center,
            .halfExtents = {0, std::max(height / 2 - radius, 0.0), 0},
            .radius = radius,
            .basis = basis,
            .surface = nullptr};
}

Solid Solid::Box(DVec3 center, DVec3 halfExtents, const glm::dmat3& basis) {
    return {.position = center, .halfExtents = glm::abs(halfExtents), .radius = 0, .basis = basis, .surface = nullptr};
}

Solid Solid::Of(std::shared_ptr<const Surface> surface, DVec3 position, const glm::dmat3& basis) {
    return {.position = position, .halfExtents = DVec3(0), .radius = 0, .basis = basis, .surface = std::move(surface)};
}

Aabb Solid::Bounds() const {
    if (IsSphere(*this))
        return Aabb::Around(position, DVec3(radius));
    const Aabb own = surface ? surface->Bounds() : Aabb::Around(DVec3(0), halfExtents);
    return Transformed(own, basis, position).Grown(radius);
}

void Solid::VisitTriangles(const Aabb& box, const Surface::Visitor& visit) const {
    if (!surface)
        return;
    // Terrain lies in the world as it is, and so needs no turning either way.
    if (basis == glm::dmat3(1) && position == DVec3(0)) {
        surface->Visit(Aabb::Around(box.Center(), box.Half()), visit);
        return;
    }
    if (glm::determinant(basis) == 0)
        return;
    surface->Visit(Transformed(box.Moved(-position), glm::inverse(basis), DVec3(0)), [&](const Triangle& own) {
        visit({basis * own[0] + position, basis * own[1] + position, basis * own[2] + position});
    });
}

glm::dmat3 BasisOf(Quat rotation) {
    return glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
}

bool Overlap(const Solid& first, const Solid& second) {
    if (first.surface)
        return !second.surface && Overlap(second, first);
    if (!second.surface && IsSphere(first))
        return SphereOverlaps(first, second);
    if (IsSphere(second))
        return SphereOverlaps(second, first);

    const Aabb box = first.Bounds();
    if (!box.Touches(second.Bounds()))
        return false;
    if (IsSphere(first)) {
        // A sphere meets a surface where it comes within its radius of a triangle, which needs no solver.
        const double reach = first.radius * first.radius;
        bool overlaps = false;
        second.VisitTriangles(box, [&](const Triangle& corners) {
            if (overlaps)
                return;
            const DVec3 apart = NearestOnTriangle(first.position, corners) - first.position;
            overlaps = glm::dot(apart, apart) <= reach;
        });
        return overlaps;
    }
    const ConvexPiece convex(first);
    if (!second.surface) {
        const auto contact = ContactOfCores(convex.Moved(), ConvexPiece(second).Moved());
        return !contact || contact->distance <= 0;
    }
    bool overlaps = false;
    second.VisitTriangles(box, [&](const Triangle& corners) {
        if (overlaps || ClearOfThePlane(first, corners))
            return;
        btTriangleShape triangle(ToBullet(corners[0]), ToBullet(corners[1]), ToBullet(corners[2]));
        triangle.setMargin(0);
        const auto contact = ContactOfCores(convex.Moved(), Piece{triangle, btTransform::getIdentity()});
        overlaps = !contact || contact->distance <= 0;
    });
    return overlaps;
}

std::optional<Contact> FindContact(const Solid& convex, const Solid& other, double reach) {
    const ConvexPiece own(convex);
    std::optional<Contact> closest;
    VisitPieces(other, convex.Bounds().Grown(reach), [&](const Piece& piece) {
        const Contact contact = ContactOfPieces(own.Moved(), piece);
        if (contact.distance < (closest ? closest->distance : reach))
            closest = contact;
    });
    return closest;
}

std::optional<Impact> Sweep(const Solid& convex, DVec3 motion, const Solid& other, double gap) {
    const bool isRay = gap == 0 && convex.radius == 0 && IsSphere(convex);
    if (isRay && !other.surface && other.radius == 0)
        return RayAgainstBox(convex.position, motion, other);
    gap = std::max(gap, SmallestGap);
    const ConvexPiece mover(convex);
    const auto test = [&](const Aabb& stretch, std::optional<Impact>& first) {
        const auto limit = [&] { return first ? first->fraction : 1.0; };
        const auto keep = [&](const std::optional<Impact>& impact) { first = impact ? impact : first; };
        if (isRay && other.surface) {
            // Handed on by reference, which the visitor holds without taking memory.
            const auto against = [&](const Triangle& corners) {
                keep(RayAgainst(convex.position, motion, corners, limit()));
            };
            other.VisitTriangles(stretch, std::cref(against));
        } else {
            VisitPieces(other, stretch,
                        [&](const Piece& piece) { keep(SweepPiece(mover, motion, piece, gap, limit())); });
        }
    };
    return SweepInStretches(convex.Bounds().Grown(gap), motion, other, test);
}

}  // namespace engine::geometry
