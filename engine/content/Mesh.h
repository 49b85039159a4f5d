#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Resources;
struct Skeleton;

/// The surface of a part of a mesh. Colours are linear, as the model's file has them.
struct MeshMaterial {
    std::string name;  ///< The colour slot that an instance may override.
    Vec4 baseColor{1};
    Vec3 emissive{0};
    float metallic = 0;
    float roughness = 1;
    bool doubleSided = false;
    bool transparent = false;
    float alphaCutoff = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> picture;  ///< An encoded PNG or JPEG, or none.
};

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    Vec4 color{1};                        ///< Linear; multiplies the material's base colour.
    std::array<std::uint8_t, 4> bones{};  ///< Indices into the mesh's skeleton.
    Vec4 weights{1, 0, 0, 0};             ///< They sum to 1.
};

/// Triangles in the engine's axes. cross(b - a, c - a) points out of the surface, so a face seen
/// from outside runs clockwise. Every index and bone number is in range.
struct Mesh {
    struct Part {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        MeshMaterial material;
    };

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Part> parts;
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};
    std::shared_ptr<const Skeleton> skeleton;  ///< None unless the mesh is skinned.

    /// Lets a `std::shared_ptr<const Mesh>` field be written as "Path/To/Model#MeshName".
    static std::shared_ptr<Mesh> LoadResource(Resources& resources, const std::string& reference);
};

}  // namespace engine
