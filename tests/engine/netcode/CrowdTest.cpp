#include <map>
#include <numeric>

#include "engine/base/Random.h"
#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/motion/MotionSample.h"
#include "engine/netcode/protocol/Protocol.h"
#include "engine/netcode/wire/WireReader.h"
#include "tests/engine/netcode/NetworkTest.h"

namespace probe {
namespace {

/// Met within 40 m, or 44 once observed, measured from every object of the connection. Unless told not to, it
/// says so, and the server settles such pairs itself.
class WideCondition : public ObserverCondition {
public:
    static inline bool tellsDistances = true;

    bool ConditionMet(const Connection& connection, bool currentlyAdded) const override {
        const float distance = currentlyAdded ? 44.0f : 40.0f;
        const Vec3 position = GetNetworkObject()->Position();
        return std::ranges::any_of(connection.Objects(), [&](const Ref<NetworkObject>& own) {
            return DistanceSquared(own->Position(), position) <= distance * distance;
        });
    }
    Type GetConditionType() const override { return Type::Timed; }
    std::shared_ptr<ObserverCondition> Clone() const override { return std::make_shared<WideCondition>(); }
    float Reach() const override { return 40; }
    std::optional<SureWithin> MetWithin() const override {
        return tellsDistances ? std::optional(SureWithin{40, 44}) : std::nullopt;
    }
};

/// Hands on all that its link carries, and shows each event that reaches this end to `Heard`.
class Tap : public Transport {
public:
    explicit Tap(std::unique_ptr<Transport> link) : link(std::move(link)) {}

    bool Listen(const std::string& address, uint16_t port, int peers, int perAddress) override {
        return link->Listen(address, port, peers, perAddress);
    }
    bool Connect(const std::string& address, uint16_t port) override { return link->Connect(address, port); }
    std::optional<TransportEvent> Receive() override {
        std::optional<TransportEvent> event = link->Receive();
        if (event)
            Heard(*event);
        return event;
    }
    void Send(PeerId peer, Channel channel, std::span<const uint8_t> packet) override {
        link->Send(peer, channel, packet);
    }
    void Flush() override { link->Flush(); }
    void Disconnect(PeerId peer) override { link->Disconnect(peer); }
    std::string AddressOf(PeerId peer) const override { return link->AddressOf(peer); }
    bool HasPeers() const override { return link->HasPeers(); }
    double Now() const override { return link->Now(); }

protected:
    virtual void Heard(const TransportEvent& event) = 0;

private:
    std::unique_ptr<Transport> link;
};

/// Notes every packet that reaches this end, by channel.
class Recorder final : public Tap {
public:
    Recorder(std::unique_ptr<Transport> link, std::vector<uint8_t>& notes) : Tap(std::move(link)), notes(notes) {}

private:
    void Heard(const TransportEvent& event) override {
        notes.push_back(static_cast<uint8_t>(event.kind));
        notes.push_back(static_cast<uint8_t>(event.packet.size()));
        notes.insert(notes.end(), event.packet.begin(), event.packet.end());
    }

    std::vector<uint8_t>& notes;
};

/// Players and monsters that wander a field at random, each player's client noting all that it is sent.
class Crowd : public NetworkTest {
public:
    static constexpr int players = 14;
    static constexpr int monsters = 10;
    static constexpr float field = 120;

    explicit Crowd(int threads) : NetworkTest(Link::Memory, threads), received(players) {
        for (int i = 0; i < players; ++i) {
            Host& client = AddClient();
            client.app.Get<NetworkManager>().makeTransport = [this, i] {
                return std::make_unique<Recorder>(network.MakeTransport(), received[i]);
            };
            Connect(client);
            Enter(client, Hall);
            walkers.push_back(Walker(client.connection));
        }
        for (int i = 0; i < monsters; ++i)
            walkers.push_back(Walker({}));
        headings.resize(walkers.size(), Vec3(0));
    }

    /// Each player walks on its client, each monster on the server, turning and stopping now and then.
    void Wander(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (size_t i = 0; i < walkers.size(); ++i) {
                if (random.Value() < 0.05f)
                    headings[i] = Vec3(random.Range(-0.2f, 0.2f), 0, random.Range(-0.2f, 0.2f));
                if (random.Value() < 0.1f)
                    continue;
                if (i < players) {
                    Host& client = clients[i];
                    As(client, [&] {
                        if (const Ref<Probe> copy = client.CopyOf(walkers[i]))
                            copy->GetObject().SetPosition(copy->Position() + headings[i]);
                    });
                } else {
                    walkers[i]->GetObject().SetPosition(walkers[i]->Position() + headings[i]);
                }
            }
            Step();
        }
    }

    std::vector<std::vector<uint8_t>> received;

private:
    void TestBody() override {}

    Ref<Probe> Walker(const Connection& owner) {
        const Vec3 at(random.Range(0.0f, field), 0, random.Range(0.0f, field));
        const Ref<Probe> walker = Instantiate<Probe>("Netcode/Walker", {.position = at});
        walker->GetComponent<NetworkObserver>()->conditions = {std::make_shared<WideCondition>()};
        EXPECT_TRUE(server.Spawn(walker->GetObject(), owner));
        return walker;
    }

    RandomSource random{7};
    std::vector<Ref<Probe>> walkers;
    std::vector<Vec3> headings;
};

std::vector<std::vector<uint8_t>> Received(int threads, bool tellsDistances = true) {
    WideCondition::tellsDistances = tellsDistances;
    Crowd crowd(threads);
    crowd.Wander(240);
    return std::move(crowd.received);
}

}  // namespace

// The engine's threads share out the observers' refresh and the relay of movement; what each client is sent,
// and in what order, must depend neither on how many there are nor on whether the server settles the pairs
// that a condition is sure of or asks the condition about every one.
TEST(CrowdTest, EveryClientIsSentTheSameBytesWhateverTheNumberOfThreads) {
    const std::vector<std::vector<uint8_t>> alone = Received(1, false);
    size_t total = 0;
    for (const std::vector<uint8_t>& bytes : alone)
        total += bytes.size();
    EXPECT_GT(total, 80'000u);
    for (const int threads : {1, 2, 5}) {
        SCOPED_TRACE(threads);
        const std::vector<std::vector<uint8_t>> shared = Received(threads);
        ASSERT_EQ(shared.size(), alone.size());
        for (size_t i = 0; i < alone.size(); ++i)
            EXPECT_TRUE(shared[i] == alone[i])
                << "client " << i << ": " << shared[i].size() << " bytes against " << alone[i].size();
    }
}

}  // namespace probe

namespace probe {
namespace {

/// Reads the movement relayed in what reaches this end: the position of every sample, by object.
class MotionTap final : public Tap {
public:
    MotionTap(std::unique_ptr<Transport> link, std::map<int, std::vector<Vec3>>& heard)
        : Tap(std::move(link)), heard(heard) {}

private:
    void Heard(const TransportEvent& event) override {
        if (event.kind == TransportEvent::Kind::Packet)
            Read(event.packet);
    }

    void Read(std::span<const uint8_t> packet) {
        for (WireReader messages(packet); !messages.AtEnd() && !messages.Failed();) {
            const auto kind = static_cast<MessageKind>(messages.ReadByte());
            WireReader body(ReadBody(messages, kind));
            if (kind != MessageKind::Motions)
                continue;
            EXPECT_LE(packet.size(), Transport::datagramSize);
            const MotionAnchor anchor = ReadAnchor(body);
            for (int64_t id = 0; !body.AtEnd();) {
                id += body.ReadPacked();
                MotionSample sample;
                sample.ReadRelayed(body, anchor);
                ASSERT_FALSE(body.Failed()) << body.Error();
                heard[static_cast<int>(id)].push_back(sample.pose.Position());
            }
        }
    }

    std::map<int, std::vector<Vec3>>& heard;
};

/// Two watchers 40 m apart, and between them walkers walking side by side: by default three, 5, 20 and 35 m from
/// the first.
class Watchers : public NetworkTest {
public:
    static constexpr std::array<float, 2> watcherAt{0, 40};
    const std::vector<float> walkerAt;

    explicit Watchers(std::vector<float> walkersAt = {5, 20, 35})
        : walkerAt(std::move(walkersAt)), heard(watcherAt.size()) {
        for (size_t i = 0; i < watcherAt.size(); ++i) {
            Host& client = AddClient();
            client.app.Get<NetworkManager>().makeTransport = [this, i] {
                return std::make_unique<MotionTap>(network.MakeTransport(), heard[i]);
            };
            Connect(client);
            Enter(client, Hall);
            Place(Vec3(0, 0, watcherAt[i]), client.connection);
        }
        for (const float z : walkerAt)
            walkers.push_back(Place(Vec3(0, 0, z), {}));
    }

    /// What each watcher heard of each walker, in walker order.
    std::vector<std::vector<std::vector<Vec3>>> Walk(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (const Ref<Probe>& walker : walkers)
                walker->GetObject().SetPosition(walker->Position() + Vec3(0.01f, 0, 0));
            Step();
        }
        std::vector<std::vector<std::vector<Vec3>>> byWalker(heard.size());
        for (size_t i = 0; i < heard.size(); ++i)
            for (const Ref<Probe>& walker : walkers)
                byWalker[i].push_back(heard[i][walker->ObjectId()]);
        return byWalker;
    }

private:
    void TestBody() override {}

    Ref<Probe> Place(Vec3 at, const Connection& owner) {
        const Ref<Probe> walker = Instantiate<Probe>("Netcode/Walker", {.position = at});
        walker->GetComponent<NetworkObserver>()->conditions = {std::make_shared<WideCondition>()};
        EXPECT_TRUE(server.Spawn(walker->GetObject(), owner));
        return walker;
    }

    std::vector<std::map<int, std::vector<Vec3>>> heard;
    std::vector<Ref<Probe>> walkers;
};

}  // namespace

// Each watcher is sent every sample of what moves within 15 m of it, every second one within 30 m and every sixth
// beyond, each walker's in the order taken and told where it was, though the two watchers place the same walkers
// at opposite ends.
TEST(CrowdTest, EachWatcherIsSentEachWalkersSamplesAtTheRateOfItsDistance) {
    Watchers watchers;
    const std::vector<std::vector<std::vector<Vec3>>> heard = watchers.Walk(120);
    for (size_t watcher = 0; watcher < heard.size(); ++watcher) {
        SCOPED_TRACE(watcher);
        std::array<double, 3> countOfTier{};
        for (size_t walker = 0; walker < heard[watcher].size(); ++walker) {
            SCOPED_TRACE(walker);
            const std::vector<Vec3>& positions = heard[watcher][walker];
            const float distance = std::abs(watchers.walkerAt[walker] - Watchers::watcherAt[watcher]);
            countOfTier[distance < 15 ? 0 : distance < 30 ? 1 : 2] = static_cast<double>(positions.size());
            for (size_t i = 0; i < positions.size(); ++i) {
                EXPECT_NEAR(positions[i].z, watchers.walkerAt[walker], 0.016f) << i;
                if (i > 0)
                    EXPECT_GT(positions[i].x, positions[i - 1].x) << i;
            }
        }
        EXPECT_GE(countOfTier[0], 30);
        EXPECT_NEAR(countOfTier[1], countOfTier[0] / 2, 2);
        EXPECT_NEAR(countOfTier[2], countOfTier[0] / 6, 2);
    }
}

// More walkers close by than one datagram holds the samples of: each flush's samples run on into further packets,
// each opening with its own anchor, and none is lost or misread.
TEST(CrowdTest, SamplesThatFillMoreThanADatagramRunOnIntoTheNext) {
    constexpr size_t walkers = 150;
    Watchers watchers(std::vector<float>(walkers, 5));
    const std::vector<std::vector<Vec3>> heard = watchers.Walk(60)[0];
    for (size_t walker = 0; walker < walkers; ++walker) {
        SCOPED_TRACE(walker);
        const std::vector<Vec3>& positions = heard[walker];
        EXPECT_GE(positions.size(), 20u);
        for (size_t i = 0; i < positions.size(); ++i) {
            EXPECT_NEAR(positions[i].z, 5, 0.004f) << i;
            if (i > 0)
                EXPECT_GT(positions[i].x, positions[i - 1].x) << i;
        }
    }
}

}  // namespace probe

namespace probe {
namespace {

/// Players far apart, each with a walker of its own, who all leave in one frame.
class Departure : public NetworkTest {
public:
    /// The objects visited in taking the players from the observers.
    size_t Leave(int players) {
        for (int i = 0; i < players; ++i) {
            Host& client = Join();
            const Ref<Probe> walker =
                Instantiate<Probe>("Netcode/Walker", {.position = Vec3(static_cast<float>(i) * 100, 0, 0)});
            walker->GetComponent<NetworkObserver>()->conditions = {std::make_shared<WideCondition>()};
            EXPECT_TRUE(server.Spawn(walker->GetObject(), client.connection));
        }
        RunFor(1);
        EXPECT_EQ(server.Connections().size(), static_cast<size_t>(players));

        const size_t before = server.DepartureSteps();
        for (Host& client : clients)
            client.connection.Disconnect();
        Step();
        EXPECT_TRUE(server.Connections().empty());
        return server.DepartureSteps() - before;
    }

private:
    void TestBody() override {}
};

}  // namespace

// Taking each leaving player from the observers visits what it observed, so the work grows with the number
// leaving rather than with its square.
TEST(CrowdTest, PlayersLeavingInOneFrameCostWhatEachObserved) {
    for (const int players : {6, 24}) {
        SCOPED_TRACE(players);
        EXPECT_LE(Departure().Leave(players), 3u * static_cast<size_t>(players));
    }
}

}  // namespace probe

namespace probe {
namespace {

/// Met everywhere, and counts how often it is asked.
class CountedCondition : public ObserverCondition {
public:
    static inline int asked = 0;

    bool ConditionMet(const Connection&, bool) const override {
        ++asked;
        return true;
    }
    Type GetConditionType() const override { return Type::Timed; }
    std::shared_ptr<ObserverCondition> Clone() const override { return std::make_shared<CountedCondition>(); }
};

class Checks : public NetworkTest {
public:
    /// How many objects' conditions were asked in each of a second's frames.
    std::vector<int> PerFrame(int objects) {
        Join();
        for (int i = 0; i < objects; ++i) {
            const Ref<Probe> thing = Instantiate<Probe>("Netcode/Walker");
            thing->GetComponent<NetworkObserver>()->conditions = {std::make_shared<CountedCondition>()};
            EXPECT_TRUE(server.Spawn(thing->GetObject()));
        }
        RunFor(1);
        std::vector<int> counts;
        for (int frame = 0; frame < 30; ++frame) {
            CountedCondition::asked = 0;
            Step();
            counts.push_back(CountedCondition::asked);
        }
        return counts;
    }

private:
    void TestBody() override {}
};

}  // namespace

// The objects' turns to have their observers checked are spread so that every frame takes the same share;
// a frame that took two shares would be among the slowest.
TEST(CrowdTest, EveryFrameChecksTheSameShareOfObservers) {
    const int objects = 240;
    const std::vector<int> counts = Checks().PerFrame(objects);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 2 * objects);  // Every half second.
    const auto [fewest, most] = std::ranges::minmax(counts);
    EXPECT_LE(most - fewest, 2) << testing::PrintToString(counts);
}

}  // namespace probe
