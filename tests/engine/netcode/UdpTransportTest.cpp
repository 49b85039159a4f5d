// Real datagrams on a loopback address of this process's own. The listening side serves from its thread, the
// connecting side from its caller, so each test waits on the wall clock, within a bound.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/netcode/transport/UdpTransport.h"
#include "tests/support/Floods.h"
#include "tests/support/RealNetwork.h"

namespace engine {
namespace {

const std::string address = LoopbackOfThisProcess();
// Below the system's range of ports for outgoing sockets, of which the clients of other suites and programs hold many.
constexpr uint16_t port = 29871;

using Kind = TransportEvent::Kind;

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

/// Flushes and receives on every side until `done` holds, for two seconds at the most.
bool Until(const std::vector<Transport*>& sides, const std::function<void(Transport&, const TransportEvent&)>& take,
           const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        for (Transport* side : sides) {
            side->Flush();
            while (const std::optional<TransportEvent> event = side->Receive())
                take(*side, *event);
        }
    }
    return true;
}

struct Link {
    std::unique_ptr<Transport> transport = MakeUdpTransport();
    std::vector<std::string> heard;  ///< Events and packets, as text.
};

/// A server and a client of it; the server's packets are heard as text.
struct Pair {
    Link server, client;
    std::vector<Transport*> sides{server.transport.get(), client.transport.get()};
    std::function<void(Transport&, const TransportEvent&)> take = [this](Transport& side, const TransportEvent& event) {
        if (&side == server.transport.get() && event.kind == Kind::Packet)
            server.heard.push_back(Text(event.packet));
    };

    /// Whether both sides have seen the connection: ENet drops what comes before the server's side has.
    bool Connect(uint16_t at) {
        if (!server.transport->Listen(address, at, 4, 4) || !client.transport->Connect(address, at))
            return false;
        int connected = 0;
        return Until(
            sides, [&](Transport&, const TransportEvent& event) { connected += event.kind == Kind::Connected; },
            [&] { return connected == 2; });
    }
};

/// Whether a client's connection is taken within five seconds.
bool ConnectsSoon(uint16_t to) {
    Link player;
    if (!player.transport->Connect(address, to))
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        player.transport->Flush();
        while (const std::optional<TransportEvent> event = player.transport->Receive())
            if (event->kind != Kind::Packet)
                return event->kind == Kind::Connected;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(UdpTransport, CarriesPacketsBothWaysInOrderAndEndsOnBothSides) {
    Link server, client;
    ASSERT_TRUE(server.transport->Listen(address, port, 4, 4));
    ASSERT_TRUE(client.transport->Connect(address, port));
    EXPECT_TRUE(client.transport->HasPeers());

    PeerId peer = 0;
    const auto take = [&](Transport& side, const TransportEvent& event) {
        Link& link = &side == server.transport.get() ? server : client;
        if (event.kind == Kind::Connected && &link == &server) {
            peer = event.peer;
            for (int i = 0; i < 50; ++i)
                side.Send(peer, Channel::Reliable, Bytes("r" + std::to_string(i)));
        }
        link.heard.push_back(event.kind == Kind::Packet      ? Text(event.packet)
                             : event.kind == Kind::Connected ? "connected"
                                                             : "disconnected");
    };
    const std::vector<Transport*> sides{server.transport.get(), client.transport.get()};
    ASSERT_TRUE(Until(sides, take, [&] { return client.heard.size() == 51; }));
    EXPECT_EQ(server.heard, std::vector<std::string>{"connected"});
    EXPECT_EQ(server.transport->AddressOf(peer), "127.0.0.1");
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(client.heard[i + 1], "r" + std::to_string(i));

    client.transport->Send(0, Channel::Unreliable, Bytes("u"));
    client.transport->Send(0, Channel::Reliable, Bytes("last word"));
    ASSERT_TRUE(Until(sides, take, [&] { return server.heard.back() == "last word"; }));

    server.transport->Disconnect(peer);
    ASSERT_TRUE(Until(sides, take,
                      [&] { return client.heard.back() == "disconnected" && server.heard.back() == "disconnected"; }));
    EXPECT_FALSE(server.transport->HasPeers());
    EXPECT_FALSE(client.transport->HasPeers());
}

// Frames that flush faster than the thread serves hand it their packets together; each still arrives whole, in
// the order sent, and on its channel.
TEST(UdpTransport, PacketsOfFlushesThatTheThreadTakesTogetherArriveWholeAndInOrder) {
    Link server, client;
    ASSERT_TRUE(server.transport->Listen(address, port + 20, 4, 4));
    ASSERT_TRUE(client.transport->Connect(address, port + 20));
    std::vector<std::string> sent;
    const auto take = [&](Transport& side, const TransportEvent& event) {
        if (&side == client.transport.get() && event.kind == Kind::Packet)
            client.heard.push_back(Text(event.packet));
        if (&side != server.transport.get() || event.kind != Kind::Connected)
            return;
        for (int flush = 0; flush < 20; ++flush) {
            for (const size_t length : {700, 3, 1200, 1}) {
                sent.push_back(std::string(length, static_cast<char>('a' + flush)) + std::to_string(length));
                side.Send(event.peer, Channel::Reliable, Bytes(sent.back()));
            }
            side.Flush();
        }
    };
    const std::vector<Transport*> sides{server.transport.get(), client.transport.get()};
    ASSERT_TRUE(Until(sides, take, [&] { return !sent.empty() && client.heard.size() == sent.size(); }));
    EXPECT_EQ(client.heard, sent);
}

// Runs of packets handed over whole, as an outbox hands its lanes over, in the same flushes as packets sent one by
// one, and in flushes that the thread takes together: each packet arrives whole, in the order sent, and the room left
// for the next run is empty, whether it is new or the room of a run that the thread has sent.
TEST(UdpTransport, RunsOfPacketsHandedOverWholeArriveAsSentAmongSinglePackets) {
    Link server, client;
    ASSERT_TRUE(server.transport->Listen(address, port + 40, 4, 4));
    ASSERT_TRUE(client.transport->Connect(address, port + 40));
    std::vector<std::string> sent;
    std::vector<size_t> leftOver;
    const auto take = [&](Transport& side, const TransportEvent& event) {
        if (&side == client.transport.get() && event.kind == Kind::Packet)
            client.heard.push_back(Text(event.packet));
        if (&side != server.transport.get() || event.kind != Kind::Connected)
            return;
        WireWriter run;
        for (int flush = 0; flush < 200; ++flush) {
            std::vector<size_t> starts;
            for (const size_t length : {300, 2, 900, 40, 1100}) {
                starts.push_back(run.Size());
                sent.push_back(std::string(length, static_cast<char>('a' + flush % 26)) + std::to_string(flush));
                run.WriteBytes(Bytes(sent.back()));
            }
            side.SendAll(event.peer, Channel::Reliable, run, starts);
            leftOver.push_back(run.Size());
            sent.push_back("single " + std::to_string(flush));
            side.Send(event.peer, Channel::Reliable, Bytes(sent.back()));
            side.Flush();
            // Now and then the thread is given time to send, so that later runs take the room of earlier ones.
            if (flush % 50 == 49)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    const std::vector<Transport*> sides{server.transport.get(), client.transport.get()};
    ASSERT_TRUE(Until(sides, take, [&] { return !sent.empty() && client.heard.size() == sent.size(); }));
    EXPECT_EQ(client.heard, sent);
    EXPECT_EQ(leftOver, std::vector<size_t>(200, 0));
}

// A burst is handed to the frame batch by batch as the thread reads it, not once the socket is dry, so that a frame
// that begins to receive meanwhile takes what had come before it; and it still arrives whole and in order.
TEST(UdpTransport, ABurstIsHandedOverAsItIsRead) {
    Pair pair;
    ASSERT_TRUE(pair.Connect(port + 30));
    auto& [server, client, sides, take] = pair;

    // Each fills a datagram of its own, and all leave at once, far faster than the thread's round.
    constexpr int burst = 1500;
    std::vector<std::string> sent;
    for (int i = 0; i < burst; ++i) {
        sent.push_back(std::to_string(i));
        sent.back().resize(Transport::datagramSize, '.');
        client.transport->Send(0, Channel::Unreliable, Bytes(sent.back()));
    }
    client.transport->Flush();
    ASSERT_TRUE(Until(sides, take, [&] { return server.heard.size() == sent.size(); }));
    EXPECT_EQ(server.heard, sent);

    // ENet reads at most 256 datagrams in a go.
    const HandOvers handOvers = HandOversOf(*server.transport);
    EXPECT_EQ(handOvers.events, burst + 1);
    for (size_t size = 9; size < handOvers.bySize.size(); ++size)
        EXPECT_EQ(handOvers.bySize[size], 0U) << "hand-overs of " << (1 << size) << " events or more";
    EXPECT_EQ(handOvers.eventsTaken, handOvers.events);
}

// A burst that has all come in when a frame begins to receive is taken in over the frames after it, rather than by
// the one frame, and arrives whole and in order; arrivals that go on at a higher rate lift the bound with them, so
// that what comes in is never left further and further behind.
TEST(UdpTransport, ABurstIsTakenInOverSeveralFramesInTheOrderItCame) {
    Pair pair;
    ASSERT_TRUE(pair.Connect(port + 50));
    auto& [server, client, sides, take] = pair;
    std::vector<std::string> sent;
    // Sends so many packets at once and waits until the server's thread has handed all of them over, unread.
    const auto sendAndWait = [&](int count) {
        const uint64_t before = HandOversOf(*server.transport).events;
        for (int i = 0; i < count; ++i) {
            sent.push_back(std::to_string(sent.size()));
            client.transport->Send(0, Channel::Unreliable, Bytes(sent.back()));
        }
        return Until({client.transport.get()}, take,
                     [&] { return HandOversOf(*server.transport).events == before + count; });
    };
    // One frame: what the server takes in at once.
    const auto frame = [&] {
        const size_t before = server.heard.size();
        while (const std::optional<TransportEvent> event = server.transport->Receive())
            take(*server.transport, *event);
        return server.heard.size() - before;
    };

    ASSERT_TRUE(sendAndWait(1000));
    std::vector<size_t> takes;
    while (server.heard.size() < sent.size() && takes.size() < 20)
        takes.push_back(frame());
    EXPECT_GT(takes.size(), 1U);
    for (const size_t took : takes)
        EXPECT_LE(took, 256U) << "in one frame, after frames that took in nothing";
    EXPECT_EQ(server.heard, sent);

    // Rounds larger than that bound, a round for each frame.
    constexpr size_t round = 400;
    size_t lastTake = 0;
    for (int rounds = 0; rounds < 60 && (lastTake != round || server.heard.size() != sent.size()); ++rounds) {
        ASSERT_TRUE(sendAndWait(round));
        lastTake = frame();
    }
    EXPECT_EQ(lastTake, round) << "a frame takes in a whole round once the bound has followed the rounds";
    EXPECT_EQ(server.heard, sent);
}

TEST(UdpTransport, PacketsReadIntoTheRoomOfReturnedOnesArriveWhole) {
    Link server, client;
    ASSERT_TRUE(server.transport->Listen(address, port + 10, 4, 4));
    ASSERT_TRUE(client.transport->Connect(address, port + 10));
    // Long and short in turn, a round at a time, so that each round is read where the last one was.
    constexpr int rounds = 6;
    const auto round = [](int number) {
        std::vector<std::string> packets;
        for (const size_t length : {300, 2, 1500, 1, 40})
            packets.push_back(std::string(length, static_cast<char>('a' + number)) + std::to_string(length));
        return packets;
    };

    std::vector<std::string> sent, heard;
    bool connected = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (heard.size() < rounds * round(0).size() && std::chrono::steady_clock::now() < end) {
        if (connected && heard.size() == sent.size())
            for (const std::string& packet : round(static_cast<int>(sent.size() / round(0).size()))) {
                client.transport->Send(0, Channel::Reliable, Bytes(packet));
                sent.push_back(packet);
            }
        for (Transport* side : {server.transport.get(), client.transport.get()}) {
            side->Flush();
            while (std::optional<TransportEvent> event = side->Receive()) {
                connected |= event->kind == Kind::Connected && side == client.transport.get();
                if (event->kind == Kind::Packet && side == server.transport.get()) {
                    heard.push_back(Text(event->packet));
                    side->Return(std::move(event->packet));
                }
            }
        }
    }
    EXPECT_EQ(heard.size(), rounds * round(0).size());
    EXPECT_EQ(heard, sent);
}

TEST(UdpTransport, WhatWasMeantForALeaverNeverReachesTheNextInItsSlot) {
    Link server;
    ASSERT_TRUE(server.transport->Listen(address, port + 1, 1, 1));
    auto first = std::make_unique<Link>();
    ASSERT_TRUE(first->transport->Connect(address, port + 1));
    std::vector<std::string> serverEvents;
    const auto toServer = [&](Transport& side, const TransportEvent& event) {
        if (&side == server.transport.get())
            serverEvents.push_back(event.kind == Kind::Connected ? "connected" : "disconnected");
    };
    ASSERT_TRUE(
        Until({server.transport.get(), first->transport.get()}, toServer, [&] { return serverEvents.size() == 1; }));

    // The first leaves and the second takes its slot, while the server's frame goes on writing to the first.
    first.reset();
    Link second;
    ASSERT_TRUE(second.transport->Connect(address, port + 1));
    bool connected = false;
    std::vector<std::string> heard;
    const auto toSecond = [&](Transport&, const TransportEvent& event) {
        connected |= event.kind == Kind::Connected;
        if (event.kind == Kind::Packet)
            heard.push_back(Text(event.packet));
    };
    const auto meanwhile = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    const auto writeToFirst = [&] {
        server.transport->Send(0, Channel::Reliable, Bytes("for the first"));
        server.transport->Flush();
        return connected && std::chrono::steady_clock::now() > meanwhile;
    };
    ASSERT_TRUE(Until({second.transport.get()}, toSecond, writeToFirst));

    // Now the server's frame learns of it.
    ASSERT_TRUE(Until({server.transport.get()}, toServer, [&] { return serverEvents.size() == 3; }));
    EXPECT_EQ(serverEvents, (std::vector<std::string>{"connected", "disconnected", "connected"}));
    server.transport->Send(0, Channel::Reliable, Bytes("for the second"));
    ASSERT_TRUE(Until({server.transport.get(), second.transport.get()}, toSecond, [&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"for the second"});
}

TEST(UdpTransport, UnfinishedHandshakesLeaveRoomForAPlayer) {
    struct Flood {
        const char* what;
        int addresses;
        int each;
    };
    uint16_t to = port + 2;
    for (const Flood& flood : {Flood{"many from one address", 1, 500}, Flood{"one from each of many", 40, 1}}) {
        Link server;
        ASSERT_TRUE(server.transport->Listen(address, to, 32, 4));
        const Intruders intruders(flood.addresses, flood.each, address, to);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(ConnectsSoon(to)) << flood.what;
        ++to;
    }
}

}  // namespace
}  // namespace engine
