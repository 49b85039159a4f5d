#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/content/Clip.h"
#include "engine/content/Mesh.h"
#include "engine/content/Skeleton.h"

namespace engine {

class DataNode;
class Resources;

/// The contents of a glTF binary file, turned into the engine's left-handed axes: named meshes,
/// at most one skeleton, and clips. It needs no device, so the server reads the same files.
struct Model {
    std::vector<std::shared_ptr<const Mesh>> meshes;
    std::shared_ptr<const Skeleton> skeleton;
    std::vector<Clip> clips;
    /// The bones that the clips move, by name: they play on any skeleton with the same names.
    std::vector<std::string> animatedBones;

    std::shared_ptr<const Mesh> FindMesh(std::string_view name) const;
    const Clip* FindClip(std::string_view name) const;

    /// Reads a .glb file. Throws `std::runtime_error` saying what is wrong with a damaged one.
    static Model Parse(std::string_view bytes);
    static std::shared_ptr<Model> LoadResource(Resources& resources, const std::string& path);
};

/// The mesh that "Path/To/Model#MeshName" names; without '#', the model's first mesh.
/// What is missing is reported once, at the place in the content that named it if there is one, and gives null.
std::shared_ptr<const Mesh> LoadMesh(std::string_view reference, const DataNode* referrer = nullptr);

}  // namespace engine
