/*
 * Finds the objects that a component's fields name, using the current object and root that a Scope
 * sets while the fields are read. Resolve walks a path name by name, with FindAround for a leading
 * name, and ResolveAll does so for lists.
 */
#include "engine/content/ObjectLinks.h"

#include "engine/base/Strings.h"
#include "engine/base/TypeName.h"

namespace engine {

// The previous pair is kept and put back by the destructor, so scopes can nest.
ObjectLinks::Scope::Scope(Object& current, Object& root)
    : previousCurrent(std::exchange(Service<ObjectLinks>().current, current)),
      previousRoot(std::exchange(Service<ObjectLinks>().root, root)) {}

ObjectLinks::Scope::~Scope() {
    Service<ObjectLinks>().current = previousCurrent;
    Service<ObjectLinks>().root = previousRoot;
}

// At each step, descendants come before the object itself. The climb ends at `root`, which must
// therefore be `current` or one of its ancestors.
Ref<Object> ObjectLinks::FindAround(std::string_view name) const {
    for (Ref<Object> around = current;; around = around->Parent()) {
        if (const Ref<Object> found = around->FindDescendant(name))
            return found;
        if (around->Name() == name || around->Name() == std::string(name) + "(Clone)")
            return around;
        if (around == root)
            return {};
    }
}

Ref<Object> ObjectLinks::Resolve(const DataNode& where, std::string_view path) const {
    if (!current)
        where.Fail("only a component can refer to an object");
    Ref<Object> found = current;
    bool first = true;
    // In "../Door/Handle", ".." moves to the parent and clears `first`, so Door is sought just
    // below that parent, and Handle below Door.
    for (const std::string& name : Split(path, '/')) {
        if (name == "..")
            found = found->Parent();
        else if (name != ".")
            found = first ? FindAround(name) : found->FindDescendant(name);
        if (!found)
            where.Fail(fmt::format("there is no object \"{}\" for {}", path, current->Path()));
        first = false;
    }
    return found;
}

std::vector<Ref<Object>> ObjectLinks::ResolveAll(const DataNode& node) const {
    if (node.IsScalar() && node.Scalar().ends_with("/*"))
        return Resolve(node, node.Scalar().substr(0, node.Scalar().size() - 2))->Children();
    std::vector<Ref<Object>> objects;
    // A null item keeps its place as an empty reference.
    for (const DataNode& item : node.Items())
        objects.push_back(item.IsNull() ? Ref<Object>() : Resolve(item, item.Scalar()));
    return objects;
}

void ObjectLinks::FailWithout(const DataNode& where, const Object& object, const std::type_info& type) {
    where.Fail(fmt::format("{} has no {}", object.Path(), TypeName(type)));
}

}  // namespace engine
