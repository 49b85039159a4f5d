#pragma once

#include "game/core/Singleton.h"

/// Keeps its object above the local player, looking down. It must not start before that player exists.
class MinimapBehavior : public Singleton<MinimapBehavior> {
public:
    Vec3 offset{0, 100, 0};
    FIELDS(offset)

    Ref<Object> Target;

    bool IsUpdate() const { return IsEnabled(); }
    void SetIsUpdate(bool follow) { SetEnabled(follow); }

private:
    void OnStart() override;
    void PhysicsUpdate() override;
};
