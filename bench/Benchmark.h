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

bool Register(const char* name, const char* summary, void (*run)(const Arguments&));

/// The number after `option` ("--players"), or `fallback` without that option.
int Option(const Arguments& arguments, std::string_view option, int fallback);
double Milliseconds(const std::function<void()>& work);
/// The value below which `fraction` of the samples lie.
double Percentile(std::vector<double> samples, double fraction);

}  // namespace bench
