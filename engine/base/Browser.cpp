/*
 * Hands a web address to the desktop's own opener in a separate process, without waiting for it.
 */
#include "engine/base/Browser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "engine/base/Application.h"

namespace engine {

void OpenInBrowser(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        LogWarning("\"{}\" is not a web address", url);
        return;
    }
    if (App().Options().devices != Devices::Real)
        return;

    std::string program = "xdg-open";
    std::string argument = url;
    // The address is passed as one argument with no shell between, so characters such as & keep
    // their plain meaning.
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // Waiting for the child clears its process entry when it ends; a detached thread does so
    // without holding up the caller.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) == 0)
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    else
        LogWarning("Cannot start {}", program);
}

}  // namespace engine
