#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// The ears: sounds with a place are heard from this object's position and rotation. Of several,
/// the one enabled last hears; without any, the world's origin does.
class AudioListener : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
