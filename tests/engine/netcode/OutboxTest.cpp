#include <gtest/gtest.h>

#include "engine/netcode/protocol/Outbox.h"

namespace engine {
namespace {

/// Keeps every packet that it is given to send, by channel.
class Sent final : public Transport {
public:
    bool Listen(const std::string&, uint16_t, int, int) override { return true; }
    bool Connect(const std::string&, uint16_t) override { return true; }
    std::optional<TransportEvent> Receive() override { return std::nullopt; }
    void Send(PeerId, Channel channel, std::span<const uint8_t> packet) override {
        packets[static_cast<size_t>(channel)].emplace_back(packet.begin(), packet.end());
    }
    void Flush() override {}
    void Disconnect(PeerId) override {}
    std::string AddressOf(PeerId) const override { return ""; }
    bool HasPeers() const override { return true; }
    double Now() const override { return 0; }

    std::array<std::vector<std::vector<uint8_t>>, 2> packets;
};

WireWriter Body(size_t size, uint8_t fill) {
    WireWriter body;
    for (size_t i = 0; i < size; ++i)
        body.WriteByte(fill);
    return body;
}

// Messages join the packet under way until the next would not fit, in the order posted, on both channels and
// however they are posted; a packet of movement never takes anything else.
TEST(Outbox, FillsEachPacketBeforeItBeginsTheNextAndKeepsTheOrder) {
    constexpr size_t reliableSize = 32 << 10;
    Outbox outbox;
    std::vector<uint8_t> posted;
    for (int i = 0; i < 70; ++i) {
        const WireWriter body = Body(1000, static_cast<uint8_t>(i));
        const Outbox::Framed framed(MessageKind::Call, body);
        // Every tenth is framed by the outbox itself.
        if (i % 10 == 0)
            outbox.Post(MessageKind::Call, body);
        else
            outbox.Post(framed);
        WireWriter expected;
        expected.WriteByte(static_cast<uint8_t>(MessageKind::Call));
        expected.WriteBlock(body.Bytes());
        posted.insert(posted.end(), expected.Bytes().begin(), expected.Bytes().end());
    }
    // Three runs of movement: the second two share a packet with nothing before them.
    constexpr size_t piece = 100;
    for (const uint64_t run : {1, 1, 2}) {
        for (int i = 0; i < 15; ++i) {
            WireWriter& packet = outbox.Extend(run, piece, [](WireWriter& head) { head.WriteByte(0xEE); });
            packet.WriteBytes(Body(piece, static_cast<uint8_t>(run)).Bytes());
        }
    }
    Sent sent;
    outbox.SendTo(sent, 0);

    const auto& reliable = sent.packets[static_cast<size_t>(Channel::Reliable)];
    std::vector<uint8_t> joined;
    for (size_t i = 0; i < reliable.size(); ++i) {
        EXPECT_LE(reliable[i].size(), reliableSize);
        if (i + 1 < reliable.size())
            EXPECT_GT(reliable[i].size() + posted.size() / 70, reliableSize) << "packet " << i << " had room";
        joined.insert(joined.end(), reliable[i].begin(), reliable[i].end());
    }
    EXPECT_EQ(reliable.size(), 3u);
    EXPECT_TRUE(joined == posted);

    // 1 + 11 pieces fill a datagram, so 30 pieces of the first run take three, and the second run begins anew.
    const auto& unreliable = sent.packets[static_cast<size_t>(Channel::Unreliable)];
    std::vector<size_t> sizes;
    for (const std::vector<uint8_t>& packet : unreliable) {
        sizes.push_back(packet.size());
        EXPECT_EQ(packet.front(), 0xEE);
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{1101, 1101, 801, 1101, 401}));
}

}  // namespace
}  // namespace engine
