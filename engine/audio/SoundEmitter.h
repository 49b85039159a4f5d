#pragma once

#include "engine/audio/SoundInstance.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays an event on its object for as long as it is enabled: a river, a fire, the wind.
class SoundEmitter : public Component {
public:
    EventReference event;

    FIELDS(event)

private:
    void OnEnable() override;
    void OnDisable() override;

    SoundInstance instance;
};

}  // namespace engine
