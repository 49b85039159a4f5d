#include "engine/base/LargePages.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view Tunable = "glibc.malloc.hugetlb";

/// The arguments that this process was started with, as the kernel keeps them.
std::vector<std::string> OwnArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        arguments.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return arguments;
}

}  // namespace

void StartInLargePages() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string before = tunables ? tunables : "";
    if (before.find(Tunable) != std::string::npos)
        return;
    std::vector<std::string> arguments = OwnArguments();
    // By its own path rather than the kernel's link to it, so that it keeps its name among the processes.
    std::error_code failed;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (arguments.empty() || failed)
        return;
    const std::string wanted = (before.empty() ? "" : before + ":") + std::string(Tunable) + "=1";
    if (setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0)
        return;
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    execv(program.c_str(), pointers.data());
    // Where it cannot start again, it runs on in small pages, and whatever it starts asks for large ones.
}

void KeepSmallPages() {
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

}  // namespace engine
