#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/ShortList.h"
#include "engine/content/LazyMesh.h"
#include "engine/scene/Component.h"

namespace engine {

namespace geometry {
struct Solid;
class Surface;
}  // namespace geometry

struct TriggerTouch;

/// A shape that queries find and that stops movers, or, as a trigger, reports what is inside it.
/// It follows its object's pose, scale and layer, and is nowhere while disabled.
/// See `TriggerListener` and `CollisionListener` for the calls that it causes.
class Collider : public Component {
public:
    /// A box along the world's axes.
    struct Extent {
        Vec3 center;
        Vec3 extents;
    };

    FIELDS(center, isTrigger)

    Vec3 Center() const { return center; }
    void SetCenter(Vec3 value) { Change(center, value); }
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);

    /// Known also while it is disabled.
    Extent Bounds() const;
    int Layer() const { return GetObject().Layer(); }
    const std::string& Tag() const { return GetObject().Tag(); }

    /// Appends its shapes as they now stand in the world.
    virtual void AddSolids(std::vector<geometry::Solid>& solids) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnMoved() override { Invalidate(); }
    void OnLayerChanged() override { Invalidate(); }

    /// Whether it takes up room in the world.
    virtual bool IsPresent() const { return IsActiveAndEnabled(); }

    Vec3 WorldCenter() const { return GetObject().TransformPoint(center); }
    Vec3 WorldSize() const { return glm::abs(GetObject().WorldScale()); }
    template <class T>
    void Change(T& field, const T& value) {
        field = value;
        Invalidate();
    }

private:
    friend class CollisionSpace;
    friend class TriggerTracker;

    void Invalidate();
    void InvalidateController();

    /// Whether its entries in the collision space are out of date. A move of its object reads this and whether it
    /// runs, which lie together here at the end of what every component holds.
    bool stale = false;
    Vec3 center;
    bool isTrigger = false;
    /// The layer of its parts, kept here so that the trigger step need not visit its object.
    std::uint8_t placedLayer = 0;

    /// Its entries in the collision space.
    ShortList<int, 4> parts;
    /// Numbers its present stay in the collision space; 0 outside it.
    std::uint64_t serial = 0;
    /// The trigger step that is to look at its having moved, appeared or gone; see `CollisionSpace::TakeMoved`.
    std::uint64_t movedFor = 0;
    /// One of its trigger touches, by the two colliders' serials, the lower first.
    struct TouchEntry {
        std::pair<std::uint64_t, std::uint64_t> key;
        std::shared_ptr<TriggerTouch> touch;
        /// The last trigger step in which this collider found the touch itself, which it tells from its own list
        /// without reading the touch; see `TriggerTracker::See`.
        std::uint64_t seen = 0;
    };
    std::vector<TouchEntry> touches;
    /// Where it stands in the space's list of what moved, while `movedFor` is the space's current round. Last, so that
    /// a sphere's radius takes the room after it.
    std::uint32_t movedAt = 0;
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec3 size = Vec3(1)) : size(size) {}

    FIELDS_WITH_BASE(Collider, size)

    Vec3 Size() const { return size; }
    void SetSize(Vec3 value) { Change(size, value); }

    void AddSolids(std::vector<geometry::Solid>& solids) const override;

private:
    Vec3 size;
};

/// Its radius grows with the largest of the three scales. It lies on three whole cache lines, all that placing it
/// reads: sensors are mostly spheres, and a crowd's move places thousands of them in every frame.
class alignas(64) SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : radius(radius) {}

    FIELDS_WITH_BASE(Collider, radius)

    float Radius() const { return radius; }
    void SetRadius(float value) { Change(radius, value); }

    void AddSolids(std::vector<geometry::Solid>& solids) const override;

private:
    float radius;
};

/// Its height is from tip to tip.
class CapsuleCollider : public Collider {
public:
    enum class Direction { X, Y, Z };

    explicit CapsuleCollider(float radius = 0.5f, float height = 2) : radius(radius), height(height) {}

    FIELDS_WITH_BASE(Collider, radius, height, direction)

    float Radius() const { return radius; }
    void SetRadius(float value) { Change(radius, value); }
    float Height() const { return height; }
    Direction Along() const { return direction; }

    void AddSolids(std::vector<geometry::Solid>& solids) const override;

private:
    float radius;
    float height;
    Direction direction = Direction::Y;
};

/// The triangles of a mesh ("Path/To/Model#Mesh"). It is hollow: only its surface is ever touched.
class MeshCollider : public Collider {
public:
    FIELDS_WITH_BASE(Collider, mesh)

    void AddSolids(std::vector<geometry::Solid>& solids) const override;
    void CheckContent() override;

private:
    LazyMesh mesh;
};

}  // namespace engine
