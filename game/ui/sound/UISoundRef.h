#pragma once

#include <map>

#include "engine/audio/SoundEvent.h"
#include "game/core/Engine.h"

/// The event of each `UIEnums` member, by the member's name. It loads only if it names exactly those.
struct UISoundRef : Asset {
    std::map<std::string, EventReference> events;

    void Decode(const DataNode& node);
};
