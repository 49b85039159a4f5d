/*
 * Numbers the states of materials' colours and looks up single ones.
 */
#include "engine/render/Material.h"

#include <atomic>

#include "engine/content/Registry.h"

namespace engine {

REGISTER_ASSET(Material);

std::uint64_t Material::NewColorsRevision() {
    // Atomic, so that threads making materials at once never share a number.
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

Color Material::GetColor(const std::string& slot) const {
    const auto found = colors.find(slot);
    return found == colors.end() ? Color::White : found->second;
}

}  // namespace engine
