#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace local_backend {

/// How often one address may try to sign in, and one account may be guessed at. Zero lifts a limit.
struct LimitOptions {
    /// Sign-ins, sign-ups and password resets from one address in a minute.
    int signInsPerMinute = 20;
    /// New guest accounts from one address in an hour.
    int guestsPerHour = 10;
    /// Wrong passwords, or wrong PINs, for one account in a quarter of an hour; the account then
    /// refuses both the wrong and the right one until the quarter has passed.
    int missesPerAccount = 10;
};

/// Counts events by key over fixed windows of time. It lives in memory, so a restart forgets it, and
/// it has a lock of its own, so that a refusal costs neither the database nor a password's hashing.
class Tally {
public:
    /// At most `most` events in `window` seconds; with `most` 0, any number.
    Tally(int most, std::int64_t window) : most(most), window(window) {}

    /// True when the key has had its most in the present window.
    bool Full(const std::string& key, std::int64_t now);
    void Count(const std::string& key, std::int64_t now);
    /// Counts the event and returns true, unless the key is full.
    bool Take(const std::string& key, std::int64_t now);

private:
    struct Window {
        std::int64_t start = 0;
        int count = 0;
    };

    /// The key's window, begun anew once it has passed. Old windows are swept out as the table grows.
    Window& Current(const std::string& key, std::int64_t now);

    const int most;
    const std::int64_t window;
    std::mutex mutex;
    std::map<std::string, Window> windows;
    std::size_t sweepAt = 1024;
};

/// The tallies of one backend.
struct Limits {
    explicit Limits(const LimitOptions& options)
        : signIns(options.signInsPerMinute, 60),
          guests(options.guestsPerHour, 60 * 60),
          misses(options.missesPerAccount, 15 * 60) {}

    Tally signIns;
    Tally guests;
    /// Keyed by what was missed and whose: "password " + e-mail address, "pin " + account.
    Tally misses;
};

}  // namespace local_backend
