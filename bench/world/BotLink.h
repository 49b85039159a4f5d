#pragma once

#include <array>
#include <map>

#include "bench/world/Scoreboard.h"
#include "engine/netcode/motion/AnimatorCommand.h"
#include "engine/netcode/motion/MotionSample.h"
#include "engine/netcode/protocol/BroadcastTable.h"
#include "engine/netcode/protocol/CallTable.h"
#include "engine/netcode/protocol/Outbox.h"
#include "engine/netcode/transport/Transport.h"
#include "game/core/Engine.h"

namespace bench {

/// A client's end of the protocol, without a scene: of all that it is shown, it keeps only where the monsters are.
class BotLink {
public:
    struct Monster {
        std::string name;
        Vec3 position;
    };

    void Connect(const std::string& address, std::uint16_t port);
    /// What arrived of each kind of message, with its framing; movement also by how far its object was.
    struct Tally {
        std::array<std::uint64_t, messageKinds> kinds{};
        std::array<std::uint64_t, motionRanges> motionByRange{};
        /// By the call's key: its bytes and how many.
        std::map<std::uint32_t, std::pair<std::uint64_t, std::uint64_t>> calls;
    };

    /// Returns the datagrams and the bytes that arrived on the wire, with all headers, and adds the messages to
    /// `tally`.
    TransportTraffic Receive(Tally& tally);
    void Flush();

    template <class Message>
    void Send(const Message& message) {
        outbox.Post(MessageKind::Broadcast, BroadcastTable::Encode(message));
    }

    /// The next broadcast of that type.
    template <class Message>
    Task<Message> Next() {
        const CompletionSource<Message> source;
        auto& handlers = broadcasts.HandlersOf<Message, Event<const Message&>>();
        handlers.Clear();
        handlers.Add([source](const Message& message) { source.Complete(message); });
        return source.GetTask();
    }

    /// Calls the server on its own player. The arguments must have exactly the declared types.
    template <class Class, class... Arguments>
    void Call(CallSpec call, const Arguments&... arguments) {
        WireWriter body = AboutPlayer();
        body.WriteUInt32(CallKey(typeid(Class), call));
        (body.Write(arguments), ...);
        outbox.Post(MessageKind::Call, body);
    }

    /// Hears a call from the server, on any object.
    template <class Class>
    void OnCall(CallSpec call, std::function<void(WireReader&)> handler) {
        callHandlers[CallKey(typeid(Class), call)] = std::move(handler);
    }

    /// Reports where its player is, as often as a `NetworkTransform` would.
    void Move(Vec3 position, Quat rotation);
    /// As a `NetworkTransform`'s: the server has moved its player, and it stands where it was put.
    void HeardMove() { ++movesHeard; }
    void Animate(const std::vector<AnimatorCommand>& commands);

    std::optional<int> clientId;
    bool hasScene = false;
    bool lost = false;
    /// By the id of their object.
    std::map<int, Monster> monsters;

private:
    WireWriter AboutPlayer() const;
    void Hear(MessageKind kind, WireReader& body);
    void Count(Tally& tally, MessageKind kind, std::span<const std::uint8_t> message, WireReader body) const;
    void CountMotions(Tally& tally, std::size_t size, WireReader body) const;
    /// Which of the scoreboard's ranges of distance the sample's object stands in.
    std::size_t RangeOf(const MotionSample& sample) const;
    void HearSpawn(WireReader& body);

    std::unique_ptr<Transport> transport;
    TransportTraffic counted;
    Outbox outbox;
    BroadcastTable broadcasts;
    std::map<std::uint32_t, std::function<void(WireReader&)>> callHandlers;
    std::optional<int> playerId;
    MotionClock clock;
    MotionSample latest;
    std::uint8_t movesHeard = 0;
    /// Where its player was last put.
    Vec3 position{0};
    double nextSample = 0;
    double beatOffset = 0;
};

}  // namespace bench
