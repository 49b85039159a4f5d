#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/content/Clip.h"

namespace engine {

class DataNode;
class Object;

/// Keys for one object's local transform and active flag over a state's normalised time, for things
/// that have no skeleton: a switch's knob, a speech bubble, a fire that lights.
struct ObjectTrack {
    std::string target;  ///< The name of an object below the animator's, or "." for that object itself.
    Curve<Vec3> position;
    Curve<Vec3> rotation;  ///< Euler angles, so that a key may be more than half a turn from the last.
    Curve<Vec3> scale;
    Curve<float> active;

    void Decode(const DataNode& node);
    Ref<Object> FindTarget(Object& owner) const;
    void Apply(Object& owner, float time) const;
};

}  // namespace engine
