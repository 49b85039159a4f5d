#pragma once

#include <optional>
#include <string_view>

#include "engine/content/TerrainData.h"
#include "game/core/Engine.h"

/// The copy of a prop that the island places, among the props whose mesh's name ends with `meshEnding`, that stands
/// nearest `to`; none where the island places no such prop.
std::optional<TerrainData::Instance> NearestPlaced(const TerrainData& island, std::string_view meshEnding, Vec3 to);
