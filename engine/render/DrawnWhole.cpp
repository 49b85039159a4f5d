/*
 * Registers a marker component that has no fields to set.
 */
#include "engine/render/DrawnWhole.h"

#include "engine/content/Registry.h"

namespace engine {

REGISTER_COMPONENT(DrawnWhole);

}  // namespace engine
