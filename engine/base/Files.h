#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The whole file, or nothing if it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Replaces the file so that a crash leaves the old bytes or the new, readable by its owner alone.
/// Makes missing folders; throws on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Renames a damaged file beside itself, "name.damaged.ext", or "name.damaged-2.ext" and so on when that
/// exists, so that nothing is lost when it is replaced. Returns the new path; throws on failure.
std::filesystem::path KeepAside(const std::filesystem::path& path);

std::filesystem::path ExecutableFolder();

/// Whether a program draws or plays what the generated art holds, or reads only the authored records.
enum class NeedsArt { yes, no };

/// The authored content and the generated art of a package folder, in that order. Throws, naming the folder and
/// what makes it, if the content is missing, or the art where it is needed: without it every mesh, sound and
/// picture would be missing. Art that is there is a root even where it is not needed.
std::vector<std::filesystem::path> ContentRootsOf(const std::filesystem::path& package, NeedsArt needs = NeedsArt::yes);

/// The content roots of the package that holds the executable's folder (`ContentRootsOf`).
std::vector<std::filesystem::path> PackagedContentRoots(NeedsArt needs = NeedsArt::yes);

/// Where the current application keeps preferences and the login record.
std::filesystem::path DataFolder();

}  // namespace engine
