#pragma once

#include <string_view>

namespace engine {

/// Loads every asset and builds every template in and below `folder`, without running a hook, and asks each
/// to check itself. What is wrong goes to `Resources::Report`. Returns the number of documents checked.
int CheckContent(std::string_view folder = {});

}  // namespace engine
