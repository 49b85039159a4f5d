/*
 * Counts events per key in windows that open with a key's first event after the last one ran out,
 * each call holding the tally's own lock throughout.
 */
#include "services/backend/Limits.h"

namespace local_backend {

bool Tally::Full(const std::string& key, std::int64_t now) {
    const std::scoped_lock lock(mutex);
    return most > 0 && Current(key, now).count >= most;
}

void Tally::Count(const std::string& key, std::int64_t now) {
    const std::scoped_lock lock(mutex);
    ++Current(key, now).count;
}

bool Tally::Take(const std::string& key, std::int64_t now) {
    const std::scoped_lock lock(mutex);
    Window& current = Current(key, now);
    if (most > 0 && current.count >= most)
        return false;
    ++current.count;
    return true;
}

Tally::Window& Tally::Current(const std::string& key, std::int64_t now) {
    // Sweeping waits for the table to grow, which spreads its cost: if 300 windows survive, the
    // next sweep comes at 2 * 300 + 1024 = 1624.
    if (windows.size() >= sweepAt) {
        std::erase_if(windows, [&](const auto& entry) { return now - entry.second.start >= window; });
        sweepAt = 2 * windows.size() + 1024;
    }
    Window& current = windows[key];
    if (now - current.start >= window)
        current = {.start = now};
    return current;
}

}  // namespace local_backend
