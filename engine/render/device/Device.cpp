/*
 * Draws a frame from the enabled cameras, to the window or into a picture. Textures that cameras
 * paint come first, then the world into a surface of its own size and sampling, and last the
 * screen, with the remaining cameras and the interface on top. When the world has shadows, one
 * walk over the renderers fills the queues of several views ahead, and the shadow update and
 * `DrawView` pick them up. The views share one draw list and one uniform buffer, so each must
 * flush and refill them before the next. The window's context must be current throughout.
 */
#include "engine/render/device/Device.h"

#include <GLES3/gl3.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/base/Roster.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Graphics.h"
#include "engine/render/Patterns.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

/// The shaders' `Frame`, member for member.
struct FrameBlock {
    // Only matrices and four-part vectors stand here, which std140 rules lay out without padding;
    // loose scalars travel in spare fourth parts.
    Mat4 viewProjection;
    Mat4 toLight;
    std::array<Vec4, 2> shadowScale;
    std::array<Vec4, 2> shadowOffset;
    Vec4 eye;
    Vec4 toSun;
    Vec4 sunLight;
    Vec4 skyLight;
    Vec4 groundLight;
    Vec4 zenith;
    Vec4 horizon;
    Vec4 fog;
};

// Squaring undoes a gamma of 2: a channel of 0.5 becomes 0.25.
Vec4 AsLight(Color color) {
    return {color.r * color.r, color.g * color.g, color.b * color.b, 0};
}

bool HasOwnBackground(const Camera& camera) {
    return camera.background == Camera::Background::Sky || camera.background == Camera::Background::Color;
}

/// Only such a camera has the world's sun, shadows and fog. Others show portraits and maps.
bool IsOutdoors(const Camera& camera) {
    return !camera.orthographic && camera.background == Camera::Background::Sky;
}

/// A portrait is lit from over the camera's shoulder, whichever way its subject faces.
Vec3 ToSun(const Camera& camera) {
    // Both directions are the way the light travels, so they are negated. For a portrait that is
    // right, down and forward of the camera, which puts the light behind its left shoulder.
    return -Normalized(IsOutdoors(camera) ? Environment::Current().sunDirection
                                          : camera.GetObject().Rotation() * Vec3(0.45f, -0.5f, 0.75f));
}

bool WantsShadows(const Camera& camera) {
    return IsOutdoors(camera) && Environment::Current().shadowStrength > 0;
}

/// The cameras that show on the screen, in the order they are drawn.
std::vector<const Camera*> ScreenCameras() {
    // Sorted by depth; cameras of equal depth stay in the order they were enabled.
    std::multimap<int, const Camera*> bases;
    for (const Ref<Camera>& camera : Service<Roster<Camera>>().Members())
        if (!camera->overlay && !camera->targetTexture)
            bases.emplace(camera->depth, camera.Get());

    std::vector<const Camera*> shown;
    for (const auto& [depth, base] : bases) {
        // A base that fills its background covers all that came before, so none of it needs
        // drawing: with sky cameras at depths 0 and 5, the first and its overlays are dropped.
        if (HasOwnBackground(*base))
            shown.clear();
        shown.push_back(base);
        for (const Ref<Camera>& overlay : base->stack) {
            if (!overlay || !overlay->IsActiveAndEnabled())
                continue;
            if (overlay->background == Camera::Background::Color)
                shown.clear();
            shown.push_back(overlay.Get());
        }
    }
    return shown;
}

Mat4 ScreenToClip() {
    const Vec2 size = Service<Screen>().Size();
    // Pixels count from the bottom left: on a screen of 1280 by 720, (640, 360) lands at the
    // middle of clip space, (0, 0).
    return glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -1e5f, 1e5f);
}

RenderQueue EmptyQueue(const Camera& camera, RenderQueue::Pass pass, const Mat4& viewProjection) {
    const Object& object = camera.GetObject();
    RenderQueue queue{.pass = pass,
                      .frustum = Frustum(viewProjection),
                      .eye = object.Position(),
                      .right = object.Right(),
                      .up = object.Up(),
                      .forward = object.Forward()};
    if (queue.LeavesOutAsThePicture())
        queue.seenThroughTo = camera.seenThroughTo;
    return queue;
}

// The result points at the queue, which must not move until the renderers have been collected.
Collection CollectionOf(const Camera& camera, RenderQueue& queue) {
    // What the picture leaves out casts no sharp shadow either, which would be a shadow of nothing.
    if (!queue.LeavesOutAsThePicture())
        return {&queue};
    return {&queue, camera.hidden ? &*camera.hidden : nullptr, camera.seenPast ? &*camera.seenPast : nullptr,
            camera.sceneryLeftOut};
}

RenderQueue Collect(const Camera& camera, RenderQueue::Pass pass, const Mat4& viewProjection) {
    RenderQueue queue = EmptyQueue(camera, pass, viewProjection);
    const Collection collection = CollectionOf(camera, queue);
    CollectRenderers(std::span(&collection, 1), camera.layers);
    return queue;
}

Mat4 ViewProjection(const Camera& camera) {
    return camera.ProjectionMatrix() * camera.ViewMatrix();
}

}  // namespace

Device::Device(const std::string& title, int width, int height, Window::Mode mode)
    : window(title, width, height, mode), noise(std::make_shared<Texture>(PaintNoise())) {
    noise->repeat = true;
    cache.Bind(gl::NoiseUnit, noise);
    // This also binds the buffer to the general target, so the next call gives it its room. The
    // numbered binding stays, and `SetFrameBlock` only has to replace the contents.
    glBindBufferBase(GL_UNIFORM_BUFFER, gl::FrameBlock, frameBlock);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_STREAM_DRAW);
    Service<World>().SceneUnloading.Add(this, [this](Scene&) { shadows.ForgetScenery(); });
}

Device::~Device() {
    // The members are destroyed after this body, and GL objects can only be deleted while their
    // context is current.
    window.MakeCurrent();
}

void Device::DrawToWindow() {
    window.MakeCurrent();
    DrawFrame(nullptr);
    window.Present();
}

Picture Device::DrawToPicture() {
    window.MakeCurrent();
    const Screen& screen = Service<Screen>();
    snapshot.Resize(screen.Width(), screen.Height(), 0);
    DrawFrame(&snapshot);
    return snapshot.Read();
}

Picture Device::ReadBack(const TexturePtr& renderTarget) {
    window.MakeCurrent();
    // Paints the texture anew, so that the result shows the world as it is now and not as of the
    // last frame.
    for (const Ref<Camera>& camera : Service<Roster<Camera>>().Members())
        if (camera->targetTexture == renderTarget)
            DrawInto(camera->targetTexture, *camera);
    return SurfaceOf(renderTarget).Read();
}

void Device::DrawFrame(const gl::Surface* output) {
    const Screen& screen = Service<Screen>();
    const std::vector<const Camera*> cameras = ScreenCameras();
    const auto blurring = std::ranges::find(cameras, Camera::Background::Blur, &Camera::background);
    const Camera* portrait = blurring == cameras.end() ? nullptr : *blurring;
    // The front camera is an overlay if one with a plain color has cleared the list. It is then
    // drawn straight to the screen, like the others.
    const bool hasWorld = !cameras.empty() && HasOwnBackground(*cameras.front()) && !cameras.front()->overlay;

    // Nothing collected for a frame that did not end serves another.
    collected.clear();
    nearCollected.reset();
    std::vector<const Camera*> painting;
    for (const Ref<Camera>& camera : Service<Roster<Camera>>().Members())
        if (camera->targetTexture)
            painting.push_back(camera.Get());
    if (hasWorld && WantsShadows(*cameras.front()))
        CollectAhead(*cameras.front(), painting);
    // Before the world and the screen, since either may show these textures.
    for (const Camera* camera : painting)
        DrawInto(camera->targetTexture, *camera);

    if (hasWorld)
        DrawWorld(*cameras.front(), portrait != nullptr);
    // The screen has no multisampling, and rough edges would stand out against a blur.
    if (portrait) {
        if (!foreground || Vec2(foreground->Width(), foreground->Height()) != screen.Size())
            foreground = Texture::CreateRenderTarget(screen.Width(), screen.Height());
        DrawInto(foreground, *portrait);
    }

    // Bound only now, because the steps above draw into surfaces of their own and would have
    // replaced it.
    output ? output->Begin() : gl::BeginWindow(screen.Width(), screen.Height());
    // `DrawView` clears no colors, so an overlay in front gets its background here.
    gl::ClearColor(cameras.empty() ? Color::Black : cameras.front()->backgroundColor.WithAlpha(1));
    if (hasWorld)
        world.StretchOver(screen.Width(), screen.Height());
    // The front camera is already in the stretched world and is passed over.
    for (const Camera* camera : std::span(cameras).subspan(hasWorld ? 1 : 0)) {
        if (camera == portrait) {
            list.AddQuad(foreground, Vec2(0), screen.Size(), Color::White);
            FlushList(ScreenToClip(), false);
        } else {
            DrawView(*camera, false, false);
        }
    }

    Service<Graphics>().drawScreen.Raise(list);
    FlushList(ScreenToClip(), false);
    painter.Sweep();
    cache.Sweep();
}

// The list is shared by all views, so it must be painted and emptied before anything is written
// for another matrix.
void Device::FlushList(const Mat4& toClip, bool testDepth) {
    painter.PaintList(list, toClip, testDepth);
    list.Clear();
}

gl::Surface& Device::SurfaceOf(const TexturePtr& renderTarget) {
    gl::Surface& surface = cache.SurfaceOf(renderTarget);
    surface.Resize(renderTarget->Width(), renderTarget->Height(), 4);
    return surface;
}

void Device::DrawInto(const TexturePtr& renderTarget, const Camera& camera) {
    const gl::Surface& surface = SurfaceOf(renderTarget);
    surface.Begin();
    // A camera without a background of its own leaves clear pixels around its subject; through
    // them the blurred world shows behind a portrait.
    gl::ClearColor(HasOwnBackground(camera) ? camera.backgroundColor : Color::Clear);
    DrawView(camera, camera.background == Camera::Background::Sky, false);
    surface.Resolve();
}

void Device::DrawWorld(const Camera& camera, bool blurred) {
    // Must come before `world.Begin`: painting the shadow maps changes the bound surface and the
    // frame block.
    if (WantsShadows(camera))
        UpdateShadows(camera);

    const Screen& screen = Service<Screen>();
    // A screen of 1280 by 720 at a scale of 0.5 gives 640 by 360. The scale is held from 0.1 to 2,
    // and a side never falls below one pixel.
    const glm::ivec2 size = glm::max(screen.Size() * std::clamp(screen.renderScale, 0.1f, 2.0f), 1.0f);
    world.Resize(size.x, size.y, screen.multisampling);
    world.Begin();
    gl::ClearColor(camera.backgroundColor.WithAlpha(1));
    DrawView(camera, camera.background == Camera::Background::Sky, WantsShadows(camera));
    world.Resolve();
    if (blurred)
        world.Blur(blurSteps);
}

// Fills the queues for the near shadows, the world's picture and the painting cameras in a single
// walk, for `UpdateShadows` and `DrawView` to take.
void Device::CollectAhead(const Camera& world, std::span<const Camera* const> painting) {
    const Mat4 nearView = shadows.NearView(Environment::Current(), world.Position(), world.GetObject().Forward());
    RenderQueue shadow = EmptyQueue(world, RenderQueue::Pass::NearShadow, nearView);
    const auto picture = [](const Camera& camera) {
        const Mat4 viewProjection = ViewProjection(camera);
        return Collected{&camera, viewProjection, EmptyQueue(camera, RenderQueue::Pass::Color, viewProjection)};
    };
    collected.reserve(painting.size() + 1);
    collected.push_back(picture(world));
    for (const Camera* camera : painting)
        collected.push_back(picture(*camera));

    // The picture, drawn from the same eye as its near shadows, then works out once with them what the two views
    // share, and the cameras that paint textures, which mostly look at layers of their own, cost no walk of theirs.
    std::vector<Collection> all{CollectionOf(world, shadow)};
    all.front().layers = world.layers;
    LayerMask layers = world.layers;
    // The pointers into `collected` are taken only once it is complete, since growing it could
    // move the queues. Each collection keeps its own camera's layers, while the walk covers them
    // all together.
    for (Collected& one : collected) {
        all.push_back(CollectionOf(*one.camera, one.queue));
        all.back().layers = one.camera->layers;
        layers = layers | one.camera->layers;
    }
    CollectRenderers(all, layers);
    // Moved only after the walk, which writes to `shadow` through a pointer.
    nearCollected.emplace(nearView, std::move(shadow));
}

void Device::UpdateShadows(const Camera& camera) {
    const auto collect = [&](RenderQueue::Pass pass, const Mat4& viewProjection) {
        // The queue collected ahead serves once, and only if the matrix is still exactly the same.
        // Otherwise, and for the other passes, the renderers are walked here.
        if (pass == RenderQueue::Pass::NearShadow && nearCollected && nearCollected->first == viewProjection) {
            RenderQueue shadow = std::move(nearCollected->second);
            nearCollected.reset();
            return shadow;
        }
        return Collect(camera, pass, viewProjection);
    };
    const auto paint = [&](const RenderQueue& queue, const Mat4& viewProjection, const RenderQueue::LeftOut& leftOut) {
        // Without shadows, so that their strength is 0 while the maps themselves are being
        // painted.
        SetFrameBlock(camera, viewProjection, false);
        painter.PaintSolids(queue, leftOut);
    };
    shadows.Update(Environment::Current(), camera.Position(), camera.GetObject().Forward(), collect, paint);
}

// Draws into the bound surface, whose colors the caller has prepared. Only the depth is cleared,
// so a camera drawn over another is not hidden by the earlier one's solids.
void Device::DrawView(const Camera& camera, bool withSky, bool withShadows) {
    const Mat4 projection = camera.ProjectionMatrix();
    const Mat4 viewProjection = projection * camera.ViewMatrix();
    const auto ahead = std::ranges::find(collected, &camera, &Collected::camera);
    // A camera that has moved since the walk has another matrix, and its view is collected afresh.
    const RenderQueue queue = ahead != collected.end() && ahead->viewProjection == viewProjection
                                  ? std::move(ahead->queue)
                                  : Collect(camera, RenderQueue::Pass::Color, viewProjection);
    // Erased whether it matched or not, so that a stale queue cannot serve a later view.
    if (ahead != collected.end())
        collected.erase(ahead);
    SetFrameBlock(camera, viewProjection, withShadows);

    gl::ClearDepth();
    painter.PaintSolids(queue);
    if (withSky) {
        // For a perspective camera, 1 / `projection[1].y` is the tangent of half the vertical
        // angle, about 0.47 at 50 degrees. The scale widens the picture's corners into view rays,
        // and the rotation then turns them into the world.
        const Vec3 spread = camera.orthographic ? Vec3(1) : Vec3(1 / projection[0].x, 1 / projection[1].y, 1);
        painter.PaintSky(glm::scale(glm::mat4_cast(camera.GetObject().Rotation()), spread));
    }
    // Water and translucent meshes follow the solids and the sky, which have to be there to show
    // through. Without ground in view the water gets no height field.
    painter.PaintWater(queue, queue.grounds.empty() ? nullptr : queue.grounds.front().field);
    painter.PaintTranslucentMeshes(queue);

    // The flat things that lie under the sprites and particles go over those below order 0, such as a map's picture.
    bool underDrawn = false;
    for (const RenderQueue::BlendedDraw& draw : queue.blended) {
        // With draws of order -1, 0 and 3, the event is raised once, just before the one of order
        // 0.
        if (!underDrawn && draw.order >= 0) {
            Service<Graphics>().drawWorldUnder.Raise(camera, list);
            underDrawn = true;
        }
        draw.write(list);
        // What one draw sets, such as a sprite's transform, must not carry over to the next.
        list.ResetState();
    }
    // Still raised when nothing of order 0 or above was queued, so listeners hear it once for each
    // view.
    if (!underDrawn)
        Service<Graphics>().drawWorldUnder.Raise(camera, list);
    Service<Graphics>().drawWorld.Raise(camera, list);
    FlushList(viewProjection, true);
}

void Device::SetFrameBlock(const Camera& camera, const Mat4& viewProjection, bool withShadows) {
    const Atmosphere& air = Environment::Current();
    const auto& [sharp, wide] = shadows.Cascades();
    // Fog from 100 to 500 with a far plane at 300 has a depth of 200 and a factor of 0.005. If the
    // far plane lies before the fog's start, the depth is not positive and the factor becomes 0.
    const float fogDepth = std::min(air.fogEnd, camera.farClip) - air.fogStart;
    const bool foggy = IsOutdoors(camera) && fogDepth > 0;
    // Seconds wrap before a float becomes too coarse to move the waves smoothly.
    const auto seconds = static_cast<float>(std::fmod(Time().now, 10000));

    const FrameBlock block{
        .viewProjection = viewProjection,
        .toLight = shadows.ToLight(),
        .shadowScale = {sharp.Scale(), wide.Scale()},
        .shadowOffset = {sharp.Offset(), wide.Offset()},
        .eye = {camera.Position(), seconds},
        .toSun = {ToSun(camera), withShadows ? air.shadowStrength : 0},
        .sunLight = AsLight(air.sunColor) * air.sunIntensity,
        .skyLight = AsLight(air.skyLight),
        .groundLight = AsLight(air.groundLight),
        .zenith = {air.zenithColor.r, air.zenithColor.g, air.zenithColor.b, air.cloudCover},
        .horizon = {air.horizonColor.r, air.horizonColor.g, air.horizonColor.b, 0},
        .fog = {air.fogStart, foggy ? 1 / fogDepth : 0, 0, 0},
    };
    glBindBuffer(GL_UNIFORM_BUFFER, frameBlock);
    // Replaces the whole store, so draws already issued keep the values they were given.
    glBufferData(GL_UNIFORM_BUFFER, sizeof block, &block, GL_STREAM_DRAW);
}

}  // namespace engine
