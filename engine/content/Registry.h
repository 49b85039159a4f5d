#pragma once

#include <memory>
#include <string>

#include "engine/base/Decode.h"
#include "engine/content/ConfiguredAction.h"
#include "engine/content/Layers.h"
#include "engine/content/ObjectLinks.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"

/// Lets templates name a component class. Write it once, in the class's source file, where the types
/// of all its `FIELDS` are complete. Content spells the name exactly as it is written here.
#define REGISTER_COMPONENT(Type) \
    [[maybe_unused]] static const bool ENGINE_JOIN(registered, __COUNTER__) = ::engine::RegisterComponent<Type>(#Type)

/// Lets a document's `type` name a data asset class.
#define REGISTER_ASSET(Type) \
    [[maybe_unused]] static const bool ENGINE_JOIN(registered, __COUNTER__) = ::engine::RegisterAsset<Type>(#Type)

namespace engine {

// The tables behind these are filled before main() and never change afterwards.

struct ComponentType {
    Component* (*create)();
    void (*read)(const DataNode&, Component&);
};

struct AssetType {
    std::shared_ptr<Asset> (*create)();
    void (*read)(const DataNode&, Asset&);
};

bool AddComponentType(const char* name, ComponentType type);
bool AddAssetType(const char* name, AssetType type);
const ComponentType& ComponentTypeNamed(const std::string& name, const DataNode& where);
const AssetType& AssetTypeOf(const DataNode& document);

namespace detail {
template <class T>
void ReadRegistered(const DataNode& node, T& value, std::string_view reservedKey) {
    if constexpr (requires { value.Decode(node); })
        value.Decode(node);
    else
        DecodeFields(node, value, reservedKey);
}
}  // namespace detail

template <class T>
bool RegisterComponent(const char* name) {
    return AddComponentType(name, {[]() -> Component* { return new T(); },
                                   [](const DataNode& node, Component& to) {
                                       detail::ReadRegistered(node, static_cast<T&>(to), "enabled");
                                   }});
}

template <class T>
bool RegisterAsset(const char* name) {
    return AddAssetType(
        name, {[] { return std::shared_ptr<Asset>(new T()); },
               [](const DataNode& node, Asset& to) { detail::ReadRegistered(node, static_cast<T&>(to), "type"); }});
}

/// A shared record is written as a resource path, or in place; `type` then picks a derived asset class.
/// A path that leads nowhere is reported and gives null.
template <class T>
struct Decoder<std::shared_ptr<T>> {
    using Plain = std::remove_const_t<T>;
    static constexpr bool IsAsset = std::is_base_of_v<Asset, Plain>;

    static void Read(const DataNode& node, std::shared_ptr<T>& value) {
        value = node.IsNull() ? nullptr : ReadPresent(node);
    }

    static std::shared_ptr<Plain> ReadPresent(const DataNode& node) {
        if constexpr (IsAsset || LoadsItself<Plain>)
            if (node.IsScalar())
                return Service<Resources>().Load<Plain>(node.Scalar(), &node);
        if constexpr (IsAsset)
            if (node.Find("type"))
                return ReadTyped(node);
        if constexpr (std::is_default_constructible_v<Plain> &&
                      (HasFields<Plain> || requires(Plain& record) { record.Decode(node); })) {
            auto record = std::make_shared<Plain>();
            Decode(node, *record);
            return record;
        } else {
            node.Fail("expected a resource path");
        }
    }

    static std::shared_ptr<Plain> ReadTyped(const DataNode& node) {
        const AssetType& type = AssetTypeOf(node);
        const auto asset = std::dynamic_pointer_cast<Plain>(type.create());
        if (!asset)
            node["type"].Fail("not a type that fits here");
        type.read(node, *asset);
        return asset;
    }
};

}  // namespace engine
