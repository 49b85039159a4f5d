#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "tests/support/EngineTest.h"

/// A loopback address that no other running process of the tests holds, the `nth` (0 to 2) of this one's, so that
/// suites running side by side can take the same fixed ports.
std::string LoopbackOfThisProcess(int nth = 0);

/// Calls `step` until it returns true, for tests that wait on real sockets. False after a minute.
bool PollUntil(const std::function<bool()>& step);

/// Writes `name`.crt, a self-signed certificate for 127.0.0.1, and `name`.key.
void MakeCertificate(const TemporaryFolder& folder, const std::string& name);

/// Runs a shell command in a folder to its end, and returns its status.
int RunCommand(const std::filesystem::path& folder, const std::string& command);

/// A shell command running in a folder. It is killed if it is still there at the end.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& folder, const std::string& command);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Sends the signal (0 for none), and returns the status that the process ends with.
    int Stop(int signal);

private:
    pid_t process = 0;
};

/// `tavrin-backend` as a process of its own, speaking HTTPS on a free port of 127.0.0.1.
class BackendProcess {
public:
    BackendProcess(const std::filesystem::path& content, const std::string& key);

    /// Starts it again, on the same database and a new port.
    void Start();
    /// Sends the signal, and returns the status that the process ends with.
    int Stop(int signal);
    /// Runs a sub-command and returns its status.
    int Run(const std::string& arguments) const;

    const std::string& Url() const { return url; }
    const std::filesystem::path& Folder() const { return folder.Path(); }
    std::string Certificate() const { return Folder() / "backend.crt"; }

private:
    TemporaryFolder folder;
    std::string url;
    std::optional<ChildProcess> process;
};
