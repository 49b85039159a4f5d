#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// The sun, the sky and the air. It starts as a fair, warm afternoon.
struct Atmosphere {
    /// The way the light travels.
    Vec3 sunDirection{0.45f, -0.68f, 0.48f};
    Color sunColor = Color::FromBytes(255, 238, 200);
    float sunIntensity = 0.9f;
    /// What lights the shade, from above and from below.
    Color skyLight = Color::FromBytes(172, 183, 208);
    Color groundLight = Color::FromBytes(168, 154, 134);
    Color zenithColor = Color::FromBytes(74, 140, 220);
    Color horizonColor = Color::FromBytes(206, 226, 238);
    /// From 0, clear, to 1, overcast.
    float cloudCover = 0.42f;
    float fogStart = 35;
    /// Where the fog hides everything; never beyond the camera's far plane.
    float fogEnd = 900;
    /// 0 saves drawing the shadows at all.
    float shadowStrength = 0.88f;
    /// How far ahead the sharp shadows reach, which figures cast too. Scenery casts softer ones well beyond.
    float shadowDistance = 44;
    FIELDS(sunDirection, sunColor, sunIntensity, skyLight, groundLight, zenithColor, horizonColor, cloudCover, fogStart,
           fogEnd, shadowStrength, shadowDistance)
};

/// Gives its atmosphere to the world while it is the one enabled last.
class Environment : public Component, public Atmosphere {
public:
    /// The default atmosphere when there is no environment.
    static const Atmosphere& Current();

    void Validate() const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
