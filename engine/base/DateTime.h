#pragma once

#include <chrono>
#include <string>

namespace engine {

/// A moment as the calendar and clock of some place show it.
struct DateTime {
    using Moment = std::chrono::system_clock::time_point;

    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static DateTime Local(Moment moment);
    static DateTime Utc(Moment moment);
    /// In a zone such as "Asia/Bangkok"; throws if the zone is unknown.
    static DateTime InZone(Moment moment, const std::string& zone);
    /// The current application's local time.
    static DateTime Now();

    /// "2024-03-09"
    std::string Date() const;
    /// "2024-03-09 14:05:00"
    std::string ToString() const;

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace engine
