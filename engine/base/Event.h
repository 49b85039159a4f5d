#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {

/// Names one added handler, for removing it again.
enum class HandlerId : std::uint64_t { None = 0 };

/// The bookkeeping of `Event`, apart from its argument types.
class EventBase {
public:
    EventBase() = default;
    /// Handlers stay with the event they were added to, so a copied record starts without any.
    EventBase(const EventBase&) {}
    EventBase& operator=(const EventBase&) { return *this; }
    ~EventBase() { Clear(); }

    void Remove(HandlerId id);
    void RemoveAll(const Referent* owner);
    void Clear();
    bool HasHandlers() const;

protected:
    struct MethodKey {
        MethodKey() = default;
        template <class Method>
        explicit MethodKey(Method method) {
            static_assert(sizeof(method) <= sizeof(bytes));
            std::memcpy(bytes, &method, sizeof(method));
        }
        bool operator==(const MethodKey&) const = default;

        unsigned char bytes[16] = {};
    };

    struct Handler {
        bool IsLive() const { return !removed && (!owner.slot || owner.IsAlive()); }

        std::shared_ptr<void> callback;
        Lifetime owner;
        MethodKey method;
        HandlerId id = HandlerId::None;
        bool removed = false;
    };

    HandlerId Insert(const Referent* owner, MethodKey method, std::shared_ptr<void> callback);
    void Erase(const Referent* owner, MethodKey method);
    void Dispatch(void (*invoke)(void* context, void* callback), void* context) const;

private:
    void EraseIf(const std::function<bool(const Handler&)>& matches);

    std::vector<std::shared_ptr<Handler>> handlers;
    std::uint64_t lastId = 0;
};

/// A list of handlers, called in the order they were added. A handler may add, remove or clear
/// handlers or destroy its owner; a dead owner's handlers are skipped; one that throws is logged.
template <class... Args>
class Event : public EventBase {
public:
    using Callback = std::function<void(Args...)>;
    using EventBase::Remove;

    /// Adds a handler that ends with `owner`, which makes capturing `this` safe.
    HandlerId Add(const Referent* owner, Callback callback) {
        return Insert(owner, {}, std::make_shared<Callback>(std::move(callback)));
    }

    /// Adds a method of `owner`. Adding the same one again does not double it.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    HandlerId Add(Owner* owner, Method method) {
        Remove(owner, method);
        const auto call = [owner, method](Args... arguments) { (void)(owner->*method)(arguments...); };
        return Insert(owner, MethodKey(method), std::make_shared<Callback>(call));
    }

    /// Adds a handler without an owner: what it captures must outlive the event.
    HandlerId Add(Callback callback) { return Add(static_cast<const Referent*>(nullptr), std::move(callback)); }

    template <class Method>
    void Remove(const Referent* owner, Method method) {
        Erase(owner, MethodKey(method));
    }

    void Raise(Args... arguments) const {
        auto call = [&](void* callback) { (*static_cast<Callback*>(callback))(arguments...); };
        Dispatch([](void* context, void* callback) { (*static_cast<decltype(call)*>(context))(callback); }, &call);
    }
};

}  // namespace engine
