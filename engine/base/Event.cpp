/*
 * Keeps the handlers of an event and calls them, allowing the list to change during a call. Each
 * handler is shared, so a mark set on it is seen by every copy of the list.
 */
#include "engine/base/Event.h"

#include <algorithm>

namespace engine {

HandlerId EventBase::Insert(const Referent* owner, MethodKey method, std::shared_ptr<void> callback) {
    // Handlers of dead owners are only skipped by a dispatch; they are dropped here, at the next
    // insertion.
    std::erase_if(handlers, [](const auto& handler) { return !handler->IsLive(); });
    // Ids start at 1, which leaves 0 for `None`.
    const HandlerId id{++lastId};
    handlers.push_back(
        std::make_shared<Handler>(Handler{std::move(callback), owner ? owner->GetLifetime() : Lifetime{}, method, id}));
    return id;
}

void EventBase::Remove(HandlerId id) {
    EraseIf([&](const Handler& handler) { return handler.id == id; });
}

void EventBase::RemoveAll(const Referent* owner) {
    EraseIf([&](const Handler& handler) { return handler.owner == owner->GetLifetime(); });
}

void EventBase::Erase(const Referent* owner, MethodKey method) {
    EraseIf([&](const Handler& handler) { return handler.owner == owner->GetLifetime() && handler.method == method; });
}

void EventBase::Clear() {
    EraseIf([](const Handler&) { return true; });
}

bool EventBase::HasHandlers() const {
    return std::ranges::any_of(handlers, [](const auto& handler) { return handler->IsLive(); });
}

void EventBase::EraseIf(const std::function<bool(const Handler&)>& matches) {
    // The mark reaches a dispatch that is under way with its own copy of the list.
    std::erase_if(handlers, [&](const auto& handler) { return handler->removed = matches(*handler); });
}

void EventBase::Dispatch(void (*invoke)(void*, void*), void* context) const {
    // The copy keeps callbacks alive while they run. Handlers added meanwhile wait for the next
    // dispatch; removed ones are skipped by `IsLive`.
    for (const auto& handler : std::vector(handlers))
        if (handler->IsLive())
            Guarded("An event handler", [&] { invoke(context, handler->callback.get()); });
}

}  // namespace engine
