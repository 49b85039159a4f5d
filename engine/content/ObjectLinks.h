#pragma once

#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Decode.h"
#include "engine/scene/Component.h"

namespace engine {

/// Resolves the names by which a component in a template refers to other objects of that template.
///
/// A name is looked for below the component's own object, nearest first, then below each of its parents
/// in turn. "A/B" is the B below A, "." the object itself, ".." its parent.
class ObjectLinks {
public:
    /// Sets the object whose components are being read, until the scope ends.
    class Scope {
    public:
        Scope(Object& current, Object& root);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        Ref<Object> previousCurrent;
        Ref<Object> previousRoot;
    };

    Ref<Object> Resolve(const DataNode& where, std::string_view path) const;
    /// A list of names, or "A/*" for all the children of A.
    std::vector<Ref<Object>> ResolveAll(const DataNode& node) const;

    /// `object` as a `T`: itself, or its component of that type.
    template <class T>
    static Ref<T> As(const DataNode& where, const Ref<Object>& object) {
        if constexpr (std::is_same_v<T, Object>) {
            return object;
        } else {
            const Ref<T> component = object->GetComponent<T>();
            if (!component)
                FailWithout(where, *object, typeid(T));
            return component;
        }
    }

private:
    [[noreturn]] static void FailWithout(const DataNode& where, const Object& object, const std::type_info& type);
    Ref<Object> FindAround(std::string_view name) const;

    Ref<Object> current;
    Ref<Object> root;
};

/// A listed reference that the template does not mention binds to the object of the field's own name.
/// Write `~` to leave it empty.
template <class T>
struct Decoder<Ref<T>> {
    static void Read(const DataNode& node, Ref<T>& ref) {
        ref = {};
        if (!node.IsNull())
            Absent(node, node.Scalar(), ref);
    }
    static void Absent(const DataNode& where, std::string_view name, Ref<T>& ref) {
        ref = ObjectLinks::As<T>(where, Service<ObjectLinks>().Resolve(where, name));
    }
};

template <class T>
struct Decoder<std::vector<Ref<T>>> {
    static void Read(const DataNode& node, std::vector<Ref<T>>& refs) {
        refs.clear();
        for (const Ref<Object>& object : Service<ObjectLinks>().ResolveAll(node))
            refs.push_back(object ? ObjectLinks::As<T>(node, object) : Ref<T>());
    }
};

}  // namespace engine
