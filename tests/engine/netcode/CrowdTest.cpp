#include <fmt/ranges.h>

#include <map>
#include <numeric>
#include <ranges>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/motion/MotionSample.h"
#include "engine/netcode/protocol/Protocol.h"
#include "engine/netcode/wire/WireReader.h"
#include "tests/engine/netcode/NetworkTest.h"

namespace probe {
namespace {

/// Whether any object of `connection` stands within `distance` of `position`.
bool AnyWithin(const Connection& connection, Vec3 position, float distance) {
    return std::ranges::any_of(connection.Objects(), [&](const Ref<NetworkObject>& own) {
        return DistanceSquared(own->Position(), position) <= distance * distance;
    });
}

/// Met within 40 m, or 44 once observed, measured from every object of the connection. Unless told not to, it
/// says so, and the server settles such pairs itself.
class WideCondition : public ObserverCondition {
public:
    static inline bool tellsDistances = true;

    bool ConditionMet(const Connection& connection, bool currentlyAdded) const override {
        return AnyWithin(connection, GetNetworkObject()->Position(), currentlyAdded ? 44.0f : 40.0f);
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

    /// Each player walks on its client, each monster on the server, turning, stopping and changing its pace now
    /// and then, so that its animator is relayed to observers near and far.
    void Wander(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (size_t i = 0; i < walkers.size(); ++i) {
                if (random.Value() < 0.05f)
                    headings[i] = Vec3(random.Range(-0.2f, 0.2f), 0, random.Range(-0.2f, 0.2f));
                const float pace = random.Value() < 0.1f ? random.Range(0.0f, 1.0f) : -1;
                if (random.Value() < 0.1f)
                    continue;
                const auto walk = [&](Probe& walker) {
                    walker.GetObject().SetPosition(walker.Position() + headings[i]);
                    if (pace >= 0)
                        walker.GetComponent<Animator>()->SetFloat("Pace", pace);
                };
                if (i < players) {
                    Host& client = clients[i];
                    As(client, [&] {
                        if (const Ref<Probe> copy = client.CopyOf(walkers[i]))
                            walk(*copy);
                    });
                } else {
                    walk(*walkers[i]);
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

    /// Another watcher, who comes once the walkers are under way, and what it hears by object.
    void Join(float z, std::map<int, std::vector<Vec3>>& into) {
        Host& client = AddClient();
        client.app.Get<NetworkManager>().makeTransport = [this, &into] {
            return std::make_unique<MotionTap>(network.MakeTransport(), into);
        };
        Connect(client);
        Enter(client, Hall);
        Place(Vec3(0, 0, z), client.connection);
    }
    int IdOf(size_t walker) const { return walkers[walker]->ObjectId(); }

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
// A walker's observers are listed for its samples once and kept while they stay the same: one who comes while it
// walks is sent its samples once it observes it, as many as one who watched all along from as near.
TEST(CrowdTest, AWatcherWhoComesLaterIsSentTheWalkersSamples) {
    Watchers watchers;
    watchers.Walk(30);
    std::map<int, std::vector<Vec3>> late;
    watchers.Join(5, late);
    // The observers are refreshed twice a second.
    const size_t before = watchers.Walk(20)[0][0].size();
    const size_t lateBefore = late[watchers.IdOf(0)].size();
    const size_t after = watchers.Walk(30)[0][0].size();
    ASSERT_GT(after - before, 10u);
    EXPECT_EQ(late[watchers.IdOf(0)].size() - lateBefore, after - before);
}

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

namespace probe {
namespace {

/// Met within 30 m, or 33 once observed, of any object of the connection, and by the partner of the first player
/// wherever it is. Bounded, it tells its reach, its partner and the distances within which it is met for sure, so
/// that the server settles what it can itself; unbounded, it tells nothing, and is asked about every pair.
class Sight : public ObserverCondition {
public:
    static inline bool bounded = true;
    static inline Connection partnered, partner;

    bool ConditionMet(const Connection& connection, bool currentlyAdded) const override {
        if (connection == partner && GetNetworkObject()->Owner() == partnered)
            return true;
        return AnyWithin(connection, GetNetworkObject()->Position(), currentlyAdded ? 33.0f : 30.0f);
    }
    Type GetConditionType() const override { return Type::Timed; }
    std::shared_ptr<ObserverCondition> Clone() const override { return std::make_shared<Sight>(); }
    float Reach() const override { return bounded ? 30 : std::numeric_limits<float>::infinity(); }
    std::vector<Connection> DistantCandidates() const override {
        if (bounded && partner && GetNetworkObject()->Owner() == partnered)
            return {partner, partner};
        return {};
    }
    std::optional<SureWithin> MetWithin() const override {
        return bounded ? std::optional(SureWithin{30, 33}) : std::nullopt;
    }
};

/// Players who come and go and change scenes, some with a companion, among monsters, all wandering a field.
class Throng : public NetworkTest {
public:
    /// Who observes each object after every frame: the connections' ids, object by object.
    std::vector<std::string> Observed(int frames) {
        // The monsters are spawned in the scene that the first player brings, before any walker: a spawn finds its
        // observers among the connections' objects as they stood at the last refresh, and would miss a walker
        // spawned just before it till its turn.
        Host& first = Join();
        for (int i = 0; i < 8; ++i)
            monsters.push_back(Walker({}));
        // The partners start at opposite corners, so that each is mostly out of the other's sight.
        Arrive(Vec3(0), &first);
        Arrive(Vec3(field, 0, field));
        for (int i = 2; i < 10; ++i)
            Arrive();
        Sight::partnered = players[0].host->connection;
        Sight::partner = players[1].host->connection;
        std::vector<std::string> seen;
        for (int frame = 0; frame < frames; ++frame) {
            Wander();
            if (frame % 40 == 13)
                Arrive();
            // Neither of the partners leaves.
            if (frame % 50 == 29)
                for (Player& player : players | std::views::drop(2))
                    if (std::exchange(player.present, false)) {
                        player.host->connection.Disconnect();
                        break;
                    }
            if (frame % 60 == 41) {
                Player& player = players[static_cast<size_t>(frame / 60) % players.size()];
                if (player.present)
                    Enter(*player.host, std::exchange(player.away, !player.away) ? Hall : Yard);
            }
            // A monster goes over to the other scene and back, which its observers learn at its turn.
            if (frame % 70 == 55) {
                Object& monster = monsters[static_cast<size_t>(frame / 70) % monsters.size()]->GetObject();
                const Ref<Scene> other = Service<World>().FindScene(monster.GetScene().Name() == Yard ? Hall : Yard);
                if (other)
                    monster.MoveToScene(*other);
            }
            Step();
            std::string now;
            for (const Ref<NetworkObject>& object : Service<NetworkManager>().SpawnedObjects()) {
                std::vector<int> ids;
                for (const Connection& observer : object->Observers())
                    ids.push_back(observer.Id());
                std::ranges::sort(ids);
                now += fmt::format("{}: {}; ", object->Id(), fmt::join(ids, " "));
            }
            seen.push_back(std::move(now));
        }
        return seen;
    }

private:
    struct Player {
        Host* host;
        std::vector<Ref<Probe>> walkers;
        bool present = true;
        bool away = false;
    };

    void TestBody() override {}

    void Arrive(std::optional<Vec3> at = {}, Host* joined = nullptr) {
        Player& player = players.emplace_back(joined ? joined : &Join());
        player.walkers.push_back(Walker(player.host->connection, at));
        if (players.size() % 3 == 0)
            player.walkers.push_back(Walker(player.host->connection));
    }

    Ref<Probe> Walker(const Connection& owner, std::optional<Vec3> at = {}) {
        if (!at)
            at = Vec3(random.Range(0.0f, field), 0, random.Range(0.0f, field));
        const Ref<Probe> walker = Instantiate<Probe>("Netcode/Walker", {.position = *at});
        walker->GetComponent<NetworkObserver>()->conditions = {std::make_shared<Sight>()};
        EXPECT_TRUE(server.Spawn(walker->GetObject(), owner));
        return walker;
    }

    /// Each walker takes a step in a heading that changes now and then: a player's on its client, so that it
    /// reaches the server as its movement, the rest on the server.
    void Wander() {
        const auto step = [&](Vec3 at) { return at + Vec3(random.Range(-1.5f, 1.5f), 0, random.Range(-1.5f, 1.5f)); };
        for (Player& player : players)
            for (const Ref<Probe>& walker : player.walkers)
                if (player.present && walker)
                    As(*player.host, [&] {
                        if (const Ref<Probe> copy = player.host->CopyOf(walker))
                            copy->GetObject().SetPosition(step(copy->Position()));
                    });
        for (const Ref<Probe>& monster : monsters)
            monster->GetObject().SetPosition(step(monster->Position()));
    }

    static constexpr float field = 90;
    RandomSource random{11};
    std::vector<Player> players;
    std::vector<Ref<Probe>> monsters;
};

std::vector<std::string> Observed(bool bounded, int frames) {
    Sight::bounded = bounded;
    std::vector<std::string> seen = Throng().Observed(frames);
    Sight::partnered = Sight::partner = {};
    return seen;
}

}  // namespace

// The server settles what it can of the observers itself, visiting only those who may change; who observes what
// must be what asking every condition about every pair finds, frame by frame, each observer once.
TEST(CrowdTest, SettledObserversAreThoseThatAskingAboutEveryPairFinds) {
    constexpr int frames = 400;
    const std::vector<std::string> asked = Observed(false, frames);
    const std::vector<std::string> settled = Observed(true, frames);
    ASSERT_EQ(asked.size(), settled.size());
    for (size_t frame = 0; frame < asked.size(); ++frame)
        ASSERT_EQ(settled[frame], asked[frame]) << "frame " << frame;
}

}  // namespace probe
