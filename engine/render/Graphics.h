#pragma once

#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class Device;

/// Draws the application: `Service<Graphics>()`.
///
/// With a window open, every frame is drawn. With `Devices::Offscreen` a frame is drawn only when its
/// picture is asked for, and the device is not even opened before that. With `Devices::None` nothing
/// is ever drawn and pictures come back clear.
class Graphics {
public:
    Graphics();
    ~Graphics();

    /// Throws if there is no display to open it on.
    void OpenWindow(const std::string& title, int width, int height);

    /// Draws the present state of the screen.
    Picture Screenshot();
    /// A copy of a render target, after the enabled cameras that aim at it have painted it.
    TexturePtr ReadBack(const TexturePtr& renderTarget);
    /// How many times the sun's wide shadows have been drawn, which is seldom while the scenery stands still.
    int FarShadowsDrawn() const;
    /// How many times what stands still among the casters of the sun's sharp shadows has been drawn apart, which
    /// is seldom while the eye and the scenery stand still.
    int StillShadowsDrawn() const;

    /// Raised when a frame is drawn, for what lies over the cameras' pictures.
    Event<DrawList&> drawScreen;
    /// Raised when a camera is drawn, for flat things that stand in its world: first before its sprites and
    /// particles of order 0 and above, for those that lie under them, then after them all.
    Event<const Camera&, DrawList&> drawWorldUnder, drawWorld;

private:
    /// Null when there is to be none.
    Device* Open();
    void Present();

    std::unique_ptr<Device> device;
};

}  // namespace engine
