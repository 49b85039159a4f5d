#include "engine/render/device/ShadowMaps.h"

#include <GLES3/gl3.h>

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Environment.h"
#include "engine/render/device/FigureBatches.h"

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

void ShadowMaps::Update(const Atmosphere& atmosphere, Vec3 eye, Vec3 forward, const CollectDepth& collect,
                        const PaintDepth& paint) {
    const Mat4 before = std::exchange(toLight, glm::mat4_cast(glm::inverse(LookRotation(atmosphere.sunDirection))));
    const float nearRadius = atmosphere.shadowDistance * 0.6f;
    cascades[0] = Around(eye + forward * nearRadius * 0.65f, nearRadius);
    Draw(0, collect(RenderQueue::Pass::NearShadow, ViewOf(cascades[0])), paint);

    // Centred on the eye rather than ahead of it, so that turning round costs nothing.
    const Cascade wanted = Around(eye, farRadius);
    const bool sameLight = before == toLight;
    if (sameLight && farDrawnAt && Distance(wanted.center, cascades[1].center) < farSlack &&
        Time().now - *farDrawnAt < farLifetime)
        return;
    RenderQueue casters = collect(RenderQueue::Pass::FarShadow, ViewOf(wanted));
    // Drawn again from the same place by the same light, the same casters would give the same map to the texel.
    const bool unchanged = sameLight && farDrawnAt && wanted.center == cascades[1].center && farCasters.Same(casters);
    farDrawnAt = Time().now;
    if (unchanged)
        return;
    cascades[1] = wanted;
    Draw(1, casters, paint);
    ++farDrawings;
    farCasters.fading.clear();
    for (const RenderQueue::MeshDraw& draw : casters.meshes)
        farCasters.fading.push_back(FigureBatches::Fades(draw));
    farCasters.queue = std::move(casters);
}

void ShadowMaps::ForgetScenery() {
    farDrawnAt.reset();
    farCasters = {};
}

ShadowMaps::Cascade ShadowMaps::Around(Vec3 point, float radius) const {
    // Moving by whole texels keeps the edges of shadows from crawling.
    const float texel = 2 * radius / mapSize;
    return {glm::round(Vec3(toLight * Vec4(point, 1)) / texel) * texel, radius};
}

Mat4 ShadowMaps::ViewOf(const Cascade& cascade) const {
    return glm::translate(glm::scale(Mat4(1), Vec3(cascade.Scale()) * 2.0f), -cascade.center) * toLight;
}

void ShadowMaps::Draw(int layer, const RenderQueue& queue, const PaintDepth& paint) {
    gl::Bind(gl::ShadowUnit, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, maps, 0, layer);
    glViewport(0, 0, mapSize, mapSize);
    gl::ClearDepth();

    paint(queue, ViewOf(cascades[static_cast<std::size_t>(layer)]));
    gl::Bind(gl::ShadowUnit, maps);
}

bool ShadowMaps::FarCasters::Same(const RenderQueue& other) const {
    // What a depth pass draws of each: a mesh in its place unless it fades, copies in their places, ground patches.
    const auto sameMesh = [](const RenderQueue::MeshDraw& a, const RenderQueue::MeshDraw& b) {
        return a.mesh == b.mesh && a.world == b.world && a.material == b.material && a.figure == b.figure &&
               a.bones.empty() && b.bones.empty();
    };
    const auto sameCopy = [](const RenderQueue::Instance& a, const RenderQueue::Instance& b) {
        return a.position == b.position && a.scale == b.scale && a.cosYaw == b.cosYaw && a.sinYaw == b.sinYaw;
    };
    const auto sameCopies = [&](const RenderQueue::InstancedDraw& a, const RenderQueue::InstancedDraw& b) {
        return a.mesh == b.mesh && std::ranges::equal(a.instances, b.instances, sameCopy);
    };
    const auto samePatch = [](const RenderQueue::Patch& a, const RenderQueue::Patch& b) {
        return a.column == b.column && a.row == b.row && a.step == b.step && a.skirtDepth == b.skirtDepth;
    };
    const auto sameGround = [&](const RenderQueue::GroundDraw& a, const RenderQueue::GroundDraw& b) {
        return a.field == b.field && std::ranges::equal(a.patches, b.patches, samePatch);
    };
    if (!std::ranges::equal(queue.meshes, other.meshes, sameMesh) ||
        !std::ranges::equal(queue.instanced, other.instanced, sameCopies) ||
        !std::ranges::equal(queue.grounds, other.grounds, sameGround))
        return false;
    for (std::size_t draw = 0; draw < other.meshes.size(); ++draw)
        if (fading[draw] != FigureBatches::Fades(other.meshes[draw]))
            return false;
    return true;
}

}  // namespace engine
