/*
 * Converts clock moments to calendar fields for local time, UTC or a named zone, and formats those
 * fields as text.
 */
#include "engine/base/DateTime.h"

#include <date/tz.h>

#include <ctime>

#include "engine/base/Application.h"

namespace engine {
namespace {

DateTime FromCalendar(const std::tm& time) {
    // `std::tm` counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec};
}

}  // namespace

DateTime DateTime::Local(Moment moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm time{};
    return FromCalendar(*localtime_r(&seconds, &time));
}

DateTime DateTime::Utc(Moment moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm time{};
    return FromCalendar(*gmtime_r(&seconds, &time));
}

DateTime DateTime::InZone(Moment moment, const std::string& zone) {
    // Moves the moment by the zone's offset at that time, then reads it as UTC: 20:00 UTC at +7
    // hours shows as 03:00 the next day.
    return Utc(moment + date::locate_zone(zone)->get_info(moment).offset);
}

DateTime DateTime::Now() {
    return Local(App().WallTime());
}

std::string DateTime::Date() const {
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::string DateTime::ToString() const {
    return fmt::format("{} {:02}:{:02}:{:02}", Date(), hour, minute, second);
}

}  // namespace engine
