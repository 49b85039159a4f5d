#include "engine/render/device/ShadowMaps.h"

#include <GLES3/gl3.h>

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Environment.h"

namespace engine {

namespace {

constexpr int mapSize = 1536;
/// How far above and below its centre, along the light, a map takes in casters.
constexpr float halfDepth = 300;
constexpr float farRadius = 190;
constexpr float farSlack = 20;
constexpr double farLifetime = 5;

}  // namespace

Vec4 ShadowMaps::Cascade::Scale() const {
    return {0.5f / radius, 0.5f / radius, 0.5f / halfDepth, 2 * radius / mapSize};
}

Vec4 ShadowMaps::Cascade::Offset() const {
    return {0.5f - center * Vec3(Scale()), 0};
}

ShadowMaps::ShadowMaps() {
    gl::Bind(gl::ShadowUnit, maps);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_DEPTH_COMPONENT16, mapSize, mapSize, 2);
    gl::SetSampling(GL_TEXTURE_2D_ARRAY, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

void ShadowMaps::Update(const Atmosphere& atmosphere, Vec3 eye, Vec3 forward, const DrawDepth& draw) {
    const Mat4 before = std::exchange(toLight, glm::mat4_cast(glm::inverse(LookRotation(atmosphere.sunDirection))));
    const float nearRadius = atmosphere.shadowDistance * 0.6f;
    cascades[0] = Around(eye + forward * nearRadius * 0.65f, nearRadius);
    Draw(0, RenderQueue::Pass::NearShadow, draw);

    // Centred on the eye rather than ahead of it, so that turning round costs nothing.
    const Cascade wanted = Around(eye, farRadius);
    if (before == toLight && farDrawnAt && Distance(wanted.center, cascades[1].center) < farSlack &&
        Time().now - *farDrawnAt < farLifetime)
        return;
    cascades[1] = wanted;
    farDrawnAt = Time().now;
    Draw(1, RenderQueue::Pass::FarShadow, draw);
}

ShadowMaps::Cascade ShadowMaps::Around(Vec3 point, float radius) const {
    // Moving by whole texels keeps the edges of shadows from crawling.
    const float texel = 2 * radius / mapSize;
    return {glm::round(Vec3(toLight * Vec4(point, 1)) / texel) * texel, radius};
}

void ShadowMaps::Draw(int layer, RenderQueue::Pass pass, const DrawDepth& draw) {
    gl::Bind(gl::ShadowUnit, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, maps, 0, layer);
    glViewport(0, 0, mapSize, mapSize);
    gl::ClearDepth();

    const Cascade& cascade = cascades[layer];
    draw(pass, glm::translate(glm::scale(Mat4(1), Vec3(cascade.Scale()) * 2.0f), -cascade.center) * toLight);
    gl::Bind(gl::ShadowUnit, maps);
}

}  // namespace engine
