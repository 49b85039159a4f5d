/*
 * Builds a scene from its template and swaps it in, either at once or spread over frames.
 * LoadScene wraps LoadSceneNow in pauses and progress reports.
 */
#include "engine/content/SceneLoader.h"

#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"

namespace engine {
namespace {

TemplatePtr SceneTemplate(const std::string& name) {
    return Service<Resources>().Require<Template>("Scenes/" + name);
}

}  // namespace

Ref<Scene> LoadSceneNow(const std::string& name, SceneMode mode) {
    World& world = Service<World>();
    // Building comes before any change to the loaded scenes, so a missing or faulty template
    // throws while they still stand.
    const Ref<Object> holder = BuildInactive(SceneTemplate(name)->Description(), name, {});
    Scene& scene = world.CreateScene(name);
    holder->MoveToScene(scene);

    // The old scenes go before any new hook runs, so that their singletons are free again.
    if (mode == SceneMode::Single) {
        for (const Ref<Scene>& other : world.Scenes())
            if (other && other != &scene)
                world.UnloadScene(*other);
        world.SetActiveScene(scene);
    }

    std::vector<Ref<Object>> toActivate;
    // Once detached from the inactive holder, an active root would run its hooks too early, so
    // each is switched off first and its own flag remembered.
    for (const Ref<Object>& root : holder->Children()) {
        if (root->IsActiveSelf())
            toActivate.push_back(root);
        root->SetActive(false);
        root->SetParent({}, KeepPose::Local);
    }
    world.DestroyNow(*holder);
    world.SceneBuilt.Raise(scene);
    // SceneBuilt handlers and the hooks of earlier roots run before this one's turn and may have
    // destroyed it.
    for (const Ref<Object>& root : toActivate)
        if (root)
            root->SetActive(true);
    world.SceneLoaded.Raise(scene);
    return scene;
}

Task<Ref<Scene>> LoadScene(std::string name, SceneMode mode, std::function<void(float)> progress) {
    const auto report = [&](float fraction) {
        if (progress)
            progress(fraction);
    };
    report(0);
    co_await NextFrame();
    // The result stays in the cache of Resources, so expanding the template and building it fall
    // in different frames.
    SceneTemplate(name);
    report(0.4f);
    co_await NextFrame();
    const Ref<Scene> scene = LoadSceneNow(name, mode);
    report(0.9f);
    // The new components start before the caller goes on.
    co_await NextFrame();
    report(1);
    co_return scene;
}

}  // namespace engine
