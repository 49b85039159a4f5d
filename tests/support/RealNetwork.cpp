#include "tests/support/RealNetwork.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "engine/base/Files.h"

namespace fs = std::filesystem;

std::string LoopbackOfThisProcess(int nth) {
    // Process ids stay below 2^22: the top six bits and the nth share the second byte.
    const int id = getpid();
    return fmt::format("127.{}.{}.{}", 64 * (nth + 1) + (id >> 16), id >> 8 & 255, id & 255);
}

ChildProcess::ChildProcess(const fs::path& folder, const std::string& command) {
    const std::string script = "cd \"$0\" && exec " + command;
    const char* arguments[] = {"sh", "-c", script.c_str(), folder.c_str(), nullptr};
    if (posix_spawnp(&process, "sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        throw std::runtime_error("cannot run " + command);
}

ChildProcess::~ChildProcess() {
    if (process == 0)
        return;
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
}

int ChildProcess::Stop(int signal) {
    if (process == 0)
        throw std::logic_error("the process has been stopped already");
    int status = 0;
    kill(process, signal);
    waitpid(std::exchange(process, 0), &status, 0);
    return status;
}

int RunCommand(const fs::path& folder, const std::string& command) {
    return ChildProcess(folder, command).Stop(0);
}

bool PollUntil(const std::function<bool()>& step) {
    using namespace std::chrono;
    for (const auto deadline = steady_clock::now() + 60s; steady_clock::now() < deadline;
         std::this_thread::sleep_for(1ms))
        if (step())
            return true;
    return false;
}

void MakeCertificate(const TemporaryFolder& folder, const std::string& name) {
    const std::string command = fmt::format(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN={0} "
        "-addext subjectAltName=IP:127.0.0.1 -keyout {0}.key -out {0}.crt 2>/dev/null",
        name);
    if (RunCommand(folder.Path(), command) != 0)
        throw std::runtime_error("cannot make a certificate");
}

BackendProcess::BackendProcess(const fs::path& content, const std::string& key) {
    // A copy, because a program finds its content beside its own folder.
    fs::create_directory(Folder() / "bin");
    fs::copy(engine::ExecutableFolder() / "tavrin-backend", Folder() / "bin");
    fs::create_directory_symlink(content, Folder() / "content");
    MakeCertificate(folder, "backend");
    folder.Write("settings.yaml",
                 "local_backend: {port: 0, certificate: backend.crt, private_key: backend.key}\n"
                 "backend: {key: " +
                     key + "}\n");
    Start();
}

void BackendProcess::Start() {
    folder.Write("log", "");
    process.emplace(Folder(), "bin/tavrin-backend 2>log");

    std::string log;
    PollUntil([&] {
        log = engine::ReadFile(Folder() / "log").value_or("");
        return log.ends_with('\n');
    });
    const std::size_t start = log.find("https://");
    if (start == std::string::npos) {
        Stop(SIGKILL);
        throw std::runtime_error("the backend did not start: " + log);
    }
    url = log.substr(start, log.find('\n', start) - start);
}

int BackendProcess::Stop(int signal) {
    return process->Stop(signal);
}

int BackendProcess::Run(const std::string& arguments) const {
    return RunCommand(Folder(), "bin/tavrin-backend " + arguments + " 2>/dev/null");
}
