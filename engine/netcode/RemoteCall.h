#pragma once

#include <cstdint>

// A networked component declares each remote call in one line: its id within the class, for a call
// to the server the right that it needs, its name, and up to six parameters.
//
//     SERVER_CALL(0, Owner, CmdBuy, std::shared_ptr<Order> order, int price);
//     TARGET_CALL(1, TargetShowReceipt, Text receipt);
//     OBSERVERS_CALL(2, PlayBell);
//
// Calling the member function of that name sends the call: `shop->CmdBuy(order, 5)`,
// `shop->TargetShowReceipt(connection, text)`, `shop->PlayBell()`. From the wrong side that warns and does
// nothing. These are plain declarations, so records may be forward-declared and names may be overloaded.
// What the other side then runs is written with the macros of RemoteCallBody.h.

#define SERVER_CALL(id, right, Name, ...) \
    void Name(__VA_ARGS__);               \
    ENGINE_DECLARE_CALL(id, ToServer, right, Name, __VA_ARGS__)

#define TARGET_CALL(id, Name, ...)                                            \
    void Name(const ::engine::Connection& target __VA_OPT__(, ) __VA_ARGS__); \
    ENGINE_DECLARE_CALL(id, ToTarget, Anyone, Name, __VA_ARGS__)

#define OBSERVERS_CALL(id, Name, ...) \
    void Name(__VA_ARGS__);           \
    ENGINE_DECLARE_CALL(id, ToObservers, Anyone, Name, __VA_ARGS__)

// The enumerator makes an id that is used twice a compile error.
#define ENGINE_DECLARE_CALL(id, direction, right, Name, ...)                     \
    enum { callId##id };                                                         \
    static constexpr ::engine::CallSpec Name##Spec(void (*)(__VA_ARGS__)) {      \
        return {id, ::engine::CallDirection::direction, ::engine::Right::right}; \
    }                                                                            \
    void Name##Body(const ::engine::Connection& caller __VA_OPT__(, ) __VA_ARGS__)

namespace engine {

class Connection;

/// Who may send something to the server.
enum class Right : uint8_t {
    Anyone,  ///< Any connected client.
    Owner,   ///< The owner of the object; others are dropped silently.
    Admin,   ///< The same, if `NetworkServer::isAdmin` also agrees; a refusal is logged.
};

enum class CallDirection : uint8_t { ToServer, ToTarget, ToObservers };

struct CallSpec {
    int id;
    CallDirection direction;
    Right right;
};

}  // namespace engine
