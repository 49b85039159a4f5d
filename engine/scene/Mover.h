#pragma once

#include "engine/base/Math.h"

namespace engine {

/// A component that wants a say in how its object travels, as a character controller does.
class Mover {
public:
    /// Moves the object by up to `motion`. False if it is switched off and leaves the move to the caller.
    virtual bool TryMove(Vec3 motion) = 0;

protected:
    ~Mover() = default;
};

}  // namespace engine
