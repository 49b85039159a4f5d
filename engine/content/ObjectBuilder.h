#pragma once

#include <memory>
#include <string>

#include "engine/base/DataNode.h"
#include "engine/scene/Component.h"

namespace engine {

/// Builds the tree that an expanded template describes, with its root inactive so that no hook has run.
/// Throws `DataError`, leaving nothing behind.
Ref<Object> BuildInactive(const std::shared_ptr<const DataNode>& description, std::string name, Ref<Object> parent);

bool StartsActive(const DataNode& description);

}  // namespace engine
