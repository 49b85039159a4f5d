#pragma once

#include <cstdint>
#include <string_view>

#include "engine/netcode/wire/WireReader.h"

namespace engine {

/// A packet is a run of messages, each its kind, the length of its body, and the body.
/// All but `Motion` and `Motions` travel on the reliable channel, and so keep one order.
enum class MessageKind : uint8_t {
    Welcome,     ///< To a client: its id.
    Broadcast,   ///< Either way: the key of the message's type, the message.
    LoadScene,   ///< To a client: a ticket, the scene's name.
    SceneReady,  ///< To the server: that ticket.
    Spawn,       ///< To a client: a `SpawnHeader`, then the state of each component.
    Despawn,     ///< To a client: the object's id.
    Value,       ///< To a client: the object's id, the component's key, the value's index, the change.
    Call,        ///< Either way: the object's id, the call's key, the arguments.
    Motion,      ///< Either way: the object's id, a `MotionSample`.
    Animation,   ///< Either way: the object's id, a run of animator commands.
    Motions,     ///< To a client: a `MotionAnchor`, then the ids and relayed samples of several objects. It has no
                 ///< length, and runs to the end of its packet.
};

/// The body of a message in a packet, once its kind has been read.
inline std::span<const uint8_t> ReadBody(WireReader& messages, MessageKind kind) {
    return kind == MessageKind::Motions ? messages.ReadBytes(messages.Rest().size()) : messages.ReadBlock();
}

constexpr uint16_t noObjectId = 0xFFFF;

/// Stands for a class on the wire, the same on both sides whatever each has created or registered.
constexpr uint32_t NameKey(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char letter : name)
        hash = (hash ^ static_cast<uint8_t>(letter)) * 16777619u;
    return hash;
}

}  // namespace engine
