#include "engine/render/Material.h"

#include "engine/content/Registry.h"

namespace engine {

REGISTER_ASSET(Material);

Color Material::GetColor(const std::string& slot) const {
    const auto found = colors.find(slot);
    return found == colors.end() ? Color::White : found->second;
}

}  // namespace engine
