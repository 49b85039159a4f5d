#include "engine/navigation/Route.h"

#include <recastnavigation/DetourPathCorridor.h>

#include <array>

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

template <int capacity>
struct Corners {
    Corners(dtPathCorridor& corridor, dtNavMeshQuery* query, const dtQueryFilter* filter) {
        std::array<unsigned char, capacity> flags;
        std::array<dtPolyRef, capacity> polygons;
        count = corridor.findCorners(&points[0].x, flags.data(), polygons.data(), capacity, query, filter);
    }

    std::array<Vec3, capacity> points;
    int count = 0;
};

}  // namespace

Route::Route(std::shared_ptr<const NavMesh> mesh, const NavMesh::Place& start)
    : mesh(std::move(mesh)), corridor(std::make_unique<dtPathCorridor>()) {
    corridor->init(MaxPolygons + 1);
    corridor->reset(start.polygon, &start.point.x);
}

Route::~Route() = default;

Vec3 Route::Position() const {
    return ToVec3(corridor->getPos());
}

void Route::Plan(Vec3 destination) {
    measured.reset();
    const Vec3 start = Position();
    corridor->reset(corridor->getFirstPoly(), &start.x);
    auto end = mesh->Nearest(destination, DestinationReach);
    if (!end)
        return;

    std::array<dtPolyRef, MaxPolygons> polygons;
    int count = 0;
    mesh->Query()->findPath(corridor->getFirstPoly(), end->polygon, &start.x, &end->point.x, mesh->Filter(),
                            polygons.data(), &count, MaxPolygons);
    if (count == 0)
        return;
    if (polygons[count - 1] != end->polygon)
        mesh->Query()->closestPointOnPoly(polygons[count - 1], &destination.x, &end->point.x, nullptr);
    corridor->setCorridor(&end->point.x, polygons.data(), count);
    Straighten();
}

bool Route::MoveEnd(Vec3 destination) {
    measured.reset();
    corridor->moveTargetPosition(&destination.x, mesh->Query(), mesh->Filter());
    return GroundDistance(ToVec3(corridor->getTarget()), destination) < 0.1f;
}

void Route::MoveStart(Vec3 position) {
    measured.reset();
    corridor->movePosition(&position.x, mesh->Query(), mesh->Filter());
}

void Route::Straighten() {
    measured.reset();
    const Corners<4> corners(*corridor, mesh->Query(), mesh->Filter());
    if (corners.count < 2)
        return;
    // Each line of sight that is clear replaces the one before it.
    for (int i = 1; i < corners.count; ++i) {
        const float range = std::min(GroundDistance(Position(), corners.points[i]), StraighteningRange);
        corridor->optimizePathVisibility(&corners.points[i].x, range, mesh->Query(), mesh->Filter());
    }
}

Route::Outlook Route::LookAhead() {
    if (!measured)
        measured = Measure();
    return *measured;
}

Route::Outlook Route::Measure() const {
    const Corners<32> corners(*corridor, mesh->Query(), mesh->Filter());
    const Vec3 end = ToVec3(corridor->getTarget());
    Outlook outlook{corners.count > 0 ? corners.points[0] : end, 0};
    Vec3 last = Position();
    for (int i = 0; i < corners.count; ++i) {
        outlook.length += GroundDistance(last, corners.points[i]);
        last = corners.points[i];
    }
    outlook.length += GroundDistance(last, end);
    return outlook;
}

}  // namespace engine
