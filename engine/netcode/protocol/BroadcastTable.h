/*
 * Maps a 32-bit key, derived from a message's C++ type, to the event that handles it. Encode
 * writes that key ahead of the message; on receipt, Find turns the key into an entry, whose
 * deliver function decodes the rest and raises the event. Entries are made by HandlersOf, so a key
 * nobody has asked handlers for finds nothing.
 */
#pragma once

#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/Event.h"
#include "engine/netcode/RemoteCall.h"
#include "engine/netcode/protocol/Protocol.h"
#include "engine/netcode/wire/Wire.h"

namespace engine {

/// One side's handlers of broadcast messages, by the type of the message.
class BroadcastTable {
public:
    struct Entry {
        const std::type_info* type;
        Right right;
        std::shared_ptr<EventBase> handlers;
        // Remembers the concrete types that the entry itself has erased, so the caller needs only
        // the key.
        void (*deliver)(const EventBase& handlers, WireReader& reader, const Connection& sender);
    };

    template <class Message>
    static WireWriter Encode(const Message& message) {
        WireWriter body;
        body.WriteUInt32(KeyOf<Message>());
        body.Write(message);
        return body;
    }

    /// `Handlers` is an `Event` of the message, with or without the sender before it.
    template <class Message, class Handlers>
    Handlers& HandlersOf() {
        // The lookup inserts an empty entry for a new key; null handlers mark it as one still to
        // be filled.
        Entry& entry = entries[KeyOf<Message>()];
        if (!entry.handlers)
            entry = {&typeid(Message), RightOf<Message>(), std::make_shared<Handlers>(), &Deliver<Message, Handlers>};
        if (*entry.type != typeid(Message))
            throw std::logic_error("two message types have the same key: rename one");
        return static_cast<Handlers&>(*entry.handlers);
    }

    const Entry* Find(uint32_t key) const {
        const auto found = entries.find(key);
        return found == entries.end() ? nullptr : &found->second;
    }

private:
    template <class Message>
    static uint32_t KeyOf() {
        // Both ends must get the same type name, or their keys differ.
        return NameKey(typeid(Message).name());
    }

    template <class Message>
    static constexpr Right RightOf() {
        if constexpr (requires { Message::requiredRight; })
            return Message::requiredRight;
        else
            return Right::Anyone;
    }

    template <class Message, class Handlers>
    static void Deliver(const EventBase& event, WireReader& reader, const Connection& sender) {
        const auto message = reader.Read<Message>();
        const auto& handlers = static_cast<const Handlers&>(event);
        // Nothing is raised unless the reader finishes successfully, so handlers never see a
        // message from a failed read.
        if (!reader.Finish())
            return;
        if constexpr (requires { handlers.Raise(sender, message); })
            handlers.Raise(sender, message);
        else
            handlers.Raise(message);
    }

    std::unordered_map<uint32_t, Entry> entries;
};

}  // namespace engine
