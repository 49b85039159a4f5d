/*
 * Reads and replaces whole files, sets damaged ones aside, and finds the folders the program works
 * with. Content is located from the place of the executable, while the data folder comes from the
 * application's settings.
 */
#include "engine/base/Files.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/base/Application.h"
#include "engine/base/Settings.h"

namespace engine {
namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    // On Linux a stream can open a directory, so that is checked separately. An empty file still
    // gives an empty string, not `nullopt`.
    if (!file || fs::is_directory(path, ignored))
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    // The temporary file lies beside the target because a rename is atomic only within one file
    // system. `mkstemp` replaces the six Xs in place.
    std::string temporary = path.string() + ".XXXXXX";
    const int file = mkstemp(temporary.data());
    bool written = file >= 0;
    while (written && !bytes.empty()) {
        // One call may write only part of the bytes, so the rest is tried again. An interrupted
        // call returns -1 and removes nothing.
        const ssize_t count = write(file, bytes.data(), bytes.size());
        written = count > 0 || errno == EINTR;
        bytes.remove_prefix(std::max<ssize_t>(count, 0));
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    written = written && fsync(file) == 0 && rename(temporary.c_str(), path.c_str()) == 0;
    // Saved at once, since `close` and `unlink` may change `errno`.
    const int failure = errno;
    if (file >= 0)
        close(file);
    if (!written) {
        unlink(temporary.c_str());
        throw std::system_error(failure, std::generic_category(), "cannot write " + path.string());
    }
}

// "save.yaml" becomes "save.damaged.yaml", then "save.damaged-2.yaml" if that name is taken.
fs::path KeepAside(const fs::path& path) {
    for (int number = 1;; ++number) {
        fs::path aside = path;
        aside.replace_filename(fmt::format("{}.damaged{}{}", path.stem().string(),
                                           number == 1 ? "" : fmt::format("-{}", number), path.extension().string()));
        if (!fs::exists(aside)) {
            fs::rename(path, aside);
            return aside;
        }
    }
}

fs::path ExecutableFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// Content comes first in the result, then art. Missing art is an error only when the caller needs
// it.
std::vector<fs::path> ContentRootsOf(const fs::path& package, NeedsArt needs) {
    const fs::path content = package / "content";
    const fs::path art = package / "generated";
    if (!fs::is_directory(content))
        throw std::runtime_error(fmt::format("there is no content at {}", content.string()));
    if (fs::is_directory(art))
        return {content, art};
    if (needs == NeedsArt::yes)
        throw std::runtime_error(fmt::format(
            "there is no generated art at {}: build the programs, or the target \"art\", first", art.string()));
    return {content};
}

std::vector<fs::path> PackagedContentRoots(NeedsArt needs) {
    // For a program at /opt/game/bin/server the package is /opt/game.
    return ContentRootsOf(ExecutableFolder().parent_path(), needs);
}

fs::path DataFolder() {
    return App().GetSettings().data_folder;
}

}  // namespace engine
