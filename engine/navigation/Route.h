#pragma once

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
    };

    Route(std::shared_ptr<const NavMesh> mesh, const NavMesh::Place& start);
    ~Route();

    Vec3 Position() const;

    /// Finds the way to the reachable point nearest the destination.
    void Plan(Vec3 destination);
    /// Drags the far end along the mesh. Returns false when something kept it from getting there.
    bool MoveEnd(Vec3 destination);
    /// Drags the walker along the mesh, sliding at its edges.
    void MoveStart(Vec3 position);
    /// Cuts out detours that a straight line makes needless.
    void Straighten();
    Outlook LookAhead();

private:
    Outlook Measure() const;

    std::shared_ptr<const NavMesh> mesh;
    std::unique_ptr<dtPathCorridor> corridor;
    /// Kept until the route changes.
    std::optional<Outlook> measured;
};

}  // namespace engine
