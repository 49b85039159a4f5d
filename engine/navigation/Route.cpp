#include "engine/navigation/Route.h"

#include <recastnavigation/DetourPathCorridor.h>

#include <array>
#include <cmath>
#include <new>

namespace engine {
namespace {

constexpr int MaxPolygons = 512;
constexpr float DestinationReach = 64;
constexpr float StraighteningRange = 30;

Vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

float GroundDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

/// Room for the start, which is left out, and the next corner: enough to steer by and, where that corner is still
/// some way off, to tell that the walker is not nearly there.
constexpr int FirstStretch = 2;
/// Beyond so many the rest of the way counts as straight.
constexpr int MostCorners = 32;

template <int capacity>
struct Corners {
    Corners(dtPathCorridor& corridor, dtNavMeshQuery* query, const dtQueryFilter* filter) {
        std::array<dtPolyRef, capacity> polygons;
        count = corridor.findCorners(&points[0].x, flags.data(), polygons.data(), capacity, query, filter);
    }

    /// Whether the list runs to the end of the way. A shorter capacity gives the start of a longer one's list.
    bool ReachesEnd() const { return count > 0 && (flags[count - 1] & DT_STRAIGHTPATH_END) != 0; }

    std::array<Vec3, capacity> points;
    std::array<unsigned char, capacity> flags;
    int count = 0;
};

}  // namespace

Route::Route(std::shared_ptr<const NavMesh> mesh, const NavMesh::Place& start) : mesh(std::move(mesh)) {
    static_assert(sizeof(dtPathCorridor) <= sizeof(corridorPlace) && alignof(dtPathCorridor) <= 8);
    new (corridorPlace) dtPathCorridor();
    Corridor().init(MaxPolygons + 1);
    Corridor().reset(start.polygon, &start.point.x);
}

Route::~Route() {
    Corridor().~dtPathCorridor();
}

dtPathCorridor& Route::Corridor() {
    return *std::launder(reinterpret_cast<dtPathCorridor*>(corridorPlace));
}

const dtPathCorridor& Route::Corridor() const {
    return *std::launder(reinterpret_cast<const dtPathCorridor*>(corridorPlace));
}

float Route::StraightToEnd() const {
    return GroundDistance(Position(), ToVec3(Corridor().getTarget()));
}

Vec3 Route::Position() const {
    return ToVec3(Corridor().getPos());
}

void Route::Plan(Vec3 destination) {
    measured.reset();
    const Vec3 start = Position();
    Corridor().reset(Corridor().getFirstPoly(), &start.x);
    auto end = mesh->Nearest(destination, DestinationReach);
    if (!end)
        return;

    std::array<dtPolyRef, MaxPolygons> polygons;
    int count = 0;
    mesh->Query()->findPath(Corridor().getFirstPoly(), end->polygon, &start.x, &end->point.x, mesh->Filter(),
                            polygons.data(), &count, MaxPolygons);
    if (count == 0)
        return;
    if (polygons[count - 1] != end->polygon)
        mesh->Query()->closestPointOnPoly(polygons[count - 1], &destination.x, &end->point.x, nullptr);
    Corridor().setCorridor(&end->point.x, polygons.data(), count);
    Straighten();
}

bool Route::MoveEnd(Vec3 destination) {
    measured.reset();
    Corridor().moveTargetPosition(&destination.x, mesh->Query(), mesh->Filter());
    return GroundDistance(ToVec3(Corridor().getTarget()), destination) < 0.1f;
}

void Route::MoveStart(Vec3 position, std::size_t lane) {
    measured.reset();
    Corridor().movePosition(&position.x, mesh->Query(lane), mesh->Filter());
}

void Route::Straighten() {
    measured.reset();
    const Corners<4> corners(Corridor(), mesh->Query(), mesh->Filter());
    if (corners.count < 2)
        return;
    // Each line of sight that is clear replaces the one before it.
    for (int i = 1; i < corners.count; ++i) {
        const float range = std::min(GroundDistance(Position(), corners.points[i]), StraighteningRange);
        Corridor().optimizePathVisibility(&corners.points[i].x, range, mesh->Query(), mesh->Filter());
    }
}

Route::Outlook Route::LookAhead(float beyond) {
    if (measured && (measured->whole || measured->length > beyond))
        return *measured;
    if (!measured && std::isfinite(beyond)) {
        measured = Measure<FirstStretch>();
        if (measured->whole || measured->length > beyond)
            return *measured;
    }
    measured = Measure<MostCorners>();
    return *measured;
}

template <int capacity>
Route::Outlook Route::Measure() {
    const Corners<capacity> corners(Corridor(), mesh->Query(), mesh->Filter());
    // With room for every corner the list is whole however it ends; a shorter one is whole only if it says so.
    const bool whole = capacity == MostCorners || corners.ReachesEnd();
    const Vec3 end = ToVec3(Corridor().getTarget());
    Outlook outlook{corners.count > 0 ? corners.points[0] : end, 0, whole};
    Vec3 last = Position();
    for (int i = 0; i < corners.count; ++i) {
        outlook.length += GroundDistance(last, corners.points[i]);
        last = corners.points[i];
    }
    if (whole)
        outlook.length += GroundDistance(last, end);
    return outlook;
}

}  // namespace engine
