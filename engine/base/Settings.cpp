/*
 * Decodes the settings file into a `Settings`, then checks the ranges that the members' types
 * alone do not enforce.
 */
#include "engine/base/Settings.h"

#include "engine/base/Decode.h"

namespace engine {

Settings Settings::Load(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file))
        return {};
    const DataNode node = DataNode::ParseFile(file);
    auto settings = Decode<Settings>(node);
    if (settings.window_size[0] < 1 || settings.window_size[1] < 1)
        node["window_size"].Fail("expected a width and a height above 0");
    // Both bounds are allowed: 1 and 64 pass, 0 and 65 fail.
    if (settings.worker_threads < 1 || settings.worker_threads > 64)
        node["worker_threads"].Fail("expected 1 to 64");
    return settings;
}

}  // namespace engine
