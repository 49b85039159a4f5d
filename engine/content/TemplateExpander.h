#pragma once

#include <string>

#include "engine/base/DataNode.h"

namespace engine {

class Resources;

/// The template at `path` as a plain tree: includes merged in, parameters filled, repeats written out.
DataNode ExpandTemplate(Resources& resources, const std::string& path);

}  // namespace engine
