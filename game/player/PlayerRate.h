#pragma once

#include <string_view>
#include <utility>

#include "engine/netcode/protocol/RateLimit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/Engine.h"

/// On the server: how often one player may set off something that a person can do only so fast. A burst and
/// then a steady rate are allowed; the first refusal is logged, naming the player, and the rest go unsaid.
class PlayerRate {
public:
    /// `refusal` says what was refused, with `{}` where the player's name goes.
    PlayerRate(double burst, double perSecond, const char* refusal) : limit(burst, perSecond), refusal(refusal) {}

    bool Allows(double now, std::string_view player) {
        if (limit.Spend(now))
            return true;
        if (!std::exchange(told, true))
            LogWarning("{}", fmt::format(fmt::runtime(refusal), player));
        return false;
    }

    /// From `now` on, allows another burst and rate, as when the player takes up what goes at another pace.
    void Change(double now, double burst, double perSecond) { limit.Change(now, burst, perSecond); }

private:
    RateLimit limit;
    const char* refusal;
    bool told = false;
};

/// How fast one kind of call may come: a burst, then a rate; and what its first refusal logs, as for `PlayerRate`.
struct CallPace {
    double burst;
    double perSecond;
    const char* refusal;
};

/// On the server: a player's own rate for one kind of call, kept on the player's object from its first use.
template <const CallPace& pace>
class PlayerCallRate : public Component {
public:
    static bool Allows(Object& player, std::string_view name) {
        return player.GetOrAddComponent<PlayerCallRate>()->rate.Allows(Time().now, name);
    }

private:
    PlayerRate rate{pace.burst, pace.perSecond, pace.refusal};
};
