#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtNavMeshParams;

namespace engine {

class Resources;

/// The ground that agents can walk on, as tiles of convex polygons baked ahead of time.
class NavMesh {
public:
    /// A point of the mesh and the polygon that holds it.
    struct Place {
        Vec3 point{0};
        std::uint32_t polygon = 0;
    };

    /// Reads what `Pack` wrote. Throws when the bytes are anything else, or damaged.
    explicit NavMesh(std::string_view bytes);
    ~NavMesh();

    /// From a ".navmesh" file.
    static std::shared_ptr<NavMesh> LoadResource(Resources& resources, const std::string& path);
    static std::string Pack(const dtNavMeshParams& layout, std::span<const std::string> tiles);

    std::optional<Place> Nearest(Vec3 point, float within) const;

    /// At least `count` lanes, the first `count` of which routes may be dragged along in at once, one to a thread
    /// (`Route::MoveStart`). Lane 0 is the mesh's own, in which everything else is searched.
    void KeepLanes(std::size_t count) const;

private:
    friend class Route;

    struct Detour;
    dtNavMeshQuery* Query(std::size_t lane = 0) const;
    const dtQueryFilter* Filter() const;

    std::unique_ptr<Detour> detour;
};

/// A 64-bit digest that tells changed bytes from unchanged ones. It is no defence against forgery.
std::uint64_t Checksum(std::string_view bytes, std::uint64_t soFar = 0xcbf29ce484222325);

}  // namespace engine
