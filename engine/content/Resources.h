#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/DataNode.h"
#include "engine/content/Asset.h"

namespace engine {

class Resources;

/// A kind of resource with a file format of its own. `LoadResource` returns null if there is no such
/// resource, and throws if it is corrupt.
template <class T>
concept LoadsItself = requires(Resources& resources, const std::string& path) { T::LoadResource(resources, path); };

/// Finds content by resource path: the path below a content root, without its extension.
/// Whatever it loads is loaded once and shared.
///
/// A YAML file whose top key is `bundle` acts as a folder of the documents under that key,
/// each laid over the file's `defaults`.
class Resources {
public:
    Resources();

    /// The resource, or null after reporting why not.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, const DataNode* referrer = nullptr) {
        try {
            return Require<T>(path);
        } catch (const std::exception& error) {
            Report(referrer ? referrer->Where() + ": " + error.what() : error.what());
            return nullptr;
        }
    }

    /// The resource; throws if it is missing or faulty.
    template <class T>
    std::shared_ptr<T> Require(const std::string& path) {
        auto found = Find<T>(path);
        if (!found)
            ThrowMissing(path, typeid(T));
        return found;
    }

    /// The resource, or null if there is none of that type; throws if it is faulty.
    template <class T>
    std::shared_ptr<T> Find(const std::string& path) {
        if constexpr (LoadsItself<T>)
            return std::static_pointer_cast<T>(
                Cached(typeid(T), path, [&]() -> std::shared_ptr<void> { return T::LoadResource(*this, path); }));
        else
            return std::dynamic_pointer_cast<T>(FindAsset(path));
    }

    /// Every resource of that type in and below a folder, ordered by path. Faulty ones are reported.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> all;
        for (const std::string& path : List(folder)) {
            try {
                if (auto found = Find<T>(path))
                    all.push_back(std::move(found));
            } catch (const std::exception& error) {
                Report(error.what());
            }
        }
        return all;
    }

    /// The resource paths in and below a folder, ordered; bundles are opened.
    std::vector<std::string> List(std::string_view folder);
    /// The file of a resource path with the first of these extensions (".png") that exists.
    std::optional<std::filesystem::path> Locate(const std::string& path,
                                                std::initializer_list<std::string_view> extensions) const;
    /// The YAML document at a path, or null.
    const DataNode* Document(const std::string& path);

    /// Logs a fault in the content, once.
    void Report(const std::string& problem);
    const std::set<std::string>& Problems() const { return problems; }

private:
    [[noreturn]] static void ThrowMissing(const std::string& path, const std::type_info& type);
    std::shared_ptr<void> Cached(std::type_index type, const std::string& path,
                                 const std::function<std::shared_ptr<void>()>& load);
    std::shared_ptr<Asset> FindAsset(const std::string& path);
    /// Reads the YAML file at `path`, if there is one, unless that was done before.
    void Open(const std::string& path);

    /// By resource path with extension.
    std::map<std::string, std::filesystem::path> files;
    std::set<std::string> opened;
    std::map<std::string, DataNode> documents;
    std::map<std::string, std::shared_ptr<Asset>> assets;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::set<std::string> problems;
};

}  // namespace engine
