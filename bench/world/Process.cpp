/*
 * Starts child processes, follows them to their end, and reads the processor time and memory of a
 * process. The constructor forks: the parent returns at once with the child's id, while the child
 * turns its stderr into the log, runs its body and exits. After that the parent knows the child
 * only through `waitpid`, whose status `IsRunning` stores, and through the log, which is read anew
 * for every question. `ReportErrors` does not poll, so the end of the process must have been seen
 * before it is called.
 */
#include "bench/world/Process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "engine/base/Files.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Strings.h"

using namespace engine;

namespace bench {
namespace {

constexpr double Patience = 60;

double SecondsOn(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

}  // namespace

void BecomeProgram(const std::string& name) {
    // `execl` returns only if it failed. The working directory and the redirected stderr outlast
    // it, so a child that becomes a program still writes to its log.
    const std::string program = ExecutableFolder() / ("tavrin-" + name);
    execl(program.c_str(), program.c_str(), nullptr);
    throw std::runtime_error("cannot run " + program);
}

Process::Process(const std::filesystem::path& folder, const std::string& name, const std::function<void()>& body)
    : log(folder / (name + ".log")) {
    // A process that replaces another of its name must not be taken for it by the old log.
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    // Text still buffered at the fork would be in both processes, and could be printed twice.
    std::fflush(nullptr);
    id = fork();
    if (id < 0)
        throw std::runtime_error("cannot start the " + name);
    if (id > 0)
        return;
    // The kernel sends this when the thread that forked ends, so that thread must live as long as
    // the child is needed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    prctl(PR_SET_NAME, ("tavrin-" + name).c_str());
    // Without unwinding, since what the stack holds is the parent's.
    _exit(RunProgram([&] {
        std::filesystem::current_path(folder);
        if (!std::freopen(log.c_str(), "w", stderr))
            throw std::runtime_error("cannot write " + log.string());
        body();
    }));
}

Process::Process(const std::filesystem::path& folder, const std::string& name)
    : Process(folder, name, [&] { BecomeProgram(name); }) {}

Process::~Process() {
    if (!IsRunning())
        return;
    kill(id, SIGKILL);
    waitpid(id, nullptr, 0);
}

bool Process::IsRunning() {
    // Once `waitpid` has reaped the child, its id may go to another process, so `running` never
    // turns true again and the id is not asked about any more.
    running = running && waitpid(id, &status, WNOHANG) == 0;
    return running;
}

void Process::AwaitLog(std::string_view text) {
    const auto logged = [&] { return Contains(ReadFile(log).value_or(""), text); };
    WaitFor(Patience, [&] { return logged() || !IsRunning(); });
    // Looks once more, since the process may have written the text and ended between the two
    // checks.
    if (!logged())
        throw std::runtime_error(fmt::format("the {} did not start{}:\n{}", log.stem().c_str(),
                                             running ? "" : fmt::format(" (status {})", status),
                                             ReadFile(log).value_or("")));
}

void Process::Stop() {
    // If SIGTERM was enough, the second pass sends nothing and its wait returns at once.
    for (const int signal : {SIGTERM, SIGKILL}) {
        if (IsRunning())
            kill(id, signal);
        WaitFor(Patience, [this] { return !IsRunning(); });
    }
}

// In "12:00:01 error lost" the part after the first space starts with "error ", so the line
// counts. The status is the raw one of `waitpid`: an exit code of 1 shows as 256, and an end by
// SIGKILL as 9.
int Process::ReportErrors() const {
    int errors = 0;
    // A line is its time, its level and its text.
    for (const std::string& line : Split(ReadFile(log).value_or(""), '\n'))
        if (line.substr(line.find(' ') + 1).starts_with("error ") && ++errors <= ErrorsShown)
            fmt::print("{}: {}\n", log.stem().c_str(), line);
    if (status != 0)
        fmt::print("{}: ended with the status {}\n", log.stem().c_str(), status);
    return errors + (status != 0);
}

int Process::CountLines(std::string_view text) const {
    return static_cast<int>(std::ranges::count_if(Split(ReadFile(log).value_or(""), '\n'),
                                                  [&](const std::string& line) { return Contains(line, text); }));
}

bool WaitFor(double seconds, const std::function<bool()>& condition) {
    // The monotonic clock does not jump when the system's time is set.
    for (const double end = SecondsOn(CLOCK_MONOTONIC) + seconds; SecondsOn(CLOCK_MONOTONIC) < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        if (condition())
            return true;
    return false;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double CpuSeconds(pid_t process) {
    clockid_t clock{};
    if (clock_getcpuclockid(process, &clock) != 0)
        throw std::runtime_error("the measured process has gone");
    return SecondsOn(clock);
}

double ThreadCpuMilliseconds() {
    return SecondsOn(CLOCK_THREAD_CPUTIME_ID) * 1000;
}

namespace {

// For "VmHWM:   20480 kB" the key is cut off, `stod` skips the spaces and stops before the unit,
// and 20480 / 1024 gives 20. A process that has ended but is not yet reaped has no such line, and
// so throws too.
double StatusMegabytes(pid_t process, std::string_view key, std::string_view file = "status") {
    std::string line;
    for (std::ifstream status(fmt::format("/proc/{}/{}", process, file)); std::getline(status, line);)
        if (line.starts_with(key))
            return std::stod(line.substr(key.size())) / 1024;
    throw std::runtime_error("the measured process has gone");
}

}  // namespace

double PeakMegabytes(pid_t process) {
    return StatusMegabytes(process, "VmHWM:");
}

double ResidentMegabytes(pid_t process) {
    return StatusMegabytes(process, "VmRSS:");
}

double LargePageMegabytes(pid_t process) {
    return StatusMegabytes(process, "AnonHugePages:", "smaps_rollup");
}

}  // namespace bench
