#pragma once

#include <string_view>

/// The GLSL of every program. Each text holds both stages, told apart by VERTEX, and follows `common`.
namespace engine::shaders {

extern const std::string_view common;
/// Variants: SKINNED, INSTANCED, PLACED, TEXTURED, DEPTH_ONLY, and JOINED with SKINNED.
extern const std::string_view mesh;
/// Variant: DEPTH_ONLY.
extern const std::string_view ground;
extern const std::string_view water;
extern const std::string_view sky;
extern const std::string_view unlit;

}  // namespace engine::shaders
