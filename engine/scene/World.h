#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace engine {

/// A named set of root objects that are loaded and unloaded together.
class Scene final : public Referent {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}

    const std::string& Name() const { return name; }
    std::vector<Ref<Object>> Roots() const;

private:
    friend class Object;
    friend class World;

    std::string name;
    std::vector<std::unique_ptr<Object>> roots;
};

/// An application's scenes. It runs the components' frame calls and, at the end of each frame,
/// the destruction that was asked for.
class World {
public:
    World();
    ~World();

    Scene& CreateScene(std::string name);
    /// Destroys the scene's objects at once.
    void UnloadScene(Scene& scene);
    Ref<Scene> FindScene(std::string_view name) const;
    /// The loaded scenes, oldest first, without the persistent one.
    std::vector<Ref<Scene>> Scenes() const;
    /// Where new root objects go: the scene chosen last, or else the oldest; an unnamed one if there is none.
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene) { activeScene = scene; }
    Scene& PersistentScene() { return *persistent; }

    /// The first active object of that name in any scene.
    Ref<Object> FindObject(std::string_view name) const;
    std::vector<Ref<Object>> FindObjectsWithTag(std::string_view tag) const;

    template <class T>
    std::vector<Ref<T>> FindComponents(Inactive inactive = Inactive::Skip) const {
        std::vector<Ref<T>> found;
        for (const Ref<Object>& root : AllRoots())
            if (root->IsActive() || inactive == Inactive::Include)
                for (const Ref<T>& component : root->GetComponentsInChildren<T>(inactive))
                    found.push_back(component);
        return found;
    }
    template <class T>
    Ref<T> FindComponent(Inactive inactive = Inactive::Skip) const {
        const auto found = FindComponents<T>(inactive);
        return found.empty() ? Ref<T>() : found.front();
    }

    /// The roots of every scene, the persistent ones last.
    std::vector<Ref<Object>> AllRoots() const;

    /// Destroys an object without waiting for the end of the frame.
    void DestroyNow(Object& object);
    /// Root slots walked so far in taking destroyed roots from their scenes: what crowds leaving have cost.
    size_t RootSteps() const { return rootSteps; }

    /// Raised when a loaded scene stands exactly as its file describes it, before any of its hooks.
    Event<Scene&> SceneBuilt;
    /// Raised once its creation hooks have run.
    Event<Scene&> SceneLoaded;
    /// Raised before a scene's objects are destroyed.
    Event<Scene&> SceneUnloading;

private:
    friend class Component;
    friend class Object;

    void Enlist(Component& component);
    /// Counts a component that stopped running on each list that holds it.
    void NoteLeaving(const Component& component);
    void StartPending();
    void RunFrameCalls(Component::FrameCall call, void (Component::*hook)());
    void DestroyDoomed();
    void DestroyNow(Component& component);
    void DestroyTrees(const std::vector<Ref<Object>>& trees);
    /// Takes the roots among the trees from their scenes, one pass over each scene's list for all of them.
    std::unordered_map<const Object*, std::unique_ptr<Object>> DetachRoots(const std::vector<Ref<Object>>& trees);
    void RetireTree(Object& object);
    void Shutdown();
    void VisitActive(const std::function<void(Object&)>& visit) const;

    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Ref<Scene> activeScene;
    std::vector<Ref<Component>> unstarted;
    std::vector<Ref<Component>> frameCalls[Component::FrameCallCount];
    /// Listed components that have stopped running or wanting the call since each list was last tidied: while none
    /// has, tidying would take nothing off, and is left out.
    size_t leaving[Component::FrameCallCount] = {};
    std::vector<Ref<Object>> doomedObjects;
    std::vector<Ref<Component>> doomedComponents;
    /// Destroyed things whose code may still be on the stack; freed at the end of the frame.
    std::vector<std::unique_ptr<Referent>> remains;
    size_t rootSteps = 0;
};

}  // namespace engine
