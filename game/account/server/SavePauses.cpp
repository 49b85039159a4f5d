#include "game/account/server/SavePauses.h"

Task<bool> Insist(std::function<Task<bool>()> write) {
    for (const float pause : SavePauses) {
        if (co_await write())
            co_return true;
        co_await Delay(pause);
    }
    co_return co_await write();
}
