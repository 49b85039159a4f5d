#pragma once

#include <memory>
#include <string>

namespace engine {

/// The base of data assets: records written as YAML with a `type:` key, loaded once and shared.
/// A class lists its `FIELDS` and is made known with `REGISTER_ASSET`.
class Asset {
public:
    virtual ~Asset() = default;

    /// The resource path that it was loaded from; empty for one made by code.
    const std::string& AssetPath() const { return assetPath; }
    /// The last part of that path.
    std::string AssetName() const { return assetPath.substr(assetPath.rfind('/') + 1); }

    /// Called by the content checker; throws if the asset refers to something that does not exist.
    virtual void CheckContent() {}

private:
    friend class Resources;

    std::string assetPath;
};

}  // namespace engine
