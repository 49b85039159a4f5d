// Bakes World/<Name>/Navigation for every World/<Name>/Terrain whose mesh is missing or out of date.
// When TAVRIN_ART_CACHE names a directory, results are shared through it between checkouts.

#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/base/MainLoop.h"
#include "engine/content/Resources.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBaker.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void Update(const fs::path& folder, const std::shared_ptr<const TerrainData>& terrain, std::uint64_t recipe) {
    const auto baker = Service<Resources>().Require<NavMeshBaker>("Project/Navigation");
    // Two numbers of sixteen hex digits each, so a change in either the recipe files or the
    // terrain's fingerprint gives another key.
    const std::string key = fmt::format("{:016x}{:016x}", recipe, baker->Fingerprint(terrain));
    const fs::path file = folder / "Navigation.navmesh";
    const fs::path stamp = folder / ".Navigation.inputs";
    // A missing stamp reads as no value, which never equals the key, so the mesh is then made
    // again.
    if (fs::exists(file) && ReadFile(stamp) == key)
        return;

    const char* cache = std::getenv("TAVRIN_ART_CACHE");
    const fs::path cached = cache && *cache ? fs::path(cache) / "navigation" / key : fs::path();
    // With the variable unset or empty there is no cache path, and the mesh is baked without being
    // shared.
    auto bytes = cached.empty() ? std::nullopt : ReadFile(cached);
    if (!bytes) {
        bytes = baker->Bake(terrain);
        if (!cached.empty())
            WriteFileAtomically(cached, *bytes);
    }
    WriteFileAtomically(file, *bytes);
    // The server may run as another user.
    fs::permissions(file, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    // Written last: if the run stops earlier, the old stamp does not match the key and the next
    // run repeats the work.
    WriteFileAtomically(stamp, key);
}

void BakeAll(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        throw std::invalid_argument("usage: tavrin-bake-navigation OUTPUT_FOLDER [RECIPE_FILE...]");
    std::uint64_t recipe = 0;
    // Each checksum is passed into the next, so one number covers all recipe files. An unreadable
    // file counts as empty text.
    for (const std::string& file : std::span(arguments).subspan(1))
        recipe = Checksum(ReadFile(file).value_or(""), recipe);

    Application app;
    const Application::Scope scope(app);
    Resources& resources = Service<Resources>();
    for (const fs::path path : resources.List("World"))
        if (path.filename() == "Terrain" && resources.Document(path))
            Update(arguments.front() / path.parent_path(), resources.Require<TerrainData>(path), recipe);
}

}  // namespace

int main(int argc, char** argv) {
    return RunProgram([&] { BakeAll({argv + 1, argv + argc}); });
}
