#pragma once

#include <memory>
#include <optional>

#include "engine/base/Math.h"
#include "engine/physics/geometry/Surface.h"

namespace engine::geometry {

/// Where two solids come closest. The point is on the second one, and the normal leads from it to the first.
struct Contact {
    DVec3 point{0};
    DVec3 normal{0, 1, 0};
    /// Negative when they overlap.
    double distance = 0;
};

/// The first contact of a moving solid, after `fraction` of its motion.
struct Impact {
    double fraction = 0;
    DVec3 point{0};
    DVec3 normal{0, 1, 0};
};

/// A shape placed in the world: a surface of triangles, or else something convex. Every convex solid is
/// a core box wrapped in a radius, so that points, spheres, capsules and boxes share all their code.
struct Solid {
    // A sphere's tests read all but the basis; the surface, which tells a sphere, comes last, next to what a
    // collision space keeps after a solid.
    DVec3 position{0};
    DVec3 halfExtents{0};
    double radius = 0;
    /// A rotation; that of a surface includes its scale.
    glm::dmat3 basis{1};
    std::shared_ptr<const Surface> surface;

    static Solid Sphere(DVec3 center, double radius);
    /// `height` is from tip to tip, along the basis' Y.
    static Solid Capsule(DVec3 center, double radius, double height, const glm::dmat3& basis = glm::dmat3(1));
    static Solid Box(DVec3 center, DVec3 halfExtents, const glm::dmat3& basis = glm::dmat3(1));
    static Solid Of(std::shared_ptr<const Surface> surface, DVec3 position = DVec3(0),
                    const glm::dmat3& basis = glm::dmat3(1));

    Aabb Bounds() const;
    /// The triangles of a surface, in world space.
    void VisitTriangles(const Aabb& box, const Surface::Visitor& visit) const;
};

glm::dmat3 BasisOf(Quat rotation);

/// Two surfaces never overlap.
bool Overlap(const Solid& first, const Solid& second);

/// The closest or deepest contact of a convex solid with another, if they are less than `reach` apart.
std::optional<Contact> FindContact(const Solid& convex, const Solid& other, double reach);

/// Moves a convex solid until it is `gap` from the other. What it already touches stops it only while it
/// moves further in, and what holds its very core does not stop it at all.
std::optional<Impact> Sweep(const Solid& convex, DVec3 motion, const Solid& other, double gap = 0);

}  // namespace engine::geometry
