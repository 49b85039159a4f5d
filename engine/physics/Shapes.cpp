/*
 * Turns meshes and the collider shapes of terrain props into the surfaces and solids that
 * collision queries work with. Surfaces are built on first request and shared from then on through
 * a per-application cache. For a prop, the surface of a shape is looked up first, then combined
 * with a copy's position, yaw and scale into a solid that is appended to the caller's list.
 */
#include "engine/physics/Shapes.h"

#include <LinearMath/btConvexHullComputer.h>

#include <map>
#include <optional>

#include "engine/base/Application.h"
#include "engine/content/Model.h"

namespace engine {
namespace {

using namespace geometry;

// Two maps, since one mesh may serve both as its own triangles and as its hull. The keys own their
// meshes, so a cached address cannot come to belong to another mesh.
struct MeshSurfaces {
    std::map<std::shared_ptr<const Mesh>, std::shared_ptr<const Surface>> byMesh;
    std::map<std::shared_ptr<const Mesh>, std::shared_ptr<const Surface>> hullByMesh;
};

std::vector<Triangle> TrianglesOf(const Mesh& mesh) {
    // Rounds down, so a leftover index or two is ignored: 8 indices give 2 triangles, and index 4
    // becomes corner 1 of triangle 1.
    std::vector<Triangle> triangles(mesh.indices.size() / 3);
    for (std::size_t i = 0; i < triangles.size() * 3; ++i)
        triangles[i / 3][i % 3] = mesh.vertices[mesh.indices[i]].position;
    return triangles;
}

/// The faces of the least convex solid that holds every corner of `mesh`, each cut into a fan of triangles.
std::vector<Triangle> HullOf(const Mesh& mesh) {
    std::vector<DVec3> corners;
    corners.reserve(mesh.vertices.size());
    for (const MeshVertex& vertex : mesh.vertices)
        corners.emplace_back(vertex.position);
    btConvexHullComputer hull;
    // Bullet reads the corners in place as doubles, one every `sizeof(DVec3)` bytes. The two zeros
    // ask for no shrinking of the hull.
    hull.compute(&corners.data()->x, sizeof(DVec3), int(corners.size()), 0, 0);
    const auto corner = [&](const btConvexHullComputer::Edge& edge) {
        const btVector3& at = hull.vertices[edge.getSourceVertex()];
        return DVec3(at.x(), at.y(), at.z());
    };
    std::vector<Triangle> triangles;
    for (int face = 0; face < hull.faces.size(); ++face) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[face]];
        // Stops one edge before coming round to `first`, so a face of 5 corners gives 3 triangles:
        // 0-1-2, 0-2-3 and 0-3-4.
        for (const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace(); edge->getNextEdgeOfFace() != first;
             edge = edge->getNextEdgeOfFace())
            triangles.push_back({corner(*first), corner(*edge), corner(*edge->getNextEdgeOfFace())});
    }
    return triangles;
}

}  // namespace

std::shared_ptr<const Surface> SurfaceOfHull(const std::shared_ptr<const Mesh>& mesh) {
    // This also guarantees `HullOf` a first corner to take the address of.
    if (!mesh || mesh->vertices.size() < 4)
        return nullptr;
    // One lookup both finds and reserves the entry; the hull is computed only when the mesh was
    // not there yet.
    const auto [entry, isNew] = Service<MeshSurfaces>().hullByMesh.try_emplace(mesh);
    if (isNew)
        entry->second = Surface::OfTriangles(HullOf(*mesh));
    return entry->second;
}

std::shared_ptr<const Surface> SurfaceOfMesh(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh)
        return nullptr;
    const auto [entry, isNew] = Service<MeshSurfaces>().byMesh.try_emplace(mesh);
    if (isNew)
        entry->second = Surface::OfTriangles(TrianglesOf(*mesh));
    return entry->second;
}

std::vector<int> LayersOfProp(const TerrainData::Prop& prop) {
    std::vector<int> layers;
    for (const TerrainData::PropShape& shape : prop.collider)
        if (std::ranges::find(layers, shape.layer) == layers.end())
            layers.push_back(shape.layer);
    return layers;
}

namespace {

/// The solid of one shape of a prop at one of its copies, if it has one.
std::optional<Solid> ShapeAt(const TerrainData::PropShape& shape, const std::shared_ptr<const Surface>& surface,
                             const TerrainData::Instance& copy) {
    using Kind = TerrainData::PropShape::Kind;
    const auto& [position, yaw, scale] = copy;
    const Quat rotation = AngleAxis(yaw, Axis::Up);
    // The offset is scaled, then turned: at scale 2 and yaw 0, a center 1 up lies 2 above the
    // copy's position.
    const Vec3 center = position + rotation * (shape.center * scale);
    // A box's own turn is added to the prop's, so that an unturned box keeps the very basis it had.
    if (shape.kind == Kind::Box)
        return Solid::Box(center, shape.size * scale / 2.0f, BasisOf(AngleAxis(yaw + shape.yaw, Axis::Up)));
    if (shape.kind == Kind::Capsule)
        return Solid::Capsule(center, shape.radius * scale, shape.height * scale);
    // A mesh or hull sits at the copy's position, without `shape.center`. Its scale goes into the
    // basis, because all copies share one unscaled surface.
    if (surface)
        return Solid::Of(surface, position, BasisOf(rotation) * double{scale});
    return std::nullopt;
}

// Null for boxes and capsules too, which `ShapeAt` builds without looking at the surface.
std::shared_ptr<const Surface> SurfaceOfShape(const TerrainData::Prop& prop, const TerrainData::PropShape& shape) {
    using Kind = TerrainData::PropShape::Kind;
    return shape.kind == Kind::Mesh   ? SurfaceOfMesh(prop.mesh.Get())
           : shape.kind == Kind::Hull ? SurfaceOfHull(prop.mesh.Get())
                                      : nullptr;
}

}  // namespace

void AddPropSolids(const TerrainData::Prop& prop, int layer, std::vector<Solid>& solids) {
    for (const TerrainData::PropShape& shape : prop.collider) {
        if (shape.layer != layer)
            continue;
        // Fetched once for each shape, ahead of the loop over its copies.
        const auto surface = SurfaceOfShape(prop, shape);
        for (const TerrainData::Instance& copy : prop.instances)
            if (auto solid = ShapeAt(shape, surface, copy))
                solids.push_back(std::move(*solid));
    }
}

// Shapes without a solid are skipped, so a solid's place in the list need not match its shape's
// index.
void AddCopySolids(const TerrainData::Prop& prop, const TerrainData::Instance& copy, std::vector<Solid>& solids) {
    for (const TerrainData::PropShape& shape : prop.collider)
        if (auto solid = ShapeAt(shape, SurfaceOfShape(prop, shape), copy))
            solids.push_back(std::move(*solid));
}

}  // namespace engine
