#include "engine/render/device/ShadowMaps.h"

#include <GLES3/gl3.h>

#include <algorithm>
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

// What a depth pass draws of each: a mesh in its place unless it fades, copies in their places, ground patches.
bool SameMesh(const RenderQueue::MeshDraw& a, const RenderQueue::MeshDraw& b) {
    return a.mesh == b.mesh && a.world == b.world && a.material == b.material && a.figure == b.figure &&
           a.bones.empty() && b.bones.empty();
}
bool SameCopy(const RenderQueue::Instance& a, const RenderQueue::Instance& b) {
    return a.position == b.position && a.scale == b.scale && a.cosYaw == b.cosYaw && a.sinYaw == b.sinYaw;
}
bool SameCopies(const RenderQueue::InstancedDraw& a, const RenderQueue::InstancedDraw& b) {
    return a.mesh == b.mesh && std::ranges::equal(a.instances, b.instances, SameCopy);
}
bool SamePatch(const RenderQueue::Patch& a, const RenderQueue::Patch& b) {
    return a.column == b.column && a.row == b.row && a.step == b.step && a.skirtDepth == b.skirtDepth;
}
bool SameGround(const RenderQueue::GroundDraw& a, const RenderQueue::GroundDraw& b) {
    return a.field == b.field && std::ranges::equal(a.patches, b.patches, SamePatch);
}

/// A mesh that bones pose moves with them, and one that fades writes no depth.
bool MayStandStill(const RenderQueue::MeshDraw& draw) {
    return draw.bones.empty() && !draw.figure && !FigureBatches::Fades(draw);
}
template <class Draw>
bool MayStandStill(const Draw&) {
    return true;
}

/// Marks those of `all` that are `kept`, in their order, as they stand now; false if any of `kept` is not among them.
template <class Draw, class Same>
bool Among(const std::vector<Draw>& kept, const std::vector<Draw>& all, const Same& same, std::vector<char>& marks) {
    marks.assign(all.size(), 0);
    std::size_t at = 0;
    for (const Draw& one : kept) {
        while (at < all.size() && !(same(one, all[at]) && MayStandStill(all[at])))
            ++at;
        if (at == all.size())
            return false;
        marks[at++] = 1;
    }
    return true;
}

/// Copies to `still` those of `now` that stand as they stood `before`, in their order, and marks them.
template <class Draw, class Same>
void SplitStill(const std::vector<Draw>& before, const std::vector<Draw>& now, const Same& same,
                std::vector<Draw>& still, std::vector<char>& marks) {
    marks.assign(now.size(), 0);
    std::size_t at = 0;
    for (std::size_t place = 0; place < now.size(); ++place) {
        const Draw& one = now[place];
        if (!MayStandStill(one))
            continue;
        // Most stand where they stood in the list before, so the next one there is looked at first.
        const auto found = std::find_if(before.begin() + static_cast<std::ptrdiff_t>(at), before.end(),
                                        [&](const Draw& was) { return same(was, one); });
        if (found == before.end())
            continue;
        at = static_cast<std::size_t>(found - before.begin()) + 1;
        still.push_back(one);
        marks[place] = 1;
    }
}

/// Whether any of `now` that is not marked and may stand still stands as one of `before` stood.
template <class Draw, class Same>
bool AnyStill(const std::vector<Draw>& before, const std::vector<Draw>& now, const std::vector<char>& marks,
              const Same& same) {
    for (std::size_t at = 0; at < now.size(); ++at)
        if (!marks[at] && MayStandStill(now[at]) &&
            std::ranges::any_of(before, [&](const Draw& was) { return same(was, now[at]); }))
            return true;
    return false;
}

Mat4 LightOf(const Atmosphere& atmosphere) {
    return glm::mat4_cast(glm::inverse(LookRotation(atmosphere.sunDirection)));
}

RenderQueue EmptyLike(const RenderQueue& queue) {
    return {.pass = queue.pass,
            .frustum = queue.frustum,
            .eye = queue.eye,
            .right = queue.right,
            .up = queue.up,
            .forward = queue.forward};
}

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

    glBindTexture(GL_TEXTURE_2D, still.map);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, mapSize, mapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, still.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, still.map, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ShadowMaps::Update(const Atmosphere& atmosphere, Vec3 eye, Vec3 forward, const CollectDepth& collect,
                        const PaintDepth& paint) {
    const Mat4 before = std::exchange(toLight, LightOf(atmosphere));
    cascades[0] = NearAround(toLight, atmosphere, eye, forward);
    const bool sameLight = before == toLight;
    DrawNear(collect(RenderQueue::Pass::NearShadow, ViewOf(cascades[0])), sameLight, paint);

    // Centred on the eye rather than ahead of it, so that turning round costs nothing.
    const Cascade wanted = Around(toLight, eye, farRadius);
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
    still.queue = {};
    still.drawn = false;
    nearBefore = {};
    nearBeforeAt.reset();
    restBefore = {};
}

void ShadowMaps::DrawNear(RenderQueue casters, bool sameLight, const PaintDepth& paint) {
    const Cascade& at = cascades[0];
    const bool standing =
        sameLight && nearBeforeAt && nearBeforeAt->center == at.center && nearBeforeAt->radius == at.radius;
    // Depth keeps the nearest at each texel whatever is drawn first, so what stands still may be drawn apart and
    // copied in under the rest, to the same map.
    std::array<std::vector<char>, 3> marked;
    const bool kept = standing && still.drawn && still.toLight == toLight && still.center == at.center &&
                      still.radius == at.radius && Among(still.queue.meshes, casters.meshes, SameMesh, marked[0]) &&
                      Among(still.queue.instanced, casters.instanced, SameCopies, marked[1]) &&
                      Among(still.queue.grounds, casters.grounds, SameGround, marked[2]);
    // What has stood still for two frames among the rest is kept from then on too.
    const bool settling = kept && (AnyStill(restBefore.meshes, casters.meshes, marked[0], SameMesh) ||
                                   AnyStill(restBefore.instanced, casters.instanced, marked[1], SameCopies) ||
                                   AnyStill(restBefore.grounds, casters.grounds, marked[2], SameGround));
    if (standing && (!kept || settling)) {
        // What stood as it stood in the frame before will likely stand so in the next.
        still.queue = EmptyLike(casters);
        SplitStill(nearBefore.meshes, casters.meshes, SameMesh, still.queue.meshes, marked[0]);
        SplitStill(nearBefore.instanced, casters.instanced, SameCopies, still.queue.instanced, marked[1]);
        SplitStill(nearBefore.grounds, casters.grounds, SameGround, still.queue.grounds, marked[2]);
        still.toLight = toLight;
        still.center = at.center;
        still.radius = at.radius;
        still.drawn = true;
        ++stillDrawings;
        glBindFramebuffer(GL_FRAMEBUFFER, still.framebuffer);
        glViewport(0, 0, mapSize, mapSize);
        gl::ClearDepth();
        paint(still.queue, ViewOf(at), {});
    }
    if (standing) {
        gl::Bind(gl::ShadowUnit, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glFramebufferTextureLayer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, maps, 0, 0);
        glDepthMask(GL_TRUE);
        glBlitFramebuffer(0, 0, mapSize, mapSize, 0, 0, mapSize, mapSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, mapSize, mapSize);
        paint(casters, ViewOf(at), {marked[0], marked[1], marked[2]});
        gl::Bind(gl::ShadowUnit, maps);
        KeepRest(casters, marked);
    } else {
        still.drawn = false;
        Draw(0, casters, paint);
        restBefore = {};
    }
    nearBefore = std::move(casters);
    nearBeforeAt = at;
}

void ShadowMaps::KeepRest(const RenderQueue& casters, const std::array<std::vector<char>, 3>& marks) {
    const auto keep = [](const auto& all, const std::vector<char>& marked, auto& rest) {
        rest.clear();
        for (std::size_t at = 0; at < all.size(); ++at)
            if (!marked[at] && MayStandStill(all[at]))
                rest.push_back(all[at]);
    };
    keep(casters.meshes, marks[0], restBefore.meshes);
    keep(casters.instanced, marks[1], restBefore.instanced);
    keep(casters.grounds, marks[2], restBefore.grounds);
}

Mat4 ShadowMaps::NearView(const Atmosphere& atmosphere, Vec3 eye, Vec3 forward) const {
    const Mat4 light = LightOf(atmosphere);
    return ViewOf(light, NearAround(light, atmosphere, eye, forward));
}

ShadowMaps::Cascade ShadowMaps::NearAround(const Mat4& light, const Atmosphere& atmosphere, Vec3 eye, Vec3 forward) {
    const float nearRadius = atmosphere.shadowDistance * 0.6f;
    return Around(light, eye + forward * nearRadius * 0.65f, nearRadius);
}

ShadowMaps::Cascade ShadowMaps::Around(const Mat4& light, Vec3 point, float radius) {
    // Moving by whole texels keeps the edges of shadows from crawling.
    const float texel = 2 * radius / mapSize;
    return {glm::round(Vec3(light * Vec4(point, 1)) / texel) * texel, radius};
}

Mat4 ShadowMaps::ViewOf(const Mat4& light, const Cascade& cascade) {
    return glm::translate(glm::scale(Mat4(1), Vec3(cascade.Scale()) * 2.0f), -cascade.center) * light;
}

void ShadowMaps::Draw(int layer, const RenderQueue& queue, const PaintDepth& paint) {
    gl::Bind(gl::ShadowUnit, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, maps, 0, layer);
    glViewport(0, 0, mapSize, mapSize);
    gl::ClearDepth();

    paint(queue, ViewOf(cascades[static_cast<std::size_t>(layer)]), {});
    gl::Bind(gl::ShadowUnit, maps);
}

bool ShadowMaps::FarCasters::Same(const RenderQueue& other) const {
    if (!std::ranges::equal(queue.meshes, other.meshes, SameMesh) ||
        !std::ranges::equal(queue.instanced, other.instanced, SameCopies) ||
        !std::ranges::equal(queue.grounds, other.grounds, SameGround))
        return false;
    for (std::size_t draw = 0; draw < other.meshes.size(); ++draw)
        if (fading[draw] != FigureBatches::Fades(other.meshes[draw]))
            return false;
    return true;
}

}  // namespace engine
