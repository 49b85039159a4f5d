#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Fields.h"
#include "engine/base/Task.h"
#include "engine/scene/Object.h"
#include "engine/scene/Operation.h"

namespace engine {

/// A piece of an object's behaviour. The scene calls its hooks in this order:
/// `OnCreate` (when its object is first active), `OnEnable`, `OnStart` (before its first frame call),
/// the frame calls, `OnDisable`, `OnDestroy`. A frame call that is not overridden costs nothing.
/// A constructor cannot reach the object yet: set up in `OnCreate`.
class Component : public Referent {
public:
    Component();
    ~Component() override;

    Object& GetObject() const { return *object; }

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Whether it is enabled on an active object.
    bool IsActiveAndEnabled() const { return running; }

    /// Destroys this component alone, at the end of the frame.
    void DestroyComponent();
    bool IsBeingDestroyed() const { return doomed || object->IsBeingDestroyed(); }

    // The most used operations of its object.

    Vec3 Position() const { return object->Position(); }
    bool IsActiveSelf() const { return object->IsActiveSelf(); }
    void SetActive(bool value) { object->SetActive(value); }
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... arguments) {
        return object->AddComponent<T>(std::forward<Args>(arguments)...);
    }
    template <class T>
    Ref<T> GetComponent() const {
        return object->GetComponent<T>();
    }
    template <class T>
    Ref<T> GetComponentInParents() const {
        return object->GetComponentInParents<T>();
    }
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return object->GetComponentInChildren<T>(inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return object->GetComponentsInChildren<T>(inactive);
    }

    // Delayed calls. They never run inline, go on while the object is inactive, and end with the component.

    void CallAfter(std::string callName, float seconds, std::function<void()> call);
    void CallEvery(std::string callName, float firstAfter, float interval, std::function<void()> call);
    bool IsCallPending(std::string_view callName) const;
    void CancelCall(std::string_view callName);
    void CancelAllCalls();

    /// Calls a named operation, or with a null argument only tells whether there is one. See `OPERATIONS`.
    virtual bool Perform(std::string_view operationName, const OperationArgument* argument);

    /// Called by the content checker on a copy that is never activated; throws if what it was given cannot work.
    virtual void CheckContent() {}

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Runs only if `OnCreate` did. References to the rest of what is being destroyed still work.
    virtual void OnDestroy() {}

    /// The object, or one of its parents, has a new parent.
    virtual void OnParentChanged() {}
    /// A child was added, removed, moved among its siblings, activated or deactivated.
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}

    /// Takes it off the frame update for good: for a component that can tell it will never have work there again,
    /// so that the frame no longer reads it only to find that out.
    void StopUpdateCalls() { StopCall(FrameUpdate); }

    /// Asks for `OnMoved`.
    void WatchTransform();
    /// The world pose has changed since it was last read. Only take note here; read the pose later.
    virtual void OnMoved() {}

private:
    friend class Object;
    friend class World;

    enum FrameCall { FrameUpdate, FrameLateUpdate, FramePhysicsUpdate, FrameCallCount };
    struct DelayedCall;

    // Reaching one of these bodies shows that the call is not overridden, and takes the component off its list.
    virtual void Update() { StopCall(FrameUpdate); }
    virtual void LateUpdate() { StopCall(FrameLateUpdate); }
    virtual void PhysicsUpdate() { StopCall(FramePhysicsUpdate); }

    void StopCall(FrameCall call);
    /// Asks the caches for what the frame calls read of it before they call it: its table of calls and its flags.
    void PrefetchForCall() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&running);
    }
    void RefreshLifeCycle();
    void RunHook(void (Component::*hook)());
    void End();
    Task<void> RunDelayedCall(std::shared_ptr<DelayedCall> delayed, float firstAfter, float interval,
                              std::function<void()> call);

    Object* object = nullptr;
    std::vector<std::shared_ptr<DelayedCall>> delayedCalls;
    bool enabled = true;
    bool created = false;
    bool running = false;
    bool started = false;
    bool doomed = false;
    bool ended = false;
    bool watchesTransform = false;
    bool wantsCall[FrameCallCount] = {true, true, true};
    bool listed[FrameCallCount] = {};
};

}  // namespace engine
