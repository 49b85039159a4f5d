#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace engine {

class Application;
class TaskState;

/// Names one life of one `Referent`: a slot of its application, and the slot's generation at the time.
struct Lifetime {
    const std::uint32_t* slot = nullptr;
    std::uint32_t generation = 0;

    bool IsAlive() const { return slot && *slot == generation; }
    bool operator==(const Lifetime&) const = default;
};

/// Something that others may hold a `Ref` to, and that may own event handlers and tasks.
/// When it ends, its references turn false, its handlers are skipped and its tasks stop.
class Referent {
public:
    Referent();
    Referent(const Referent&) = delete;
    Referent& operator=(const Referent&) = delete;
    virtual ~Referent();

    Lifetime GetLifetime() const { return lifetime; }

    /// Stops every `Routine` of this owner; its plain tasks go on.
    void StopAllRoutines();

protected:
    /// Ends the life ahead of the destructor.
    void Retire();

private:
    friend class TaskState;

    Application& application;
    Lifetime lifetime;
    mutable std::vector<std::weak_ptr<TaskState>> tasks;
};

/// Thrown on the use of a `Ref` that is empty or whose target has been destroyed.
class DeadReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
    [[noreturn]] static void Throw(const char* accessor);
};

/// The way to hold on to an object or component. It tests false once the target has been destroyed,
/// and using it then throws. `T` may be incomplete, or an interface that the target implements.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::is_convertible_v<U*, T*> && std::is_convertible_v<U*, const Referent*>
    Ref(U* pointer) : target(pointer), lifetime(pointer ? pointer->Referent::GetLifetime() : Lifetime{}) {}

    template <class U>
        requires std::is_convertible_v<U*, T*> && std::is_convertible_v<U*, const Referent*>
    Ref(U& object) : Ref(&object) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target(other.Get()), lifetime(other.GetLifetime()) {}

    /// Refers to `part` for as long as `owner` lasts.
    Ref(T* part, Lifetime owner) : target(part), lifetime(part ? owner : Lifetime{}) {}

    explicit operator bool() const { return lifetime.IsAlive(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!lifetime.IsAlive())
            DeadReference::Throw(__PRETTY_FUNCTION__);
        return target;
    }

    /// The target or null, for use on the spot. Never store it.
    T* Get() const { return lifetime.IsAlive() ? target : nullptr; }
    Lifetime GetLifetime() const { return lifetime; }
    /// Asks the caches for the slot that tells whether the target lives, ahead of a test of it.
    void PrefetchLife() const { __builtin_prefetch(lifetime.slot); }

    /// The same target as another type; empty if it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()), lifetime);
    }

    /// References compare by identity, so a destroyed target can still be found as a key.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return lifetime == other.GetLifetime();
    }
    bool operator==(const Referent* other) const { return other ? lifetime == other->GetLifetime() : !*this; }

private:
    T* target = nullptr;
    Lifetime lifetime;
};

template <class T>
Ref(T*) -> Ref<T>;
template <class T>
    requires std::is_base_of_v<Referent, T>
Ref(T&) -> Ref<T>;

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const { return std::hash<const void*>{}(ref.GetLifetime().slot); }
};
