/*
 * Packs baked tiles into bytes, reads them back into a Detour mesh and finds the nearest point on
 * it. The bytes hold a signature, a checksum, the layout and then each tile after its length; the
 * constructor takes them in that order and throws at the first thing that does not fit. Searches
 * share one query, while further lanes hold smaller ones, which must be made before a lane above 0
 * is asked for.
 */
#include "engine/navigation/NavMesh.h"

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/base/Files.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

constexpr std::string_view Signature = "NAVMESH1";
/// How many polygons one search may look at before it settles for the nearest it has reached.
constexpr int SearchNodes = 8192;
/// A lane only drags walkers along, which searches no graph.
constexpr int LaneNodes = 64;

template <class T>
void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void Require(bool condition) {
    if (!condition)
        throw std::runtime_error("not a navigation mesh, or a damaged one");
}

// Cuts the next `count` bytes off the front of `bytes`, so successive calls walk through the
// input, and throws rather than read past its end.
std::string_view Take(std::string_view& bytes, std::size_t count) {
    Require(count <= bytes.size());
    const std::string_view taken = bytes.substr(0, count);
    bytes.remove_prefix(count);
    return taken;
}

template <class T>
T Take(std::string_view& bytes) {
    T value;
    const std::string_view taken = Take(bytes, sizeof value);
    // Copied, since the bytes may lie at any alignment.
    std::memcpy(&value, taken.data(), taken.size());
    return value;
}

}  // namespace

struct NavMesh::Detour {
    // Detour reads the tiles in place, so they are declared before the mesh and outlive it.
    // Growing the outer list moves the inner ones without moving their bytes.
    std::vector<std::vector<unsigned char>> tiles;
    dtNavMesh mesh;
    dtNavMeshQuery query;
    dtQueryFilter filter;
    /// The lanes beyond the first. Dragging a walker along uses only a small pool of nodes of the query's own.
    std::vector<std::unique_ptr<dtNavMeshQuery>> lanes;
};

// Passing one call's result on to the next digests several pieces as if they were joined.
std::uint64_t Checksum(std::string_view bytes, std::uint64_t soFar) {
    for (const char byte : bytes)
        soFar = (soFar ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    return soFar;
}

NavMesh::NavMesh(std::string_view bytes) : detour(std::make_unique<Detour>()) {
    Require(Take(bytes, Signature.size()) == Signature);
    // Detour trusts the counts and indices inside a tile.
    const auto checksum = Take<std::uint64_t>(bytes);
    Require(checksum == Checksum(bytes));

    const auto layout = Take<dtNavMeshParams>(bytes);
    Require(dtStatusSucceed(detour->mesh.init(&layout)));
    while (!bytes.empty()) {
        const std::string_view stored = Take(bytes, Take<std::uint32_t>(bytes));
        Require(stored.size() >= sizeof(dtMeshHeader));
        auto& tile = detour->tiles.emplace_back(stored.begin(), stored.end());
        Require(dtStatusSucceed(detour->mesh.addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr)));
    }
    Require(dtStatusSucceed(detour->query.init(&detour->mesh, SearchNodes)));
}

NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::LoadResource(Resources& resources, const std::string& path) {
    const auto file = resources.Locate(path, {".navmesh"});
    try {
        return file ? std::make_shared<NavMesh>(ReadFile(*file).value_or("")) : nullptr;
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(fmt::format("{}.navmesh: {}", path, error.what()));
    }
}

std::string NavMesh::Pack(const dtNavMeshParams& layout, std::span<const std::string> tiles) {
    std::string body;
    Append(body, layout);
    for (const std::string& tile : tiles) {
        if (tile.empty())
            continue;
        Append(body, static_cast<std::uint32_t>(tile.size()));
        body += tile;
    }
    std::string bytes(Signature);
    Append(bytes, Checksum(body));
    return bytes + body;
}

std::optional<NavMesh::Place> NavMesh::Nearest(Vec3 point, float within) const {
    if (!IsFinite(point))
        return std::nullopt;
    // Nearly every point is on the mesh or beside it, so the search starts small.
    for (float reach = std::min(within, 2.0f);; reach = std::min(within, reach * 4)) {
        // With `within` at 20 the reach goes 2, 8, 20, and the round at the full reach is the
        // last.
        const Vec3 half(reach);
        Place place;
        detour->query.findNearestPoly(&point.x, &half.x, &detour->filter, &place.polygon, &place.point.x);
        // The search covers a box, whose corners lie farther off than `reach`: at 2, about 3.46.
        // Such a hit has to wait for a larger round.
        if (place.polygon != 0 && glm::distance(place.point, point) <= reach)
            return place;
        if (!(reach < within))
            return std::nullopt;
    }
}

void NavMesh::KeepLanes(std::size_t count) const {
    // Lane 0 is the main query, so a count of 4 keeps three here.
    while (detour->lanes.size() + 1 < count) {
        auto& lane = detour->lanes.emplace_back(std::make_unique<dtNavMeshQuery>());
        Require(dtStatusSucceed(lane->init(&detour->mesh, LaneNodes)));
    }
}

dtNavMeshQuery* NavMesh::Query(std::size_t lane) const {
    return lane == 0 ? &detour->query : detour->lanes[lane - 1].get();
}

const dtQueryFilter* NavMesh::Filter() const {
    return &detour->filter;
}

}  // namespace engine
