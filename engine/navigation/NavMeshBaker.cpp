/*
 * Turns terrain and its props into a packed navigation mesh. Baking and fingerprinting start from
 * the same list of solids, each marked walkable or not. Baking cuts the world into square tiles,
 * which up to four threads take from a shared counter; each tile has its own Recast buffers and
 * only reads the solids and settings. Within a tile the order is fixed: voxels, floors, regions,
 * contours, polygons, bytes. A tile with nothing to walk on comes out empty and is dropped in
 * packing.
 */
#include "engine/navigation/NavMeshBaker.h"

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/content/Registry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Shapes.h"

namespace engine {
namespace {

using namespace geometry;

constexpr float CellSize = 0.25f;
constexpr float CellHeight = 0.1f;
constexpr int TileCells = 128;
// A tile is 0.25 * 128 = 32 world units wide.
constexpr float TileSize = CellSize * TileCells;
/// A polygon's reference has this many bits for its tile and its place in the tile.
constexpr int ReferenceBits = 22;
/// Patches of fewer cells, such as the top of a barrel, are left out.
constexpr int SmallestIsland = 64;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

struct Input {
    Solid solid;
    bool walkable = false;
};

/// The ground comes first.
std::vector<Input> InputsOf(const std::shared_ptr<const TerrainData>& terrain, LayerMask walkable, LayerMask passable) {
    // The ground is walkable whatever the layers say, and it keeps the list from being empty,
    // which `BoundsOf` relies on.
    std::vector<Input> inputs{{Solid::Of(Surface::OfTerrain(terrain)), true}};
    for (const TerrainData::Prop& prop : terrain->props)
        for (const int layer : LayersOfProp(prop)) {
            // Passable wins over walkable: solids on such a layer are left out altogether.
            if (passable.Contains(layer))
                continue;
            std::vector<Solid> solids;
            AddPropSolids(prop, layer, solids);
            for (Solid& solid : solids)
                inputs.push_back({std::move(solid), walkable.Contains(layer)});
        }
    return inputs;
}

/// Bakes one tile: solids become columns of voxels, their walkable tops regions, and the regions polygons.
class TileBaker {
public:
    TileBaker(const NavMeshBaker& settings, const Aabb& world, int column, int row)
        : settings(settings), column(column), row(row) {
        // The members declared below are already set here. A border of 6 cells makes the area
        // reach 1.5 units into each neighbour.
        const DVec3 corner = world.min + DVec3(column, 0, row) * double{TileSize};
        const double margin = border * CellSize;
        area = Aabb{corner, {corner.x + TileSize, world.max.y, corner.z + TileSize}}.Grown({margin, 0, margin});
    }

    /// Empty when nothing in the tile can be walked on.
    std::string Bake(std::span<const Input> inputs, std::optional<float> waterLevel) {
        const Vec3 min = area.min;
        const Vec3 max = area.max;
        Require(rcCreateHeightfield(&context, *voxels, side, side, &min.x, &max.x, CellSize, CellHeight));
        for (const auto& input : inputs) {
            if (!input.solid.Bounds().Touches(area))
                continue;
            if (input.solid.surface)
                AddSurface(input);
            else
                AddConvex(input);
        }
        FindFloors(waterLevel);
        FindPolygons();
        return polygons->npolys == 0 ? std::string() : Encode();
    }

private:
    void Require(bool succeeded) const {
        if (!succeeded)
            throw std::runtime_error(fmt::format("the navigation tile {}, {} could not be baked", column, row));
    }

    // Ground that is too steep, or not meant for walking, still goes in as an obstacle. At a
    // `maxSlope` of 60 the normal's upward part must be at least about 0.5.
    unsigned char AreaOf(const Input& input, double normalY) const {
        return input.walkable && normalY >= std::cos(glm::radians(settings.maxSlope)) ? RC_WALKABLE_AREA : RC_NULL_AREA;
    }

    void AddSurface(const Input& input) {
        input.solid.VisitTriangles(area, [&](const Triangle& corners) {
            const DVec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
            // A triangle without area has no normal, and normalizing zero would give NaN.
            if (normal == DVec3(0))
                return;
            const std::array<Vec3, 3> v{corners[0], corners[1], corners[2]};
            const unsigned char kind = AreaOf(input, std::abs(glm::normalize(normal).y));
            Require(rcRasterizeTriangle(&context, &v[0].x, &v[1].x, &v[2].x, kind, *voxels, 1));
        });
    }

    /// Fills whole columns: a shell of triangles would leave a walkable island inside every house.
    void AddConvex(const Input& input) {
        // The margin lets both sweeps start clear of the solid, one above its top and one below
        // its bottom.
        const Aabb box = input.solid.Bounds().Grown({0, 1, 0});
        const DVec3 rise{0, box.max.y - box.min.y, 0};
        const auto cell = [&](DVec3 at, int axis) {
            return std::clamp(static_cast<int>((at[axis] - area.min[axis]) / CellSize), 0, side - 1);
        };
        const auto level = [&](double y) {
            return std::clamp(static_cast<int>((y - area.min.y) / CellHeight), 0, RC_SPAN_MAX_HEIGHT - 1);
        };
        for (int z = cell(box.min, 2); z <= cell(box.max, 2); ++z) {
            for (int x = cell(box.min, 0); x <= cell(box.max, 0); ++x) {
                const DVec3 below{area.min.x + (x + 0.5) * CellSize, box.min.y, area.min.z + (z + 0.5) * CellSize};
                // A flat plate as wide as the cell is swept, so a solid that covers only part of
                // the cell, missing its middle, still fills it.
                const DVec3 half{CellSize / 2, 0, CellSize / 2};
                const auto top = Sweep(Solid::Box(below + rise, half), -rise, input.solid);
                const auto bottom = top ? Sweep(Solid::Box(below, half), rise, input.solid) : std::nullopt;
                if (bottom) {
                    // With the area's floor at 0, a bottom at 0.55 and a top at 1.25 fill levels 5
                    // to 13. The added one keeps a thin solid from having no height.
                    Require(rcAddSpan(&context, *voxels, x, z, level(bottom->point.y), level(top->point.y) + 1,
                                      AreaOf(input, top->normal.y), 1));
                }
            }
        }
    }

    void FindFloors(std::optional<float> waterLevel) {
        // The order matters: this filter makes low steps walkable again, and the ledge filter
        // after it must be able to take that back.
        rcFilterLowHangingWalkableObstacles(&context, climb, *voxels);
        rcFilterLedgeSpans(&context, headroom, climb, *voxels);
        rcFilterWalkableLowHeightSpans(&context, headroom, *voxels);
        Require(rcBuildCompactHeightfield(&context, headroom, climb, *voxels, *floors));
        // With water at 2 and a wading depth of 0.5, floors up to 1.5 are closed. A limit at or
        // below the area's bottom leaves nothing to mark.
        if (waterLevel && *waterLevel - settings.wadingDepth > area.min.y) {
            const Vec3 min = area.min;
            const Vec3 max{area.max.x, *waterLevel - settings.wadingDepth, area.max.z};
            rcMarkBoxArea(&context, &min.x, &max.x, RC_NULL_AREA, *floors);
        }
        // Comes last, so that the agent's clearance is also kept from the deep water marked above.
        Require(rcErodeWalkableArea(&context, clearance, *floors));
    }

    void FindPolygons() {
        constexpr int mergedRegion = 400;
        constexpr float edgeError = 1.3f;
        constexpr int longestEdge = 48;
        constexpr float heightSampleDistance = 2;
        constexpr float heightError = 0.3f;
        const Owned<rcContourSet> contours{rcAllocContourSet(), rcFreeContourSet};
        Require(rcBuildDistanceField(&context, *floors));
        Require(rcBuildRegions(&context, *floors, border, SmallestIsland, mergedRegion));
        Require(rcBuildContours(&context, *floors, edgeError, longestEdge, *contours));
        // The polygon mesh then stays as allocated, with no polygons, which `Bake` turns into an
        // empty tile.
        if (contours->nconts == 0)
            return;
        Require(rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polygons));
        Require(rcBuildPolyMeshDetail(&context, *polygons, *floors, heightSampleDistance, heightError, *heights));
    }

    std::string Encode() const {
        // Detour's default filter refuses polygons that have no flag set.
        std::fill_n(polygons->flags, polygons->npolys, 1);
        dtNavMeshCreateParams tile{};
        tile.verts = polygons->verts;
        tile.vertCount = polygons->nverts;
        tile.polys = polygons->polys;
        tile.polyAreas = polygons->areas;
        tile.polyFlags = polygons->flags;
        tile.polyCount = polygons->npolys;
        tile.nvp = polygons->nvp;
        tile.detailMeshes = heights->meshes;
        tile.detailVerts = heights->verts;
        tile.detailVertsCount = heights->nverts;
        tile.detailTris = heights->tris;
        tile.detailTriCount = heights->ntris;
        tile.walkableHeight = settings.agentHeight;
        tile.walkableRadius = settings.agentRadius;
        tile.walkableClimb = settings.stepHeight;
        tile.tileX = column;
        tile.tileY = row;
        std::copy_n(polygons->bmin, 3, tile.bmin);
        std::copy_n(polygons->bmax, 3, tile.bmax);
        tile.cs = CellSize;
        tile.ch = CellHeight;

        unsigned char* data = nullptr;
        int size = 0;
        Require(dtCreateNavMeshData(&tile, &data, &size));
        const Owned<void> owner{data, dtFree};
        return {data, data + size};
    }

    const NavMeshBaker& settings;
    int column;
    int row;
    // Height and radius round up, so that the agent never gets less room than it needs, while the
    // step goes to the nearest cell: a height of 1.85 is 19 cells, a step of 0.42 is 4 and a
    // radius of 0.6 is 3.
    int headroom = static_cast<int>(std::ceil(settings.agentHeight / CellHeight));
    int climb = static_cast<int>(std::round(settings.stepHeight / CellHeight));
    int clearance = static_cast<int>(std::ceil(settings.agentRadius / CellSize));
    /// The cells of its neighbours that a tile must see for its edges to meet theirs.
    int border = clearance + 3;
    // Built from `border`, itself built from `clearance`, so the three must stay declared in this
    // order. A clearance of 3 gives 128 + 2 * 6 = 140.
    int side = TileCells + 2 * border;
    Aabb area;

    rcContext context{false};
    Owned<rcHeightfield> voxels{rcAllocHeightfield(), rcFreeHeightField};
    Owned<rcCompactHeightfield> floors{rcAllocCompactHeightfield(), rcFreeCompactHeightfield};
    Owned<rcPolyMesh> polygons{rcAllocPolyMesh(), rcFreePolyMesh};
    Owned<rcPolyMeshDetail> heights{rcAllocPolyMeshDetail(), rcFreePolyMeshDetail};
};

/// The terrain's area, from the ground's lowest possible point to the top of the tallest thing on it.
Aabb BoundsOf(std::span<const Input> inputs) {
    Aabb bounds = inputs.front().solid.Bounds();
    for (const Input& input : inputs)
        bounds.max.y = std::max(bounds.max.y, input.solid.Bounds().max.y);
    return bounds;
}

}  // namespace

REGISTER_ASSET(NavMeshBaker);

void NavMeshBaker::Validate() const {
    // Phrased as what must hold, so that NaN is refused too.
    if (!(agentRadius >= 0 && agentRadius <= 8 && agentHeight >= 0.3f && agentHeight <= 20 && stepHeight >= 0))
        throw std::invalid_argument("expected a radius of 0 to 8, a height of 0.3 to 20 and a step of 0 or more");
}

// Digests the settings, the water and the solids in list order. It takes the raw bytes of each
// value, so whatever is passed to `add` must be plain data without pointers.
std::uint64_t NavMeshBaker::Fingerprint(const std::shared_ptr<const TerrainData>& terrain) const {
    std::uint64_t sum = Checksum({});
    const auto add = [&](const auto&... values) {
        ((sum = Checksum({reinterpret_cast<const char*>(&values), sizeof values}, sum)), ...);
    };
    VisitFields(*this, [&](std::string_view, const auto& value) { add(value); });
    add(terrain->waterLevel.has_value(), terrain->waterLevel.value_or(0));
    const Surface* lastSurface = nullptr;
    for (const auto& [solid, canBeWalkedOn] : InputsOf(terrain, walkable, passable)) {
        add(solid.position, solid.basis, solid.halfExtents, solid.radius, canBeWalkedOn);
        // Neighbours in the list that share a surface have its contents digested once.
        if (solid.surface && std::exchange(lastSurface, solid.surface.get()) != solid.surface.get())
            solid.surface->Visit(solid.surface->Bounds(), add);
    }
    return sum;
}

std::string NavMeshBaker::Bake(const std::shared_ptr<const TerrainData>& terrain) const {
    const std::vector<Input> inputs = InputsOf(terrain, walkable, passable);
    const Aabb world = BoundsOf(inputs).Grown({0, agentHeight + 1, 0});
    const int columns = std::max(1, static_cast<int>(std::ceil((world.max.x - world.min.x) / TileSize)));
    const int rows = std::max(1, static_cast<int>(std::ceil((world.max.z - world.min.z) / TileSize)));
    // Sixteen tiles take 5 bits, which leaves 17, or 131072 polygons, to each tile. The check
    // below keeps at least 10 bits, or 1024 polygons, for each.
    const int tileBits = std::bit_width(static_cast<unsigned>(columns * rows));
    if (tileBits > ReferenceBits - 10 || (world.max.y - world.min.y) / CellHeight > RC_SPAN_MAX_HEIGHT)
        throw std::runtime_error("the world is too large for one navigation mesh");

    // Full size from the start, so that the threads write to separate elements without a lock.
    // Tiles run row by row: with 4 columns, tile 9 is column 1, row 2.
    std::vector<std::string> tiles(static_cast<std::size_t>(columns) * rows);
    std::atomic<int> nextTile = 0;
    const auto work = [&] {
        for (int i = nextTile++; i < std::ssize(tiles); i = nextTile++)
            tiles[i] = TileBaker(*this, world, i % columns, i / columns).Bake(inputs, terrain->waterLevel);
    };
    std::vector<std::future<void>> workers(std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
    for (auto& worker : workers)
        worker = std::async(std::launch::async, work);
    // `get` rethrows what a worker threw. The remaining futures then wait for their threads as
    // they are destroyed, which comes before the tiles and the counter go, since those were
    // declared earlier.
    for (auto& worker : workers)
        worker.get();

    // The same corner from which `TileBaker` counts columns and rows, so each tile lands in its
    // own place.
    const Vec3 origin = world.min;
    const dtNavMeshParams layout{
        {origin.x, origin.y, origin.z}, TileSize, TileSize, 1 << tileBits, 1 << (ReferenceBits - tileBits)};
    return NavMesh::Pack(layout, tiles);
}

}  // namespace engine
