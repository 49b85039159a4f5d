#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

namespace engine {

/// A view of the world along its object's +Z, onto the screen or into a texture.
/// Its pixels count from the bottom left of whichever it paints.
class Camera : public Component {
public:
    /// What shows where the camera sees nothing. Only `Sky` brings the world's sun, shadows and fog;
    /// with the others, what the camera sees is lit from over its shoulder.
    enum class Background {
        Sky,
        Color,  ///< `backgroundColor`, which may be clear in a texture.
        Keep,   ///< What cameras of lower depth drew.
        Blur,   ///< The same, blurred.
    };

    struct Ray {
        Vec3 origin;
        Vec3 direction;
    };

    /// The enabled camera whose object is tagged "MainCamera", if any.
    static Ref<Camera> Main();

    bool orthographic = false;
    /// Vertical, in degrees.
    float fieldOfView = 50;
    /// Half the height that an orthographic camera shows, in metres.
    float orthographicSize = 5;
    float nearClip = 0.2f;
    float farClip = 900;
    LayerMask layers = LayerMask::All();
    /// Cameras of greater depth are drawn later.
    int depth = 0;
    Background background = Background::Sky;
    Color backgroundColor = Color::Clear;
    /// An overlay is drawn only as part of another camera's `stack`.
    bool overlay = false;
    /// None paints the screen.
    TexturePtr targetTexture;
    FIELDS(orthographic, fieldOfView, orthographicSize, nearClip, farClip, layers, depth, background, backgroundColor,
           overlay, targetTexture)

    /// Overlays drawn over this camera's picture of the screen, in order, while they are enabled.
    /// They keep what is behind them, unless their background is `Color` or `Blur`.
    std::vector<Ref<Camera>> stack;
    /// Left out of this camera's picture, with everything under it, and out of the sharp shadows about its eye, so that
    /// nothing left out leaves its shadow on the ground: the one whom the view has closed in on, for instance, who
    /// would otherwise fill it.
    Ref<Object> hidden;
    /// The one whom the view follows, if anyone, as the player: drawn, their body stands before what is behind it.
    Ref<Object> follows;
    /// Likewise: someone who stands between the view and what it follows, where it could neither look over them nor
    /// stand before them.
    Ref<Object> seenPast;
    /// Others looked past as `seenPast` is, and left out with `sceneryLeftOut`: whoever else fills the picture by the
    /// eye beside them, as a horse beside the knight who leads it.
    std::vector<Ref<Object>> alsoSeenPast;
    /// Likewise: pieces of the scene's own things, such as a bonfire's horn, that stand between the view and what it
    /// follows or so near before it as to fill a corner, while the rest of each thing is still drawn.
    std::vector<Ref<Object>> sceneryLeftOut;
    /// Points that the picture is seen through to: the copies of the ground's props that stand between the eye and
    /// any of them are left out of it, and of its sharp shadows, as where nothing else would show the one whom the view
    /// follows.
    std::vector<Vec3> seenThroughTo;

    bool Sees(int layer) const { return layers.Contains(layer); }
    Vec2 PixelSize() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    /// In these, z is the distance in front of the camera, negative behind it. The viewport runs from 0 to 1.
    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 viewport) const;
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// Starts on the near plane.
    Ray ScreenToRay(Vec2 screen) const;

    void Validate() const;
    /// Half the width and height of what is seen at a distance.
    Vec2 HalfSizeAt(float distance) const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
