/*
 * Turns the touches listed by layer name into one mask per layer, entered both ways, so a pair
 * listed under one name holds for both layers.
 */
#include "engine/physics/LayerTable.h"

#include "engine/content/Registry.h"

namespace engine {

REGISTER_ASSET(LayerTable);

std::array<LayerMask, 32> LayerTable::Matrix() const {
    std::array<LayerMask, 32> matrix;
    for (const auto& [name, others] : touches) {
        const int layer = Layers::Index(name);
        matrix[layer] = matrix[layer] | others;
        for (int other = 0; other < std::ssize(matrix); ++other)
            if (others.Contains(other))
                matrix[other] = matrix[other] | LayerMask::Of(layer);
    }
    return matrix;
}

}  // namespace engine
