/*
 * Runs the components' frame calls and carries out destruction for all scenes. Enlist puts a
 * component on the waiting list, StartPending starts it and moves it to the lists of the calls it
 * wants, and RunFrameCalls goes through one such list per phase. Destruction has stages: hooks run
 * first, then things are detached and retired, and their memory waits in `remains` until the end
 * of DestroyDoomed. Hooks may create, enable or doom more at nearly any point, so the loops work
 * on copies or swapped-out lists and repeat until nothing is left.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Scheduler.h"

namespace engine {
namespace {

/// Takes the element that owns `item` out of the list.
template <class T>
std::unique_ptr<T> Extract(std::vector<std::unique_ptr<T>>& owners, const T& item) {
    // `item` must be in the list, as the result is used without a test. The others keep their
    // order.
    const auto place = std::ranges::find(owners, &item, &std::unique_ptr<T>::get);
    std::unique_ptr<T> taken = std::move(*place);
    owners.erase(place);
    return taken;
}

}  // namespace

std::vector<Ref<Object>> Scene::Roots() const {
    std::vector<Ref<Object>> refs;
    refs.reserve(roots.size());
    for (const auto& root : roots)
        refs.emplace_back(*root);
    return refs;
}

World::World() : persistent(std::make_unique<Scene>("Persistent")) {
    Application& app = App();
    app.AddSystem(
        Phase::PhysicsUpdate, [this] { RunFrameCalls(Component::FramePhysicsUpdate, &Component::PhysicsUpdate); },
        "physics_calls");
    app.AddSystem(Phase::Update, [this] { RunFrameCalls(Component::FrameUpdate, &Component::Update); }, "update_calls");
    app.AddSystem(
        Phase::LateUpdate, [this] { RunFrameCalls(Component::FrameLateUpdate, &Component::LateUpdate); },
        "late_update_calls");
    app.AddSystem(Phase::Cleanup, [this] { DestroyDoomed(); }, "destroy");
    app.ShuttingDown.Add([this] { Shutdown(); });
}

World::~World() = default;

void World::Shutdown() {
    // Asks for the roots anew each round, since the last hooks of one round may create objects for
    // the next.
    for (auto roots = AllRoots(); !roots.empty(); roots = AllRoots())
        DestroyTrees(roots);
    DestroyDoomed();
}

Scene& World::CreateScene(std::string name) {
    // The list holds pointers, so the returned reference stays good when more scenes are added.
    return *scenes.emplace_back(std::make_unique<Scene>(std::move(name)));
}

// Takes only a scene from `scenes`; the persistent one is not there for Extract to find. The event
// comes first, while the objects still stand.
void World::UnloadScene(Scene& scene) {
    SceneUnloading.Raise(scene);
    // A last hook may leave something new behind.
    while (!scene.roots.empty())
        DestroyTrees(scene.Roots());
    scene.Retire();
    // Kept until the next DestroyDoomed, so a plain reference still in use during this frame does
    // not dangle.
    remains.push_back(Extract(scenes, scene));
}

Ref<Scene> World::FindScene(std::string_view name) const {
    const auto found = std::ranges::find(scenes, name, &Scene::Name);
    return found == scenes.end() ? nullptr : found->get();
}

std::vector<Ref<Scene>> World::Scenes() const {
    std::vector<Ref<Scene>> refs;
    refs.reserve(scenes.size());
    for (const auto& scene : scenes)
        refs.emplace_back(*scene);
    return refs;
}

Scene& World::ActiveScene() {
    // Chosen on first need: the oldest scene there is, or a new one, so a caller gets a scene in
    // any case.
    if (!activeScene)
        activeScene = scenes.empty() ? CreateScene("") : *scenes.front();
    return *activeScene;
}

std::vector<Ref<Object>> World::AllRoots() const {
    std::vector<Ref<Object>> roots;
    for (const auto& scene : scenes)
        std::ranges::copy(scene->Roots(), std::back_inserter(roots));
    // The persistent roots come last, so FindObject prefers an object of the same name in an
    // ordinary scene.
    std::ranges::copy(persistent->Roots(), std::back_inserter(roots));
    return roots;
}

// An inactive object ends the descent, since nothing below it can be active. `visit` runs inside
// the loop over `children`, so it must not add or remove any.
void World::VisitActive(const std::function<void(Object&)>& visit) const {
    const auto descend = [&](const auto& self, Object& object) -> void {
        if (!object.IsActive())
            return;
        visit(object);
        for (const auto& child : object.children)
            self(self, *child);
    };
    for (const Ref<Object>& root : AllRoots())
        descend(descend, *root);
}

Ref<Object> World::FindObject(std::string_view name) const {
    Ref<Object> found;
    VisitActive([&](Object& object) {
        // A visit cannot be broken off, so the rest of the tree is still walked and this test
        // keeps the first match.
        if (!found && object.Name() == name)
            found = object;
    });
    return found;
}

std::vector<Ref<Object>> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Ref<Object>> found;
    VisitActive([&](Object& object) {
        if (object.Tag() == tag)
            found.emplace_back(object);
    });
    return found;
}

// Called twice for a new component: first to wait for its start, then by StartPending to enter the
// call lists. `listed` keeps it from entering one twice.
void World::Enlist(Component& component) {
    if (!component.started) {
        unstarted.emplace_back(component);
        return;
    }
    for (int call = 0; call < Component::FrameCallCount; ++call)
        if (component.wantsCall[call] && !std::exchange(component.listed[call], true))
            frameCalls[call].emplace_back(component);
}

// Only counts; the entry stays and is passed over until RunFrameCalls sweeps its list. A frame in
// which nothing leaves is thus spared the sweep.
void World::NoteLeaving(const Component& component) {
    for (int call = 0; call < Component::FrameCallCount; ++call)
        leaving[call] += component.listed[call] ? 1 : 0;
}

void World::StartPending() {
    while (!unstarted.empty()) {
        // The list is swapped out because OnStart may enlist others. The outer loop starts those
        // too, before any frame call is made.
        for (const Ref<Component>& component : std::exchange(unstarted, {})) {
            // One that is not running is dropped here, and has to be enlisted again to get its
            // start.
            if (!component || !component->running || component->started || component->IsBeingDestroyed())
                continue;
            // Set before Enlist, which would otherwise put it back among the unstarted and keep
            // the outer loop going.
            component->started = true;
            Enlist(*component);
            component->RunHook(&Component::OnStart);
        }
    }
}

void World::RunFrameCalls(Component::FrameCall call, void (Component::*hook)()) {
    StartPending();
    auto& list = frameCalls[call];
    // Each call first reads the component's life and then its flags and table of calls, all from memory that the rest
    // of the frame has pushed out of the caches. Asked for some calls ahead, those reads overlap with the calls before
    // them instead of waiting one after another.
    constexpr std::size_t lifeAhead = 16;
    constexpr std::size_t componentAhead = 8;
    // By index: a call may enable another component, which lengthens the list.
    for (std::size_t i = 0, count = list.size(); i < count; ++i) {
        if (i + lifeAhead < count)
            list[i + lifeAhead].PrefetchLife();
        if (i + componentAhead < count)
            if (const Component* later = list[i + componentAhead].Get())
                later->PrefetchForCall();
        if (Component* component = list[i].Get(); component && component->running)
            component->RunHook(hook);
    }
    if (std::exchange(leaving[call], 0) == 0)
        return;
    std::erase_if(list, [&](const Ref<Component>& component) {
        // The assignment is meant: `listed` becomes whether the entry stays, so that Enlist can
        // add a dropped one later. One that left and came back before the sweep keeps its single
        // entry.
        return !component || !(component->listed[call] = component->running && component->wantsCall[call]);
    });
}

void World::DestroyDoomed() {
    // Hooks run by one round may doom more, which the next round takes.
    while (!doomedObjects.empty() || !doomedComponents.empty()) {
        for (const Ref<Component>& component : std::exchange(doomedComponents, {}))
            if (component)
                DestroyNow(*component);
        DestroyTrees(std::exchange(doomedObjects, {}));
    }
    App().GetScheduler().DestroyBuried();
    // Last of all, so that nothing destroyed above loses its memory while the rounds still run.
    std::exchange(remains, {});
}

void World::DestroyNow(Component& component) {
    component.End();
    component.Retire();
    component.object->watchers.Erase(&component);
    // `remains` now owns it, so `component.object` can still be read below.
    remains.push_back(Extract(component.object->components, component));
    component.object->Restructure();
    // Only after it has left `components`, or a search could store it again. The kept answers hold
    // bare pointers to it.
    component.object->matched.clear();
}

void World::DestroyNow(Object& object) {
    DestroyTrees({object});
}

// The list may hold empty references, repeats, and objects that lie inside one another. Retiring a
// tree empties the references to it and to all below it, so a later mention is skipped.
void World::DestroyTrees(const std::vector<Ref<Object>>& trees) {
    // Every hook runs before anything is retired, so that things which end together can still reach each other.
    for (const Ref<Object>& tree : trees) {
        if (!tree)
            continue;
        tree->MarkDoomed();
        // Keeps the tree inactive whatever the hooks set, and makes Relink refuse to move it.
        tree->ending = true;
        tree->RefreshActive();
    }
    for (const Ref<Object>& tree : trees)
        if (tree)
            for (const Ref<Component>& component : tree->GetComponentsInChildren<Component>(Inactive::Include))
                if (component)
                    component->End();
    // Waits until the hooks are done, since they may still add or move roots.
    std::unordered_map<const Object*, std::unique_ptr<Object>> roots = DetachRoots(trees);
    for (const Ref<Object>& tree : trees) {
        if (!tree)
            continue;
        const Ref<Object> parent = tree->parent;
        // Taken before RetireTree empties `tree`; the object itself lives on in `remains`.
        Object& object = *tree;
        if (const auto root = roots.find(&object); root != roots.end()) {
            remains.push_back(std::move(root->second));
        } else {
            if (!parent)  // Found from the back, and the rest moved up.
                rootSteps += object.Siblings().size() - static_cast<size_t>(object.SiblingIndex());
            remains.push_back(object.Detach());
        }
        if (parent)
            parent->Restructure();
        RetireTree(object);
        // A parent that is going too has no use for the news.
        if (parent && !parent->doomed)
            parent->Notify(&Component::OnChildrenChanged, Object::Reach::Self);
    }
}

// Takes out many roots in one pass per scene: for 50 out of 100 it steps over 100 entries, where
// 50 single searches could take far more. Scenes losing eight or fewer are left to Detach, so a
// root missing from the result is still in its list.
std::unordered_map<const Object*, std::unique_ptr<Object>> World::DetachRoots(const std::vector<Ref<Object>>& trees) {
    // A few are found from the back, where what comes and goes lies, for less than a pass over the list.
    constexpr size_t fewRoots = 8;
    std::unordered_set<const Object*> leaving;
    std::vector<std::pair<Scene*, size_t>> scenes;
    for (const Ref<Object>& tree : trees) {
        // Repeats must not count, or they could push a scene over the limit.
        if (!tree || tree->parent || !leaving.insert(tree.Get()).second)
            continue;
        const auto listed = std::ranges::find(scenes, tree->scene, &std::pair<Scene*, size_t>::first);
        if (listed == scenes.end())
            scenes.emplace_back(tree->scene, 1);
        else
            ++listed->second;
    }

    std::unordered_map<const Object*, std::unique_ptr<Object>> detached;
    for (const auto& [scene, count] : scenes) {
        if (count <= fewRoots)
            continue;
        for (std::unique_ptr<Object>& root : scene->roots) {
            ++rootSteps;
            if (const Object* key = root.get(); leaving.contains(key))
                detached.emplace(key, std::move(root));
        }
        // The moved-out entries are null until here, and no hook runs in between that could meet
        // them.
        std::erase(scene->roots, nullptr);
    }
    return detached;
}

// Goes from the leaves up and runs no hooks. The tree must already belong to `remains`, which
// keeps its memory.
void World::RetireTree(Object& object) {
    for (const auto& child : object.children)
        RetireTree(*child);
    for (const auto& component : object.components)
        component->Retire();
    object.Retire();
}

}  // namespace engine
