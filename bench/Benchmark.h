#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Fields.h"

/// Adds a sub-command to `tavrin-bench`. `run` takes the arguments that follow its name.
#define REGISTER_BENCHMARK(name, summary, run) \
    [[maybe_unused]] static const bool ENGINE_JOIN(registered, __COUNTER__) = ::bench::Register(name, summary, run)

namespace bench {

using Arguments = std::vector<std::string>;
using Figures = std::vector<std::pair<std::string, double>>;

bool Register(const char* name, const char* summary, void (*run)(const Arguments&));

/// The number after `option` ("--players"), or `fallback` without that option.
int Option(const Arguments& arguments, std::string_view option, int fallback);
bool Flag(const Arguments& arguments, std::string_view option);
double Milliseconds(const std::function<void()>& work);
/// The value below which `fraction` of the samples lie.
double Percentile(std::vector<double> samples, double fraction);
/// As a JSON object on one line.
void PrintFigures(const Figures& figures);

/// Lifts the limit on open files, for a process that plays many clients.
void AllowManySockets();

}  // namespace bench
