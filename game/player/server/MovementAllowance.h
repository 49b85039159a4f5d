#pragma once

#include "game/core/Engine.h"

/// How far a player may yet move, as metres saved up at the fastest pace that the player may go and spent by each
/// move that is taken. Saving stops at a few seconds' worth, so that a late or bunched sample still fits, while a
/// rest buys no leap. A descent has an allowance of its own, which grows the longer the fall lasts.
class MovementAllowance {
public:
    /// Over the ground and upwards, and how quickly a fall gathers pace, in metres a second.
    struct Pace {
        float fastest = 0;
        float fallAcceleration = 0;
    };

    /// Generous, so that a player who keeps to the pace is never refused.
    static constexpr float Margin = 1.5f;
    static constexpr float SavedSeconds = 2;
    /// What a fall may already have gathered when the samples first show it.
    static constexpr float FallHeadStartSeconds = 1;

    /// Full, as after a move of the server's own.
    void Start(double now, Pace pace);
    /// Whether the move fits; if it does, it is spent.
    bool Take(Vec3 from, Vec3 to, double now, Pace pace);

private:
    void Save(double now, Pace pace);
    float FallSeconds(double now) const { return static_cast<float>(now - levelSince); }

    float ground = 0;
    float descent = 0;
    double savedUntil = 0;
    /// When the last move taken did not go down.
    double levelSince = 0;
};
