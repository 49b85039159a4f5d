#pragma once

#include "game/core/SystemElement.h"

/// Keeps a place in the start-up chain for assets fetched by key, which need no set-up.
class TavrinsAddressableManager : public SystemElement {
public:
    void Initialize() {}
};
