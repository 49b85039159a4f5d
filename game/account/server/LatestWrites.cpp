/*
 * Each key has a slot, and a loop in Send empties it: Put fills the slot and starts that loop
 * unless it is already running. Flush restarts the character's idle loops that still hold a write,
 * waits until none of them is sending, and only then erases the slots.
 */
#include "game/account/server/LatestWrites.h"

#include <algorithm>

#include "game/account/server/SavePauses.h"

namespace {

/// Marks a key as sending for as long as it is in scope, however the sending ends.
class Sending {
public:
    explicit Sending(bool& flag) : flag(flag) { flag = true; }
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;
    ~Sending() { flag = false; }

private:
    bool& flag;
};

}  // namespace

void LatestWrites::Put(Key key, Write write) {
    Slot& slot = (*slots)[key];
    slot.waiting = std::move(write);
    if (!slot.sending)
        Send(slots, std::move(key)).Forget();
}

Task<void> LatestWrites::Send(std::shared_ptr<Slots> slots, Key key) {
    // A slot is erased only while it is not sending, so the reference holds.
    Slot& slot = (*slots)[key];
    const Sending sending(slot.sending);
    std::size_t failures = 0;
    while (slot.waiting) {
        Write write = std::exchange(slot.waiting, nullptr);
        if (co_await write()) {
            failures = 0;
            continue;
        }
        // A write that arrived during the await is newer, so the failed one goes back only into an
        // empty slot.
        if (!slot.waiting)
            slot.waiting = std::move(write);
        // The count is passed before it is raised: the first failure asks with 0 and waits 1
        // second, the second with 1 and waits 2.
        const std::optional<float> pause = PauseAfter(failures++);
        if (!pause)
            break;
        co_await Delay(*pause);
    }
}

Task<void> LatestWrites::Flush(std::shared_ptr<Slots> slots, std::string character) {
    const auto isTheCharacters = [&](const auto& entry) { return entry.first.first == character; };
    for (auto& [key, slot] : *slots)
        if (key.first == character && slot.waiting && !slot.sending)
            Send(slots, key).Forget();
    co_await Until([&] {
        return std::ranges::none_of(*slots,
                                    [&](const auto& entry) { return isTheCharacters(entry) && entry.second.sending; });
    });
    std::erase_if(*slots, isTheCharacters);
}
