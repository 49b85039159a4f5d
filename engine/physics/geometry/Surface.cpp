/*
 * Hands out the triangles near a box from one of two sources: a fixed list searched through a
 * tree, or a height grid whose cells are worked out from the box. The two factories at the end
 * choose the source, and callers then see only the shared interface. Neither source changes after
 * construction. A visitor may be given triangles that miss the box, since selection goes by
 * bounding boxes.
 */
#include "engine/physics/geometry/Surface.h"

#include <cmath>

#include "engine/content/TerrainData.h"
#include "engine/physics/geometry/AabbTree.h"

namespace engine::geometry {
namespace {

Aabb BoundsOf(const Triangle& corners) {
    return {glm::min(corners[0], glm::min(corners[1], corners[2])),
            glm::max(corners[0], glm::max(corners[1], corners[2]))};
}

class MeshSurface final : public Surface {
public:
    // The list must not be empty, as its first triangle seeds the bounds. `triangles` must stay
    // declared before `bounds`, which reads it after the move.
    explicit MeshSurface(std::vector<Triangle> all) : triangles(std::move(all)), bounds(BoundsOf(triangles.front())) {
        for (int i = 0; i < std::ssize(triangles); ++i) {
            const Aabb box = BoundsOf(triangles[i]);
            tree.Insert(box, i);
            bounds = bounds.Joined(box);
        }
    }

    Aabb Bounds() const override { return bounds; }

    void Visit(const Aabb& box, const Visitor& visit) const override {
        std::vector<int> near;
        tree.Collect(box, DVec3(0), near);
        for (const int i : near)
            visit(triangles[i]);
    }

private:
    std::vector<Triangle> triangles;
    Aabb bounds;
    AabbTree tree;
};

class TerrainSurface final : public Surface {
public:
    explicit TerrainSurface(std::shared_ptr<const TerrainData> data) : terrain(std::move(data)) {}

    Aabb Bounds() const override { return {terrain->origin, terrain->origin + terrain->size}; }
    bool IsTerrain() const override { return true; }

    void Visit(const Aabb& box, const Visitor& visit) const override {
        if (!box.Touches(Bounds()))
            return;
        // Cells number one fewer than vertices along each axis, so `column + 1` and `row + 1` stay
        // on the grid.
        const auto [firstColumn, lastColumn] = Cells(box, 0, terrain->Columns() - 1);
        const auto [firstRow, lastRow] = Cells(box, 2, terrain->Rows() - 1);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const DVec3 alongX = terrain->Vertex(column + 1, row);
                const DVec3 alongZ = terrain->Vertex(column, row + 1);
                for (const Triangle& half : {Triangle{terrain->Vertex(column, row), alongZ, alongX},
                                             Triangle{alongX, alongZ, terrain->Vertex(column + 1, row + 1)}}) {
                    // Cells were picked by X and Z alone; this also drops halves that lie wholly
                    // above or below the box.
                    if (box.Touches(BoundsOf(half)))
                        visit(half);
                }
            }
        }
    }

private:
    // With origin 0, size 100 and 50 cells, a box from 9.5 to 14.2 gives cells 4 to 7. The clamp
    // puts the far edge, 100, in cell 49.
    std::pair<int, int> Cells(const Aabb& box, int axis, int count) const {
        const auto cell = [&](double at) {
            const double share = (at - terrain->origin[axis]) / terrain->size[axis];
            return static_cast<int>(std::clamp(std::floor(share * count), 0.0, count - 1.0));
        };
        // Vertices are rounded to floats, so a cell may reach a hair beyond its share.
        return {cell(box.min[axis] - 1e-3), cell(box.max[axis] + 1e-3)};
    }

    std::shared_ptr<const TerrainData> terrain;
};

}  // namespace

std::shared_ptr<const Surface> Surface::OfTriangles(std::vector<Triangle> triangles) {
    if (triangles.empty())
        return nullptr;
    return std::make_shared<MeshSurface>(std::move(triangles));
}

std::shared_ptr<const Surface> Surface::OfTerrain(std::shared_ptr<const TerrainData> terrain) {
    return std::make_shared<TerrainSurface>(std::move(terrain));
}

}  // namespace engine::geometry
