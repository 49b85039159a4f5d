#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/DataNode.h"
#include "engine/scene/Component.h"

namespace engine {

class Resources;

/// The description of a tree of objects, with its includes worked in. docs/content.md gives the format.
class Template {
public:
    Template(std::string resourcePath, DataNode expanded);

    /// Any YAML document without a `type` is a template.
    static std::shared_ptr<Template> LoadResource(Resources& resources, const std::string& path);

    const std::string& Path() const { return path; }
    const std::string& Name() const { return name; }
    const std::shared_ptr<const DataNode>& Description() const { return description; }

private:
    std::string path;
    std::string name;
    std::shared_ptr<const DataNode> description;
};

using TemplatePtr = std::shared_ptr<Template>;

/// Where a new copy goes. Without a position or rotation it takes the template's, relative to the parent.
struct Placement {
    Ref<Object> parent;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    /// False builds it inactive, so that no hook runs before the caller activates it.
    bool activate = true;
};

/// Builds a copy named with "(Clone)" added. Its creation hooks run once all of it is linked and placed.
/// Throws, leaving nothing behind, if the template is missing or faulty.
Ref<Object> Instantiate(const TemplatePtr& original, const Placement& placement = {});
Ref<Object> Instantiate(const std::string& path, const Placement& placement = {});
/// Builds another of an object that came from a template or scene: as it was described, at its present local pose.
Ref<Object> Instantiate(const Object& original, const Placement& placement = {});

/// Builds a copy and returns its root's `T`.
template <class T, class Original>
Ref<T> Instantiate(const Original& original, const Placement& placement = {}) {
    return Instantiate(original, placement)->template GetComponent<T>();
}

}  // namespace engine
