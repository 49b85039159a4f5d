/*
 * Keeps one table of component types and one of asset types, by name. The registration macros fill
 * them through Add during static initialization, and content is later matched to them through
 * Named.
 */
#include "engine/content/Registry.h"

#include <unordered_map>

namespace engine {
namespace {

template <class Type>
std::unordered_map<std::string, Type>& Table() {
    // Made on first use, so registrations in other source files may run in whatever order.
    static std::unordered_map<std::string, Type> table;
    return table;
}

template <class Type>
bool Add(const char* name, Type type) {
    if (!Table<Type>().emplace(name, type).second)
        throw std::logic_error(fmt::format("two classes are registered as \"{}\"", name));
    return true;
}

template <class Type>
const Type& Named(const std::string& name, const DataNode& where, std::string_view kind) {
    const auto found = Table<Type>().find(name);
    if (found == Table<Type>().end())
        where.Fail(fmt::format("there is no {} \"{}\"", kind, name));
    // Later insertions do not move an element of an unordered_map, so callers may keep its
    // address.
    return found->second;
}

/// `type: Data` marks a document that its user reads by hand.
struct Data : Asset {
    // Having a Decode makes ReadRegistered call it instead of DecodeFields, so the document's
    // other fields are ignored.
    void Decode(const DataNode&) {}
};
REGISTER_ASSET(Data);

}  // namespace

bool AddComponentType(const char* name, ComponentType type) {
    return Add(name, type);
}

bool AddAssetType(const char* name, AssetType type) {
    return Add(name, type);
}

const ComponentType& ComponentTypeNamed(const std::string& name, const DataNode& where) {
    return Named<ComponentType>(name, where, "component");
}

const AssetType& AssetTypeOf(const DataNode& document) {
    return Named<AssetType>(document["type"].Scalar(), document["type"], "asset type");
}

}  // namespace engine
