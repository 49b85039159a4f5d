/*
 * Builds a tree of objects from a template's description in two passes. Populate creates the
 * objects, sets their properties and attaches components, noting the fields of each component in
 * `unread`. ReadFields then decodes those fields, when every object they may refer to exists.
 * BuildInactive runs both passes under an inactive root and destroys the tree if either throws.
 */
#include "engine/content/ObjectBuilder.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

/// Keys must differ, so a second child or component of one name is written "Name~2".
std::string WithoutSuffix(const std::string& key) {
    // "Crate~2" gives "Crate"; without a '~', find gives npos and the whole key is kept.
    return key.substr(0, key.find('~'));
}

/// Makes every object and component first and reads their fields afterwards, so that they can refer to each other.
class Builder {
public:
    void Populate(Object& object, const std::shared_ptr<const DataNode>& description) {
        object.source = description;
        for (const auto& [key, value] : description->Entries()) {
            if (std::isupper(static_cast<unsigned char>(key[0])))
                AddComponent(object, WithoutSuffix(key), value);
            else
                SetProperty(object, key, value);
        }
        if (const DataNode* children = description->Find("children")) {
            for (const auto& [name, child] : children->Entries()) {
                const Ref<Object> made = Object::Create(WithoutSuffix(name), object);
                // Set before the child is populated, so the child inherits its parent's layer
                // unless its own "layer" replaces it.
                made->SetLayer(object.Layer());
                made->SetActive(StartsActive(child));
                // This shared pointer points at the child but owns the whole description, so the
                // child's `source` keeps the document alive.
                Populate(*made, {description, &child});
            }
        }
    }

    void ReadFields(Object& root) const {
        for (const auto& [component, type, fields] : unread) {
            // Names in the fields are looked up from the component's own object, and no higher
            // than the root.
            const ObjectLinks::Scope scope(component->GetObject(), root);
            if (const DataNode* enabled = fields->Find("enabled"))
                component->SetEnabled(Decode<bool>(*enabled));
            type->read(*fields, *component);
        }
    }

private:
    struct Unread {
        Ref<Component> component;
        const ComponentType* type;
        const DataNode* fields;
    };

    void AddComponent(Object& object, const std::string& name, const DataNode& fields) {
        const ComponentType& type = ComponentTypeNamed(name, fields);
        Component* component = type.create();
        object.Attach(component);
        // The stored pointer leads into the description, which must outlive this builder.
        unread.push_back({component, &type, &fields});
    }

    // The keys "name", "active", "children" and "slot" are accepted here without effect.
    static void SetProperty(Object& object, const std::string& key, const DataNode& value) {
        if (key == "position")
            object.SetLocalPosition(Decode<Vec3>(value));
        else if (key == "rotation")
            object.SetLocalRotation(Decode<Quat>(value));
        else if (key == "scale")
            object.SetLocalScale(Decode<Vec3>(value));
        else if (key == "tag")
            object.SetTag(value.Scalar());
        else if (key == "layer")
            object.SetLayer(Layers::Read(value));
        else if (key != "name" && key != "active" && key != "children" && key != "slot")
            value.Fail("unknown field of an object (a component's name begins with a capital)");
    }

    std::vector<Unread> unread;
};

}  // namespace

Ref<Object> BuildInactive(const std::shared_ptr<const DataNode>& description, std::string name, Ref<Object> parent) {
    const Ref<Object> root = Object::Create(std::move(name), parent);
    // Must come before Populate, which attaches components. The root's own "active" is not applied
    // here, so that is left to the caller.
    root->SetActive(false);
    try {
        Builder builder;
        builder.Populate(*root, description);
        builder.ReadFields(*root);
    } catch (...) {
        Service<World>().DestroyNow(*root);
        throw;
    }
    return root;
}

bool StartsActive(const DataNode& description) {
    const DataNode* active = description.Find("active");
    return !active || Decode<bool>(*active);
}

}  // namespace engine
