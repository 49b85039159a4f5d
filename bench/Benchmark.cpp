/*
 * Keeps a table of named benchmarks and runs the one that the command line asks for, beside the
 * helpers that benchmarks share for options, timing and output. The statics of REGISTER_BENCHMARK
 * fill the table as they are initialized, and main then passes everything after the program's name
 * to Run. Run looks up the first argument and hands the benchmark the rest. An unknown name or a
 * bad option value leaves as an exception, through the callback given to RunProgram.
 */
#include "bench/Benchmark.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "engine/base/MainLoop.h"
#include "engine/base/Strings.h"

namespace bench {
namespace {

struct Benchmark {
    const char* summary;
    void (*run)(const Arguments&);
};

// A static inside the function is built on first use, so registrations from other source files
// find the table ready whatever order their statics are initialized in.
std::map<std::string, Benchmark>& Benchmarks() {
    static std::map<std::string, Benchmark> benchmarks;
    return benchmarks;
}

void Run(const Arguments& arguments) {
    // front() needs an element, so an empty command line goes the way of an unknown name: the list
    // is printed and the usage thrown.
    const auto found = arguments.empty() ? Benchmarks().end() : Benchmarks().find(arguments.front());
    if (found != Benchmarks().end())
        return found->second.run({arguments.begin() + 1, arguments.end()});
    for (const auto& [name, benchmark] : Benchmarks())
        fmt::print("  {:12}{}\n", name, benchmark.summary);
    throw std::invalid_argument("usage: tavrin-bench NAME [OPTIONS]");
}

}  // namespace

// The first registration of a name stays; a second leaves the table as it was and gives false.
bool Register(const char* name, const char* summary, void (*run)(const Arguments&)) {
    return Benchmarks().emplace(name, Benchmark{summary, run}).second;
}

int Option(const Arguments& arguments, std::string_view option, int fallback) {
    auto found = std::ranges::find(arguments, option);
    if (found == arguments.end())
        return fallback;
    // An option that ends the line has no value and fails just as a word or a 0 does. The fallback
    // is not checked, so a caller may pass 0 to learn that the option was absent.
    const auto value = ++found == arguments.end() ? std::nullopt : engine::ParseNumber<int>(*found);
    if (!value || *value < 1)
        throw std::invalid_argument(fmt::format("{} takes a number above 0", option));
    return *value;
}

bool Flag(const Arguments& arguments, std::string_view option) {
    return std::ranges::find(arguments, option) != arguments.end();
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Percentile(std::vector<double> samples, double fraction) {
    std::ranges::sort(samples);
    // The index is cut down, not interpolated: of 10 samples, 0.5 gives index 4 and 1 gives the
    // largest. The empty case is settled first, as size() - 1 would wrap around.
    return samples.empty() ? 0 : samples[static_cast<std::size_t>(fraction * (samples.size() - 1))];
}

void PrintFigures(const Figures& figures) {
    std::vector<std::string> members;
    for (const auto& [name, value] : figures)
        members.push_back(fmt::format("\"{}\": {}", name, std::round(value * 100) / 100));
    fmt::print("{{{}}}\n", engine::Join(members, ", "));
}

void AllowManySockets() {
    // A process may raise its soft limit as far as the hard one without privileges. If either call
    // fails, the old limit stays.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

}  // namespace bench

int main(int argc, char** argv) {
    return engine::RunProgram([&] { bench::Run({argv + 1, argv + argc}); });
}
