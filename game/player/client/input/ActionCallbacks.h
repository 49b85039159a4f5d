/*
 * Turns each list of actions into an interface with one handler per action, and keeps listeners of
 * such an interface subscribed to a map. The lists are the single source: an action added to one
 * gives its interface a new pure virtual method and a new entry in Methods, so every concrete
 * listener must then define it. AddCallbacks walks that table and hooks all three phases of an
 * action to the one method.
 */
#pragma once

#include <map>
#include <unordered_map>

#include "game/player/client/input/PlayerInputAction.h"

// Interfaces for a listener to every phase of every action of one map.

#define ACTION_CALLBACK(Name) virtual void On##Name(const InputContext& context) = 0;
// Jump becomes {"Jump", &Self::OnJump}: the string finds the action in the map and the pointer
// says which method to call.
#define ACTION_METHOD(Name) {#Name, &Self::On##Name},
#define CALLBACK_INTERFACE(Name, ACTIONS)                                             \
    struct Name {                                                                     \
        using Self = Name;                                                            \
        virtual ~Name() = default;                                                    \
        ACTIONS(ACTION_CALLBACK)                                                      \
        static std::map<std::string, void (Self::*)(const InputContext&)> Methods() { \
            return {ACTIONS(ACTION_METHOD)};                                          \
        }                                                                             \
    }
#define ALL_DESKTOP_ACTIONS(X) PLAYER_ACTIONS(X) DESKTOP_ACTIONS(X)
#define ALL_MOBILE_ACTIONS(X) PLAYER_ACTIONS(X) MOBILE_ACTIONS(X)

CALLBACK_INTERFACE(IDesktopPlayerActions, ALL_DESKTOP_ACTIONS);
CALLBACK_INTERFACE(IMobilePlayerActions, ALL_MOBILE_ACTIONS);
CALLBACK_INTERFACE(ISystemActions, SYSTEM_ACTIONS);
CALLBACK_INTERFACE(ICameraActions, CAMERA_ACTIONS);

/// The listeners of one map. A listener hears nothing once it, or this list, has gone.
template <class Listener>
class ActionCallbacks {
public:
    explicit ActionCallbacks(const MapActions& actions) : map(actions.map) {}

    /// An empty or a known listener is ignored.
    void AddCallbacks(Ref<Listener> instance) {
        if (!instance || subscriptions.contains(instance))
            return;
        // The entry's Referent stands as owner of the handlers. Its address holds when the map
        // grows, since an unordered_map does not move its elements on a rehash.
        const Referent* const owner = &subscriptions[instance];
        for (const auto& [name, method] : Listener::Methods()) {
            InputAction& action = map.Action(name);
            for (auto* phase : {&action.Started, &action.Performed, &action.Cancelled})
                phase->Add(owner, [instance, method](const InputContext& context) {
                    // Tested at each call, as the listener may have gone since it was added.
                    if (instance)
                        (*instance.*method)(context);
                });
        }
    }

    void RemoveCallbacks(Ref<Listener> instance) { subscriptions.erase(instance); }

    void SetCallbacks(Ref<Listener> instance) {
        // Everyone is dropped first, so an empty instance simply leaves the list empty.
        subscriptions.clear();
        AddCallbacks(instance);
    }

private:
    InputActionMap& map;
    /// Each listener's handlers last as long as its entry.
    std::unordered_map<Ref<Listener>, Referent> subscriptions;
};
