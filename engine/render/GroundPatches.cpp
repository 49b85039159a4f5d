/*
 * Builds a quadtree over a height field once, at construction, and walks it for each queue to
 * choose which patches to draw. Build works down to patches of step 1 and passes their bounds back
 * up; Select then drops what lies outside the frustum and stops early where the eye is far.
 * Nothing is changed after construction, so Submit can serve several queues with different eyes.
 */
#include "engine/render/GroundPatches.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

constexpr int cells = HeightField::patchCells;
/// A patch is split when the eye is nearer than this many times its width.
constexpr float splitDistance = 1.8f;

}  // namespace

GroundPatches::GroundPatches(std::shared_ptr<const HeightField> ground) : field(std::move(ground)) {
    // Counts gaps between samples, not samples, and rounds up to whole patches.
    const unsigned across = (std::max(field->columns, field->rows) - 1 + cells - 1) / cells;
    // Build halves the step down to 1, so it must start from a power of two: 5 patches across give
    // a root of step 8.
    root = Build(0, 0, static_cast<int>(std::bit_ceil(across)));
}

void GroundPatches::Submit(RenderQueue& queue) const {
    std::vector<RenderQueue::Patch> patches;
    Select(root, queue, patches);
    if (!patches.empty())
        queue.grounds.push_back({field, std::move(patches)});
}

GroundPatches::Node GroundPatches::Build(int column, int row, int step) const {
    Node node{.column = column, .row = row, .step = step};
    if (step == 1) {
        for (int z = row; z <= std::min(row + cells, field->rows - 1); ++z)
            for (int x = column; x <= std::min(column + cells, field->columns - 1); ++x) {
                const Vec2 at = Vec2(field->origin.x, field->origin.z) + field->cellSize * Vec2(x, z);
                node.bounds.Add({at.x, field->heights[z * field->columns + x], at.y});
            }
        return node;
    }

    const int half = cells * step / 2;
    for (const int z : {row, row + half})
        for (const int x : {column, column + half})
            if (x < field->columns - 1 && z < field->rows - 1) {
                // Quarters that would start on or past the last sample are left out, so a node may
                // have fewer than four.
                const Node& quarter = node.quarters.emplace_back(Build(x, z, step / 2));
                node.bounds.Add(quarter.bounds.min);
                node.bounds.Add(quarter.bounds.max);
            }
    return node;
}

void GroundPatches::Select(const Node& node, const RenderQueue& queue, std::vector<RenderQueue::Patch>& patches) const {
    if (!queue.frustum.Touches(node.bounds))
        return;

    const float cell = static_cast<float>(node.step) * field->cellSize.x;
    // The limit grows with the step: at step 4 and cell size 1 it is 7.2 times `cells`.
    if (node.quarters.empty() || node.bounds.DistanceTo(queue.eye) > cell * cells * splitDistance) {
        const float skirt = queue.pass == RenderQueue::Pass::Color ? cell * 1.5f : 0;
        patches.push_back(
            {static_cast<float>(node.column), static_cast<float>(node.row), static_cast<float>(node.step), skirt});
        return;
    }
    for (const Node& quarter : node.quarters)
        Select(quarter, queue, patches);
}

}  // namespace engine
