/*
 * Chooses the atmosphere in force: enabled environments join a shared roster, and Current reads
 * the last one, or a default that lives as long as the program.
 */
#include "engine/render/Environment.h"

#include "engine/base/Roster.h"
#include "engine/content/Registry.h"

namespace engine {

REGISTER_COMPONENT(Environment);

// The result refers to the environment itself, not a copy, so later changes to it show through.
const Atmosphere& Environment::Current() {
    static const Atmosphere standard;
    const auto& enabled = Service<Roster<Environment>>().Members();
    return enabled.empty() ? standard : *enabled.back();
}

void Environment::Validate() const {
    if (Length(sunDirection) < 0.01f)
        throw std::invalid_argument("sunDirection has no direction");
    if (fogEnd <= fogStart || shadowDistance <= 0)
        throw std::invalid_argument("fogEnd must lie beyond fogStart, and shadowDistance above 0");
}

void Environment::OnEnable() {
    Service<Roster<Environment>>().Add(*this);
}

void Environment::OnDisable() {
    Service<Roster<Environment>>().Remove(*this);
}

}  // namespace engine
