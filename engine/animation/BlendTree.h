#pragma once

#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

/// The clips of a state, laid out along one or two parameters. A state with one clip is a tree of
/// one point; a state with none lets the layers below show through.
struct BlendTree {
    struct Point {
        int clip = 0;  ///< An index into the graph's `clipNames`.
        Vec2 at{0};
    };

    std::vector<Point> points;
    int parameterX = -1;
    int parameterY = -1;

    /// Where the parameter values put it.
    Vec2 Input(std::span<const float> values) const {
        return {parameterX < 0 ? 0 : values[parameterX], parameterY < 0 ? 0 : values[parameterY]};
    }
    /// The share of each point for these parameter values, into one weight for each point. The shares sum to 1,
    /// and a point that is hit exactly has all of it.
    void Weigh(std::span<const float> values, std::span<float> weights) const;
};

}  // namespace engine
