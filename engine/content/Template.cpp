/*
 * Makes templates from YAML documents and builds objects from them. Each copy is built by
 * BuildInactive and finished by Place; the overload that takes a path only fetches the template
 * first.
 */
#include "engine/content/Template.h"

#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/content/TemplateExpander.h"

namespace engine {
namespace {

// Activation must stay last: hooks that run on it then find the object in its final pose.
Ref<Object> Place(const Ref<Object>& object, bool active, const Placement& placement) {
    if (placement.position)
        object->SetPosition(*placement.position);
    if (placement.rotation)
        object->SetRotation(*placement.rotation);
    object->SetActive(active && placement.activate);
    return object;
}

}  // namespace

Template::Template(std::string resourcePath, DataNode expanded)
    : path(std::move(resourcePath)), description(std::make_shared<const DataNode>(std::move(expanded))) {
    const DataNode* given = description->Find("name");
    // `resourcePath` has been moved from, so the name is cut from `path`: `Props/Oak` gives `Oak`.
    // Without a slash, `npos + 1` wraps to 0 and the whole path is kept.
    name = given ? given->Scalar() : path.substr(path.rfind('/') + 1);
}

std::shared_ptr<Template> Template::LoadResource(Resources& resources, const std::string& path) {
    const DataNode* document = resources.Document(path);
    // A document with a `type` is an asset for FindAsset; the null makes Require call the template
    // missing.
    if (!document || document->Find("type"))
        return nullptr;
    return std::make_shared<Template>(path, ExpandTemplate(resources, path));
}

Ref<Object> Instantiate(const TemplatePtr& original, const Placement& placement) {
    if (!original)
        throw std::invalid_argument("there is no template to make a copy of");
    const auto& description = original->Description();
    const Ref<Object> copy = BuildInactive(description, original->Name() + "(Clone)", placement.parent);
    copy->templatePath = original->Path();
    return Place(copy, StartsActive(*description), placement);
}

Ref<Object> Instantiate(const std::string& path, const Placement& placement) {
    return Instantiate(Service<Resources>().Require<Template>(path), placement);
}

Ref<Object> Instantiate(const Object& original, const Placement& placement) {
    if (!original.source)
        throw std::invalid_argument(original.Path() + " was made by code and cannot be copied");
    // Built from the stored description, so later changes to the original are not carried over,
    // apart from its name, local pose and own active flag.
    const Ref<Object> copy = BuildInactive(original.source, original.Name() + "(Clone)", placement.parent);
    copy->templatePath = original.templatePath;
    copy->SetLocalPosition(original.LocalPosition());
    copy->SetLocalRotation(original.LocalRotation());
    copy->SetLocalScale(original.LocalScale());
    return Place(copy, original.IsActiveSelf(), placement);
}

}  // namespace engine
