#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Math.h"
#include "engine/content/Asset.h"
#include "engine/content/LazyMesh.h"

namespace engine {

class DataNode;

/// A landscape in world coordinates: a grid of heights, what covers the ground, and the trees, rocks and
/// houses that stand on it. Drawing, collision and the navigation bake all read this one description.
class TerrainData : public Asset {
public:
    /// One kind of ground cover.
    struct Layer {
        std::string name;
        Color color;

        FIELDS(name, color)
    };

    struct Instance {
        Vec3 position;
        float yaw = 0;
        float scale = 1;
    };

    /// One of the shapes that a prop stops things with, in the space of its mesh.
    struct PropShape {
        /// `Mesh` stands for the triangles of the prop's own mesh, `Hull` for the least convex solid round them.
        enum class Kind { Box, Capsule, Mesh, Hull };

        Kind kind = Kind::Box;
        Vec3 center;
        Vec3 size{1};
        /// A box's turn about the upright within the prop, in degrees: a crate set askew in a heap.
        float yaw = 0;
        float radius = 0.5f;
        float height = 2;
        /// The prop's layer, unless the shape names its own, as leaves over a trunk do.
        int layer = 0;

        void Decode(const DataNode& node);
    };

    /// All the copies of one mesh. They are not scene objects.
    struct Prop {
        LazyMesh mesh;
        /// If not empty, drawn instead beyond `farDistance`.
        LazyMesh farMesh;
        float farDistance = 60;
        float drawDistance = 250;
        /// Metres from the mesh's bounds within which the eye leaves a copy out of the picture; 0 never does.
        float hiddenWithin = 0;
        /// If not empty, what is drawn of a copy within `hiddenWithin` instead.
        LazyMesh closeMesh;
        /// Whether a copy stands alone about a place however tall it is, as an arch does, rather than make its walls
        /// as a house does: the eye may look past it as past a stone.
        bool standsAlone = false;
        /// Whether a copy is a tower or a gate of the town's walls, which the view never looks through, as it may a
        /// house at the parent's back: it comes in before it instead.
        bool keptWhole = false;
        /// The layer of the shapes that name none.
        int layer = 0;
        std::string tag;
        /// Empty if it stops nothing.
        std::vector<PropShape> collider;
        std::vector<Instance> instances;

        void Decode(const DataNode& node);
    };

    /// The corner with the lowest x, y and z.
    Vec3 origin;
    Vec3 size{1};
    std::vector<Layer> layers;
    /// The resource path of a picture of the ground's colour, its first row at the lowest z. May be empty.
    std::string colors;
    std::optional<float> waterLevel;
    std::vector<Prop> props;

    void Decode(const DataNode& node);
    void CheckContent() override;

    /// Samples run along x, row after row, from corner to corner; 65535 is the top of `size`.
    void SetHeights(int columnCount, std::vector<std::uint16_t> values);
    int Columns() const { return columns; }
    int Rows() const { return rows; }
    /// A cell is split from (column + 1, row) to (column, row + 1).
    Vec3 Vertex(int column, int row) const;
    /// The height of the ground's triangles; outside the terrain, that of its nearest edge.
    float HeightAt(float x, float z) const;
    /// The layer with the largest weight there, the first of equals. Null if there are no layers.
    const Layer* LayerAt(float x, float z) const;

private:
    /// Four layers' weights for each texel.
    struct WeightMap {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> values;
    };

    int columns = 2;
    int rows = 2;
    std::vector<std::uint16_t> samples = std::vector<std::uint16_t>(4);
    std::vector<WeightMap> weights;
};

}  // namespace engine
