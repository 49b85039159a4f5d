#include "engine/animation/BlendTree.h"

#include <algorithm>

namespace engine {

// Each point's influence falls linearly towards every other point, and the steepest fall counts.
// Along a line that is plain interpolation between neighbours, so one rule serves both kinds of tree.
void BlendTree::Weigh(std::span<const float> values, std::span<float> weights) const {
    const Vec2 input = Input(values);
    std::ranges::fill(weights, 1.0f);
    float total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (const Point& other : points) {
            const Vec2 way = other.at - points[i].at;
            if (way != Vec2(0))
                weights[i] = std::min(weights[i], 1 - glm::dot(input - points[i].at, way) / glm::dot(way, way));
        }
        weights[i] = std::max(weights[i], 0.0f);
        total += weights[i];
    }
    for (float& weight : weights)
        weight = total > 0 ? weight / total : 1.0f / float(points.size());
}

}  // namespace engine
