/*
 * Passes log lines to the application's sink or, without one, to a coloured logger on standard
 * error. Formatted lines and exceptions end up in the plain WriteLog, which first asks the
 * thread's innermost LogGate.
 */
#include "engine/base/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "engine/base/Application.h"
#include "engine/base/LogGate.h"

namespace engine {
namespace {

// Head of this thread's chain of gates, linked through `outer`.
thread_local const LogGate* gate = nullptr;

spdlog::logger& StandardError() {
    static spdlog::logger logger = [] {
        spdlog::logger made("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        made.set_pattern("%H:%M:%S.%e %^%-7l%$ %v");
        return made;
    }();
    return logger;
}

}  // namespace

LogGate::LogGate(std::function<bool()> admit, bool informationToo)
    : admit(std::move(admit)), informationToo(informationToo), outer(std::exchange(gate, this)) {}

// Gates must end in reverse order of their creation, on the thread that made them, or the chain
// would point to a dead one.
LogGate::~LogGate() {
    gate = outer;
}

void WriteLog(LogLevel level, std::string_view line) {
    if (gate && !gate->Admits(level == LogLevel::Info))
        return;
    if (Application* app = Application::Current(); app && app->Options().logSink) {
        app->Options().logSink(level, line);
        return;
    }
    // Indexed by LogLevel, so the order must match that enumeration.
    constexpr spdlog::level::level_enum levels[] = {spdlog::level::info, spdlog::level::warn, spdlog::level::err};
    StandardError().log(levels[static_cast<int>(level)], spdlog::string_view_t(line.data(), line.size()));
}

void WriteLog(LogLevel level, fmt::string_view format, fmt::format_args arguments) {
    WriteLog(level, fmt::vformat(format, arguments));
}

void LogCurrentException(std::string_view where) {
    try {
        // Rethrowing recovers the exception's type; with none being handled it would end the
        // program.
        throw;
    } catch (const std::exception& error) {
        LogError("{} failed: {}", where, error.what());
    } catch (...) {
        LogError("{} failed", where);
    }
}

}  // namespace engine
