#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/base/Decode.h"
#include "engine/scene/LayerMask.h"

namespace engine {

/// The names of the object layers, from the `layers` map of "Project/Layers". An unknown name throws.
namespace Layers {

int Index(std::string_view name);
LayerMask Mask(std::initializer_list<std::string_view> names);
/// A layer written in content, by name or number.
int Read(const DataNode& node);

}  // namespace Layers
}  // namespace engine

/// A layer, a list of layers, `all`, or `{except: [...]}`.
DECLARE_DECODER(engine::LayerMask);
