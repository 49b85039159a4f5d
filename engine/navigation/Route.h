#pragma once

#include <cstddef>
#include <limits>
#include <memory>

#include "engine/navigation/NavMesh.h"

class dtPathCorridor;

namespace engine {

/// One walker's place on a navigation mesh and its way from there. Both ends can be dragged a short
/// distance without a new search.
class Route {
public:
    /// What lies ahead, measured over the ground.
    struct Outlook {
        Vec3 corner{0};
        float length = 0;
        /// Whether `length` runs to the end; if not, it covers only the first stretch of the way.
        bool whole = true;
    };

    Route(std::shared_ptr<const NavMesh> mesh, const NavMesh::Place& start);
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;
    ~Route();

    Vec3 Position() const;
    /// The distance to the end as the crow flies, which the way is never shorter than.
    float StraightToEnd() const;

    /// Finds the way to the reachable point nearest the destination.
    void Plan(Vec3 destination);
    /// Drags the far end along the mesh. Returns false when something kept it from getting there.
    bool MoveEnd(Vec3 destination);
    /// Drags the walker along the mesh, sliding at its edges, in one of the mesh's lanes (`NavMesh::KeepLanes`).
    void MoveStart(Vec3 position, std::size_t lane = 0);
    /// Cuts out detours that a straight line makes needless.
    void Straighten();
    /// The whole way, or where the way is longer than `beyond`, possibly only a first stretch of it that is
    /// longer too. The stretch is the start of the whole measure, added up in the same order, so it is never
    /// longer than the whole: a walker that asks only whether it is nearly there need not measure a long way.
    Outlook LookAhead(float beyond = std::numeric_limits<float>::infinity());

private:
    template <int capacity>
    /// Not const: finding the corners asks the corridor through a call that is not.
    Outlook Measure();
    dtPathCorridor& Corridor();
    const dtPathCorridor& Corridor() const;

    /// The corridor is kept in the route's own record, not apart from it: a walker reads both in every frame, and
    /// one visit to memory then serves for the two.
    alignas(8) std::byte corridorPlace[40];
    /// Kept until the route changes.
    std::optional<Outlook> measured;
    std::shared_ptr<const NavMesh> mesh;
};

}  // namespace engine
