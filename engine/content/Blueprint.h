#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/Decode.h"

namespace engine {

/// A class derived from `Base` with values for its `FIELDS`, from which any number of instances can
/// be made. Content writes it as `ClassName` or as `{ClassName: {field: value}}`.
template <class Base>
class Blueprint {
public:
    /// Makes a class known by name. Only for use before main().
    template <class T>
    static bool Register(const char* name) {
        const Factory factory = [](const DataNode& values) -> std::unique_ptr<Base> {
            auto made = std::make_unique<T>();
            engine::Decode(values, *made);
            return made;
        };
        if (!Factories().emplace(name, factory).second)
            throw std::logic_error(std::string("two classes are registered as ") + name);
        return true;
    }

    void Decode(const DataNode& node) {
        if (!node.IsScalar() && node.Entries().size() != 1)
            node.Fail("expected a class name, alone or with its fields below it");
        const std::string& name = node.IsScalar() ? node.Scalar() : node.Entries().front().key;
        const auto found = Factories().find(name);
        if (found == Factories().end())
            node.Fail("there is no class \"" + name + "\" that fits here");
        factory = found->second;
        fields = node.IsScalar() ? DataNode() : node.Entries().front().value;
        Create();  // Faulty fields show when the content is loaded, not when it is first used.
    }

    std::unique_ptr<Base> Create() const { return factory(fields); }

private:
    using Factory = std::unique_ptr<Base> (*)(const DataNode&);

    static std::map<std::string, Factory>& Factories() {
        static std::map<std::string, Factory> factories;
        return factories;
    }

    Factory factory = nullptr;
    DataNode fields;
};

}  // namespace engine
