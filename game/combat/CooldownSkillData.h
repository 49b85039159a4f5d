#pragma once

/// A skill's running cooldown.
struct CooldownSkillData {
    /// Its whole length, in seconds.
    float restTime = 0;
    /// The game time at which it began on this side.
    double startTime = 0;
};
