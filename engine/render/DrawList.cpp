/*
 * Collects triangles in one vertex array, cut into batches that each cover a consecutive run of
 * it. State is read at the moment of adding: the transform is applied to the vertices at once,
 * while blend, onTop and clip are stored in the batch. Append takes another list's finished
 * vertices, so this list's state does not touch them.
 */
#include "engine/render/DrawList.h"

namespace engine {
namespace {

/// Whether what is drawn in a state goes on in the same draw call as `last`.
bool Continues(const DrawList::Batch& last, const TexturePtr& texture, DrawList::Blend blend, bool onTop,
               const std::optional<DrawList::Clip>& clip) {
    return last.texture == texture && last.blend == blend && last.onTop == onTop && last.clip == clip;
}

}  // namespace

void DrawList::AddTriangles(const TexturePtr& texture, std::span<const DrawVertex> triangles) {
    if (triangles.empty())
        return;

    // Only the last batch may grow, since joining an earlier one would change the order in which
    // blended triangles are drawn. A new batch must open before its vertices are added, for it
    // starts at the current size.
    if (batches.empty() || !Continues(batches.back(), texture, blend, onTop, clip))
        batches.push_back({texture, blend, onTop, clip, static_cast<int>(vertices.size()), 0});
    batches.back().count += static_cast<int>(triangles.size());

    for (const DrawVertex& vertex : triangles)
        vertices.push_back({Vec3(transform * Vec4(vertex.position, 1)), vertex.uv, vertex.color});
}

void DrawList::AddQuad(const TexturePtr& texture, Vec2 min, Vec2 max, Color color, Vec2 uvTopLeft, Vec2 uvBottomRight) {
    const DrawVertex topLeft{{min.x, max.y, 0}, uvTopLeft, color};
    const DrawVertex topRight{{max, 0}, {uvBottomRight.x, uvTopLeft.y}, color};
    const DrawVertex bottomRight{{max.x, min.y, 0}, uvBottomRight, color};
    const DrawVertex bottomLeft{{min, 0}, {uvTopLeft.x, uvBottomRight.y}, color};
    const DrawVertex triangles[] = {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft};
    AddTriangles(texture, triangles);
}

void DrawList::Append(const DrawList& other) {
    const int offset = static_cast<int>(vertices.size());
    for (Batch batch : other.batches) {
        if (!batches.empty() && Continues(batches.back(), batch.texture, batch.blend, batch.onTop, batch.clip)) {
            batches.back().count += batch.count;
            continue;
        }
        // With 6 vertices already here, a batch that began at 0 in the other list begins at 6.
        batch.first += offset;
        batches.push_back(std::move(batch));
    }
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
}

void DrawList::Clear() {
    vertices.clear();
    batches.clear();
    ResetState();
}

void DrawList::ResetState() {
    transform = Mat4(1);
    blend = Blend::Alpha;
    onTop = false;
    clip.reset();
}

}  // namespace engine
