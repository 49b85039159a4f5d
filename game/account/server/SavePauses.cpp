/*
 * Chooses the pause after a failed write and runs the retry loop that lives by it.
 */
#include "game/account/server/SavePauses.h"

std::optional<float> PauseAfter(std::size_t failures) {
    const ServerStop& stop = Service<ServerStop>();
    if (stop.givenUp)
        return std::nullopt;
    if (failures < SavePauses.size())
        return SavePauses[failures];
    // The fifth failure in a row arrives here as 4, past the table, and is retried only while
    // everyone is saved.
    if (stop.savingEveryone)
        return SavePauses.back();
    return std::nullopt;
}

Task<bool> Insist(std::function<Task<bool>()> write) {
    for (std::size_t failures = 0;; ++failures) {
        if (co_await write())
            co_return true;
        const std::optional<float> pause = PauseAfter(failures);
        if (!pause)
            co_return false;
        co_await Delay(*pause);
    }
}
