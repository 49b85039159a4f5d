#pragma once

#include <fmt/core.h>

#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Writes one line to standard error, or to the current application's sink if it has one.
void WriteLog(LogLevel level, std::string_view line);
void WriteLog(LogLevel level, fmt::string_view format, fmt::format_args arguments);

/// Logs the exception being handled. Call it only inside a `catch`.
void LogCurrentException(std::string_view where);

template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteLog(LogLevel::Info, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteLog(LogLevel::Warning, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteLog(LogLevel::Error, format, fmt::make_format_args(arguments...));
}

/// Runs a callback so that its failure is logged and stops nothing else.
template <class Callback>
void Guarded(std::string_view where, Callback&& callback) {
    try {
        callback();
    } catch (...) {
        LogCurrentException(where);
    }
}

}  // namespace engine
