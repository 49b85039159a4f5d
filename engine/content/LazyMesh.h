#pragma once

#include <memory>
#include <string>

#include "engine/base/DataNode.h"

namespace engine {

struct Mesh;

/// A mesh, given as such or by its name "Path/To/Model#Mesh". A named one is read when first wanted,
/// so a side that draws nothing need not read it at all; a name that leads nowhere is reported, once,
/// at its file, line and field.
class LazyMesh {
public:
    LazyMesh() = default;
    LazyMesh(std::shared_ptr<const Mesh> loaded) : mesh(std::move(loaded)) {}

    /// Null for none, and for a name that leads nowhere.
    const std::shared_ptr<const Mesh>& Get() const;
    /// The name as written; empty for none and for a mesh given as such.
    const std::string& Name() const { return name; }
    void Decode(const DataNode& node);

private:
    std::string name;
    /// The name until it is read, with its place in the content for the report if it names nothing.
    mutable DataNode unread;
    mutable std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
