/*
 * Turns a camera's pose and lens settings into matrices, and converts points between world,
 * viewport and pixels. The projection and the conversions both take their extent from HalfSizeAt,
 * so they agree with each other. Enabling a camera puts it in the shared roster, where Main takes
 * the first with the right tag.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/base/Roster.h"
#include "engine/content/Registry.h"
#include "engine/render/Screen.h"

namespace engine {

REGISTER_COMPONENT(Camera);

Ref<Camera> Camera::Main() {
    for (const Ref<Camera>& camera : Service<Roster<Camera>>().Members())
        if (camera->GetObject().Tag() == "MainCamera")
            return camera;
    return {};
}

Vec2 Camera::PixelSize() const {
    return targetTexture ? Vec2(targetTexture->Width(), targetTexture->Height()) : Service<Screen>().Size();
}

Mat4 Camera::ViewMatrix() const {
    // The world is first moved by the negated position, then turned; the other order would swing
    // it about the wrong point.
    return glm::translate(glm::mat4_cast(glm::inverse(GetObject().Rotation())), -Position());
}

Mat4 Camera::ProjectionMatrix() const {
    const Vec2 half = HalfSizeAt(nearClip);
    return orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip)
                        : glm::perspectiveLH_NO(fieldOfView * DegreesToRadians, half.x / half.y, nearClip, farClip);
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
    const Vec3 local = glm::inverse(GetObject().Rotation()) * (world - Position());
    // Keeps the division finite for a point level with the eye; the z returned is still the true
    // one.
    const float distance = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    return {Vec2(local) / HalfSizeAt(distance) * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    return WorldToViewport(world) * Vec3(PixelSize(), 1);
}

Vec3 Camera::ViewportToWorld(Vec3 viewport) const {
    const Vec3 local((Vec2(viewport) * 2.0f - 1.0f) * HalfSizeAt(viewport.z), viewport.z);
    return Position() + GetObject().Rotation() * local;
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    return ViewportToWorld(screen / Vec3(PixelSize(), 1));
}

Camera::Ray Camera::ScreenToRay(Vec2 screen) const {
    const Vec3 origin = ScreenToWorld({screen, nearClip});
    // Two points on the same pixel give the direction for both lenses; in an orthographic view
    // these rays come out parallel.
    return {origin, Normalized(ScreenToWorld({screen, farClip}) - origin)};
}

void Camera::Validate() const {
    if (nearClip <= 0 || farClip <= nearClip)
        throw std::invalid_argument("nearClip must lie between 0 and farClip");
    if (fieldOfView <= 0 || fieldOfView >= 180 || orthographicSize <= 0)
        throw std::invalid_argument("fieldOfView must lie between 0 and 180, and orthographicSize above 0");
    if (targetTexture && !targetTexture->IsRenderTarget())
        throw std::invalid_argument("targetTexture must be a RenderTexture");
}

void Camera::OnEnable() {
    Service<Roster<Camera>>().Add(*this);
}

void Camera::OnDisable() {
    Service<Roster<Camera>>().Remove(*this);
}

Vec2 Camera::HalfSizeAt(float distance) const {
    const Vec2 pixels = PixelSize();
    // An orthographic height ignores the distance: size 5 on 1920 by 1080 pixels gives a
    // half-width of 5 * 1920 / 1080 = 8.89.
    const float height = orthographic ? orthographicSize : distance * std::tan(fieldOfView * DegreesToRadians / 2);
    return {height * pixels.x / pixels.y, height};
}

}  // namespace engine
