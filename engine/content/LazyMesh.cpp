/*
 * Holds a mesh's name as a node until Get first wants the mesh.
 */
#include "engine/content/LazyMesh.h"

#include "engine/content/Model.h"

namespace engine {

const std::shared_ptr<const Mesh>& LazyMesh::Get() const {
    if (!unread.IsNull()) {
        // Emptied before loading, so a failed name is not tried again.
        const DataNode named = std::exchange(unread, {});
        mesh = LoadMesh(named.Scalar(), &named);
    }
    return mesh;
}

void LazyMesh::Decode(const DataNode& node) {
    unread = node.IsNull() || node.Scalar().empty() ? DataNode{} : node;
    name = unread.IsNull() ? std::string() : unread.Scalar();
    mesh = nullptr;
}

}  // namespace engine
