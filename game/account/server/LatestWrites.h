#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/core/Engine.h"

/// Keeps the newest backend write of each key until it is stored. A newer write replaces one that is still
/// waiting, and a key has one request in flight at a time, so an older value never lands after a newer one.
/// Only for writes of whole values, each of which makes the ones before it needless.
class LatestWrites {
public:
    /// A character's id, and which of its values the write stores.
    using Key = std::pair<std::string, std::string>;
    using Write = std::function<Task<bool>()>;

    /// Sends the write at once, or as soon as the key's request in flight has been answered. A failed write is
    /// sent again after each of the save's pauses (for as long as it takes while the server stops), and then waits
    /// for a newer one or for `Flush`.
    void Put(Key key, Write write);
    /// Sends what still waits for the character, and completes once each of its keys has been stored or has
    /// failed its attempts. Then it forgets them all. The save on leaving awaits it.
    Task<void> Flush(std::string character) const { return Flush(slots, std::move(character)); }

private:
    struct Slot {
        Write waiting;
        bool sending = false;
    };
    using Slots = std::map<Key, Slot>;

    // Static, with the slots shared, so that a write may outlive its keeper.
    static Task<void> Send(std::shared_ptr<Slots> slots, Key key);
    static Task<void> Flush(std::shared_ptr<Slots> slots, std::string character);

    std::shared_ptr<Slots> slots = std::make_shared<Slots>();
};
