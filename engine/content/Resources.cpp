/*
 * Indexes the files below the content roots once, at construction, and answers later lookups from
 * that index; YAML is parsed only when something asks for it. Typed resources take one of two
 * routes: FindAsset builds an asset from a document with a `type`, while Cached keeps whatever a
 * self-loading class returns. Parsed documents are never removed from their map, so the pointers
 * Document hands out stay valid as long as the Resources object lives.
 */
#include "engine/content/Resources.h"

#include "engine/base/Files.h"
#include "engine/base/TypeName.h"
#include "engine/content/Registry.h"

namespace engine {
namespace fs = std::filesystem;

Resources::Resources() {
    for (const fs::path& root : App().Options().contentRoots) {
        // Given an error code, the iterator of a missing root equals `end`, so that root is
        // skipped instead of throwing.
        std::error_code missingRoot;
        const std::size_t prefix = (root / "").string().size();
        // If two roots hold the same relative path, the one listed first keeps it, because
        // `try_emplace` does not overwrite.
        for (fs::recursive_directory_iterator entry(root, missingRoot), end; entry != end; ++entry) {
            if (entry->path().filename().string().starts_with('.'))
                entry.disable_recursion_pending();
            else if (entry->is_regular_file())
                files.try_emplace(entry->path().string().substr(prefix), entry->path());
        }
    }
}

std::optional<fs::path> Resources::Locate(const std::string& path,
                                          std::initializer_list<std::string_view> extensions) const {
    for (const std::string_view extension : extensions)
        if (const auto found = files.find(path + std::string(extension)); found != files.end())
            return found->second;
    return std::nullopt;
}

void Resources::Open(const std::string& path) {
    const auto file = Locate(path, {".yaml"});
    if (!file || opened.contains(path))
        return;
    DataNode document = DataNode::Parse(ReadFile(*file).value_or(""), path + ".yaml");
    if (const DataNode* bundle = document.Find("bundle")) {
        const DataNode* defaults = document.Find("defaults");
        for (const auto& [name, entry] : bundle->Entries()) {
            // An entry `Oak` in `Props/Trees.yaml` becomes the document `Props/Trees/Oak`. The
            // defaults are copied afresh for each entry, and a path already taken keeps its
            // document.
            DataNode merged = defaults ? *defaults : DataNode();
            merged.Merge(entry);
            documents.try_emplace(fmt::format("{}/{}", path, name), std::move(merged));
        }
    } else {
        documents.try_emplace(path, std::move(document));
    }
    // Reached only if nothing threw, so a file that fails to parse is tried again on the next
    // request.
    opened.insert(path);
}

const DataNode* Resources::Document(const std::string& path) {
    if (!documents.contains(path))
        Open(path);
    // The path may be an entry of a bundle: for `Props/Trees/Oak` this opens `Props/Trees.yaml`.
    // Only one level up is tried.
    if (!documents.contains(path))
        Open(path.substr(0, path.rfind('/')));
    const auto found = documents.find(path);
    return found == documents.end() ? nullptr : &found->second;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    if (folder.ends_with('/'))
        folder.remove_suffix(1);
    const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
    const auto open = [this](const std::string& path) {
        try {
            Open(path);
        } catch (const DataError& error) {
            Report(error.what());
        }
    };

    std::set<std::string> paths;
    // The folder may itself be a bundle file, whose key lacks the slash that the prefix search
    // below requires.
    open(std::string(folder));
    for (auto file = files.lower_bound(prefix); file != files.end() && file->first.starts_with(prefix); ++file) {
        const std::string path = file->first.substr(0, file->first.rfind('.'));
        // A YAML path is not inserted here, because a bundle's own path names no document; the
        // loop over `documents` adds what was really opened.
        if (file->first.ends_with(".yaml"))
            open(path);
        else
            paths.insert(path);
    }
    for (auto entry = documents.lower_bound(prefix); entry != documents.end() && entry->first.starts_with(prefix);
         ++entry)
        paths.insert(entry->first);
    return {paths.begin(), paths.end()};
}

std::shared_ptr<Asset> Resources::FindAsset(const std::string& path) {
    if (const auto found = assets.find(path); found != assets.end())
        return found->second;
    const DataNode* document = Document(path);
    if (!document || !document->Find("type"))
        return nullptr;

    const AssetType& type = AssetTypeOf(*document);
    const std::shared_ptr<Asset> asset = type.create();
    asset->assetPath = path;
    // Known before it is read, so that assets which name each other do not load for ever.
    assets.emplace(path, asset);
    try {
        type.read(*document, *asset);
    } catch (...) {
        // Otherwise later requests would be given the half-read asset.
        assets.erase(path);
        throw;
    }
    return asset;
}

std::shared_ptr<void> Resources::Cached(std::type_index type, const std::string& path,
                                        const std::function<std::shared_ptr<void>()>& load) {
    const std::pair key(type, path);
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    // The right side runs first, so a load that throws leaves no entry. A null result is kept, and
    // that path is not tried again for this type.
    return cache[key] = load();
}

void Resources::ThrowMissing(const std::string& path, const std::type_info& type) {
    throw std::runtime_error(fmt::format("there is no {} at \"{}\"", TypeName(type), path));
}

void Resources::Report(const std::string& problem) {
    if (problems.insert(problem).second)
        LogError("[Content] {}", problem);
}

}  // namespace engine
