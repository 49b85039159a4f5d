#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace bench {

/// Of each log.
inline constexpr int ErrorsShown = 5;

/// A child of this process, which cannot outlive it. Start it before this process has threads or an application.
class Process {
public:
    /// Runs `body` in `folder`, with its log going to the file `name`.log there.
    Process(const std::filesystem::path& folder, const std::string& name, const std::function<void()>& body);
    /// Runs the program `tavrin-name` that lies beside this one.
    Process(const std::filesystem::path& folder, const std::string& name);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    pid_t Id() const { return id; }
    bool IsRunning();
    /// Throws, with the log, if the process ends or stays silent first.
    void AwaitLog(std::string_view text);
    /// Asks it to quit, and kills it if it does not.
    void Stop();
    /// Prints the first errors of its log, and counts them all. An end that was not clean is one more.
    int ReportErrors() const;
    /// The lines of its log that hold `text`.
    int CountLines(std::string_view text) const;

private:
    std::filesystem::path log;
    pid_t id = 0;
    bool running = true;
    int status = 0;
};

/// Replaces this process by the program `tavrin-name` that lies beside this one.
[[noreturn]] void BecomeProgram(const std::string& name);

/// Polls `condition` in real time. False if the time ran out first.
bool WaitFor(double seconds, const std::function<bool()>& condition);
/// Lets that much real time pass.
void Sleep(double seconds);

/// The processor time of all its threads.
double CpuSeconds(pid_t process);
double ThreadCpuMilliseconds();
/// The most memory that it has had resident, in units of 2^20 bytes.
double PeakMegabytes(pid_t process);
/// The memory that it has resident now.
double ResidentMegabytes(pid_t process);
/// Of what it holds now, how much lies in large pages.
double LargePageMegabytes(pid_t process);

}  // namespace bench
