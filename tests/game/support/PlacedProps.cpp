/*
 * Searches the instances of props whose mesh name has the given ending for the one nearest a
 * point; among equally near ones the first found stays.
 */
#include "tests/game/support/PlacedProps.h"

std::optional<TerrainData::Instance> NearestPlaced(const TerrainData& island, std::string_view meshEnding, Vec3 to) {
    std::optional<TerrainData::Instance> nearest;
    for (const TerrainData::Prop& prop : island.props)
        if (prop.mesh.Name().ends_with(meshEnding))
            for (const TerrainData::Instance& one : prop.instances)
                if (!nearest || Distance(one.position, to) < Distance(nearest->position, to))
                    nearest = one;
    return nearest;
}
