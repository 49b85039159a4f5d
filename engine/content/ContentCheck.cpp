/*
 * Loads the documents under a folder and reports what fails. `CheckContent` sends a document with
 * a `type` key to its asset and any other to `CheckTemplate`, which builds an inactive copy and
 * asks its components. `Attempt` wraps these checks, so one failure does not stop the rest.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

void Attempt(const DataNode& where, const std::function<void()>& check) {
    try {
        check();
    } catch (const DataError& error) {
        Service<Resources>().Report(error.what());
    } catch (const std::exception& error) {
        Service<Resources>().Report(where.Where() + ": " + error.what());
    }
}

void CheckTemplate(const std::string& path, const DataNode& document) {
    // Loading comes before the test for a fragment, so a fragment that cannot be loaded is still
    // reported.
    const TemplatePtr loaded = Service<Resources>().Require<Template>(path);
    // A fragment refers to objects of whatever includes it, and is checked there.
    if (document.Find("fragment"))
        return;
    const Ref<Object> copy = Instantiate(loaded, {.activate = false});
    for (const Ref<Component>& component : copy->GetComponentsInChildren<Component>(Inactive::Include)) {
        const auto& source = component->GetObject().source;
        Attempt(source && !source->Entries().empty() ? source->Entries().front().value : document,
                [&] { component->CheckContent(); });
    }
    // Reached even if a component fails its check, since `Attempt` has caught the exception.
    Service<World>().DestroyNow(*copy);
}

}  // namespace

int CheckContent(std::string_view folder) {
    Resources& resources = Service<Resources>();
    int checked = 0;
    for (const std::string& path : resources.List(folder)) {
        const DataNode* document = resources.Document(path);
        if (!document)
            continue;
        // Counted before the check, so documents that fail are in the total.
        ++checked;
        Attempt(*document, [&] {
            if (document->Find("type"))
                resources.Require<Asset>(path)->CheckContent();
            else
                CheckTemplate(path, *document);
        });
    }
    return checked;
}

}  // namespace engine
