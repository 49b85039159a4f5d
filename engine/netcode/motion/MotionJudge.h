#pragma once

#include "engine/netcode/motion/MotionSample.h"

namespace engine {

/// Weighs an owner's samples on the server before its object takes them. A sample that it refuses moves nothing
/// there and reaches no observer, so the object stays where the judge last let it be.
class MotionJudge {
public:
    virtual bool Admits(const MotionSample& sample) = 0;

protected:
    ~MotionJudge() = default;
};

}  // namespace engine
