/*
 * Measures what a server frame costs while many players move, over real UDP on one machine. Field
 * starts the server on a RecordingTransport, lets in Runners that speak just enough of the
 * protocol to be spawned and move, and times frames with Measure. Replay then sends packets of the
 * recorded sizes again without any game work, which gives the floor that the whole is compared
 * with. The runners are stepped on the same thread as the server's frames, so Measure places its
 * clock readings to keep their work out of the frame's time. MoveACrowd writes the small content
 * that all this loads and repeats the run for each number of players.
 */
#include <unistd.h>

#include <numbers>
#include <numeric>
#include <random>
#include <thread>

#include "bench/Benchmark.h"
#include "bench/world/Process.h"
#include "engine/animation/Animator.h"
#include "engine/base/Files.h"
#include "engine/base/Settings.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/motion/MotionPlayback.h"
#include "engine/netcode/protocol/Outbox.h"
#include "engine/netcode/transport/UdpTransport.h"

using namespace engine;

namespace {

// A loopback address: the datagrams never leave the machine.
constexpr const char* address = "127.77.0.1";
constexpr uint16_t port = 9998;
constexpr float frameLength = 1.0f / 30;
constexpr float sight = 60;

class BenchSight : public ObserverCondition {
public:
    // Leaving takes a tenth more distance than entering, so a pair at the edge does not flicker:
    // it is added at 60 and dropped beyond 66. A connection without an object yet sees nothing.
    bool ConditionMet(const Connection& connection, bool currentlyAdded) const override {
        const Ref<NetworkObject> own = connection.FirstObject();
        return own &&
               glm::distance(own->Position(), GetNetworkObject()->Position()) <= sight * (currentlyAdded ? 1.1f : 1);
    }
    Type GetConditionType() const override { return Type::Timed; }
    std::shared_ptr<ObserverCondition> Clone() const override { return std::make_shared<BenchSight>(); }
    float Reach() const override { return sight; }
    /// As a player's sight does, so that the server settles the pairs well within it itself.
    std::optional<SureWithin> MetWithin() const override { return SureWithin{sight, sight * 1.1f}; }
};
// Lets the runner's template name this condition as its type.
REGISTER_ASSET(BenchSight);

/// The server's transport, with a note of the packets of each frame.
struct RecordingTransport final : Transport {
    // The contents are not kept, since Replay sends filler of the same size.
    struct Packet {
        PeerId peer;
        Channel channel;
        size_t size;
    };

    bool Listen(const std::string& at, uint16_t on, int maxPeers, int perAddress) override {
        return udp->Listen(at, on, maxPeers, perAddress);
    }
    // Only the server uses this transport, and it never dials out.
    bool Connect(const std::string&, uint16_t) override { return false; }
    std::optional<TransportEvent> Receive() override { return udp->Receive(); }
    void Return(std::vector<uint8_t>&& packet) override { udp->Return(std::move(packet)); }
    void Send(PeerId peer, Channel channel, std::span<const uint8_t> packet) override {
        // Noted here on the calling thread, before the real transport takes the packet over.
        sent.push_back({peer, channel, packet.size()});
        udp->Send(peer, channel, packet);
    }
    void Flush() override { udp->Flush(); }
    void Disconnect(PeerId peer) override { udp->Disconnect(peer); }
    std::string AddressOf(PeerId peer) const override { return udp->AddressOf(peer); }
    bool HasPeers() const override { return udp->HasPeers(); }
    double Now() const override { return udp->Now(); }

    // Field also reaches past the recorder to this one, to read its thread's time and to replay
    // through it.
    std::unique_ptr<Transport> udp = MakeUdpTransport();
    // Nothing here empties it; Measure clears it before each frame that it records.
    std::vector<Packet> sent;
};

/// The least that passes for a player: it reports the scene loaded and then runs in a circle.
class Runner {
public:
    explicit Runner(Vec3 centre) : centre(centre) { transport->Connect(address, port); }

    // Hears first, so that a spawn in this step can be answered with motion at once, and flushes
    // last, so that everything posted leaves in the same step. `now` is the field's simulated
    // time, not the machine's.
    void Step(double now) {
        while (const std::optional<TransportEvent> event = transport->Receive())
            Hear(event->packet);
        // Without an object there is nothing to move; after that, samples go out on the beats that
        // MotionPlayback sets and not on each step.
        if (objectId && now >= nextSample) {
            nextSample = MotionPlayback::NextBeat(now);
            // A quarter of a radian a second on a circle of radius 20 makes 5 units a second.
            // Adding the centre's x shifts the phase, so that the runners do not all turn
            // together.
            const float angle = static_cast<float>(now) / 4 + centre.x;
            const Vec3 position = centre + 20.0f * Vec3(std::cos(angle), 0, std::sin(angle));
            WireWriter body;
            // The object's id comes before the sample in the body.
            body.WriteUInt16(*objectId);
            body.Write(
                MotionSample{.time = clock.Stamp(now), .pose = PackedPose::Of(position, Quat(Vec3(0, -angle, 0)))});
            outbox.Post(MessageKind::Motion, body, Channel::Unreliable);
        }
        // Peer 0 is the one connection that a runner has, the server.
        outbox.SendTo(*transport, 0);
        transport->Flush();
    }

    bool IsPlaying() const { return objectId.has_value(); }

private:
    void Hear(std::span<const uint8_t> packet) {
        // Its own player is the first object that it is given.
        for (WireReader messages(packet); !objectId && !messages.AtEnd();) {
            // The body is taken off the stream whole before the kind is looked at, so kinds that a
            // runner does not care for are stepped over correctly.
            const auto kind = static_cast<MessageKind>(messages.ReadByte());
            WireReader body(ReadBody(messages, kind));
            if (kind == MessageKind::LoadScene) {
                WireWriter ticket;
                // The number that came with the scene goes back unchanged, which tells the server
                // which load is finished.
                ticket.WriteUInt32(body.ReadUInt32());
                outbox.Post(MessageKind::SceneReady, ticket);
            } else if (kind == MessageKind::Spawn) {
                // Read as an int but kept in 16 bits, the width in which Step writes it.
                objectId = static_cast<uint16_t>(body.Read<int>());
            }
        }
    }

    std::unique_ptr<Transport> transport = MakeUdpTransport();
    Outbox outbox;
    Vec3 centre;
    std::optional<uint16_t> objectId;
    double nextSample = 0;
    MotionClock clock;
};

/// A server and its runners, who are spread over a square of land.
class Field {
public:
    // Returns only once all runners are in the world and have had time to settle, so Measure can
    // start at once. Throws if the server does not start or a runner is left outside.
    Field(const std::filesystem::path& content, int players, float side, bool animated)
        : app(Options(content, animated)) {
        // Must be set before Start, so that the server comes up on the recorder. The plain pointer
        // kept here is how the field reads the packets later.
        Service<NetworkManager>().makeTransport = [this] {
            return std::unique_ptr<Transport>(transport = new RecordingTransport);
        };
        NetworkServer& server = Service<NetworkServer>();
        server.ConnectionStateChanged.Add([&server](Connection connection, ConnectionState state) {
            if (state != ConnectionState::Started)
                return;
            server.LoadScene("Field", connection);
            // Runners start 1000 apart in height, far beyond sight of one another, and come
            // together on the ground with their first motion sample. Connection 3, for example,
            // starts at 3000.
            const Ref<Object> runner = Instantiate("Runner", {.position = Vec3(0, 1000 * connection.Id(), 0)});
            // As the server does with a player's: it only follows the owner, and runs when it is read.
            if (const auto animator = runner->GetComponent<Animator>()) {
                animator->SetRunsWhenRead(true);
                animator->SetEnabled(true);
            }
            server.Spawn(*runner, connection);
        });
        if (!server.Start(port))
            throw std::runtime_error("the server did not start");

        // A fixed seed puts the runners in the same places in each run, so that results can be
        // compared.
        std::mt19937 random(1);
        std::uniform_real_distribution<float> coordinate(0, side);
        constexpr int settlingFrames = 60;
        // Ten runners join a frame, and 60 more frames let the last ones settle: 100 players take
        // 70 frames, 1000 take 160.
        for (int frame = 0; frame < players / 10 + settlingFrames; ++frame) {
            for (int i = 0; i < 10 && std::ssize(runners) < players; ++i)
                runners.emplace_back(Vec3{coordinate(random), 0, coordinate(random)});
            // Before the frame, so that the server finds their datagrams as it runs.
            StepRunners();
            app.RunFrame(frameLength);
        }
        if (!std::ranges::all_of(runners, &Runner::IsPlaying))
            throw std::runtime_error("not every runner got in");
    }

    // Runs the frames, then the replay of the same packets, and prints one row under MoveACrowd's
    // heading.
    void Measure(int frames) {
        std::vector<std::vector<RecordingTransport::Packet>> recording;
        std::vector<double> whole, wholeCpu, networkCpu;
        double bytes = 0;
        for (int frame = 0; frame < frames; ++frame) {
            // Read before the runners step, so that receiving their datagrams counts as the
            // network thread's work. The processor time below is read after they step, because
            // they run on this very thread and are no part of the server's cost.
            const double networkBefore = NetworkThreadMilliseconds();
            StepRunners();
            // Leaves only what the coming frame sends. The runners' own packets go through their
            // own transports and never show here.
            transport->sent.clear();
            const double cpuBefore = bench::ThreadCpuMilliseconds();
            whole.push_back(bench::Milliseconds([&] { app.RunFrame(frameLength); }));
            const double frameCpu = bench::ThreadCpuMilliseconds() - cpuBefore;
            // The reading waits until the transport has settled, so the frame's sends are included
            // even though another thread makes them.
            networkCpu.push_back(NetworkThreadMilliseconds() - networkBefore);
            wholeCpu.push_back(frameCpu + networkCpu.back());
            // The frame's list is copied into the recording, because `sent` is cleared for the
            // next one.
            for (const auto& packet : recording.emplace_back(transport->sent))
                bytes += static_cast<double>(packet.size);
        }
        double observers = 0;
        // One observer of each runner is its own client, which is not another player in sight.
        for (const Ref<NetworkObject>& object : Service<NetworkManager>().SpawnedObjects())
            observers += static_cast<double>(object->Observers().size() - 1);

        // Done after the observers are counted, since it drains the runners' input itself and runs
        // no more server frames.
        const std::vector<double> floor = Replay(recording);
        const auto players = static_cast<double>(runners.size());
        // The ratio divides totals, not medians: the processor time of all frames by that of their
        // replay. The bytes are spread over the players and over simulated seconds, so 300 frames
        // count as 10 seconds.
        fmt::print("{:7} {:8.1f} {:9.2f} {:6.2f} {:10.2f} {:9.2f} {:6.2f} {:9.2f} {:6.2f} {:6.2f} {:14.0f}\n",
                   runners.size(), observers / players, bench::Percentile(whole, 0.5), bench::Percentile(whole, 0.95),
                   bench::Percentile(networkCpu, 0.5), bench::Percentile(wholeCpu, 0.5),
                   bench::Percentile(wholeCpu, 0.95), bench::Percentile(floor, 0.5), bench::Percentile(floor, 0.95),
                   Sum(wholeCpu) / Sum(floor), bytes / players / (frames * frameLength));
    }

private:
    static ApplicationOptions Options(const std::filesystem::path& content, bool animated) {
        Settings settings;
        settings.listen_address = address;
        // Every runner comes from the same address.
        settings.players_per_address = settings.max_players;
        std::vector roots{content};
        // The player's graph and figure come from the game's content.
        if (animated)
            std::ranges::copy(PackagedContentRoots(), std::back_inserter(roots));
        // The temporary content is the first root, and the game's own is added only for animated
        // runners, as the plain ones need none of it.
        return {.side = Side::Server, .settings = std::make_shared<Settings>(settings), .contentRoots = roots};
    }

    void StepRunners() {
        // Time moves by one frame length a call, in Measure and Replay alike, so the runners send
        // as often in both however long a frame really takes.
        now += frameLength;
        for (Runner& runner : runners)
            runner.Step(now);
    }

    /// The network thread's time once the server's transport has dealt with all that a frame handed it.
    double NetworkThreadMilliseconds() const {
        const Transport& udp = *transport->udp;
        // Work still queued would otherwise be charged to the next reading. The wait spins, and
        // Measure takes the frame's own processor time before it gets here.
        while (!udp.IsSettled())
            std::this_thread::yield();
        return ThreadSecondsOf(udp) * 1000;
    }

    /// The network thread's time for reading the same input and sending packets of the same sizes, with nothing
    /// of the game's: the least that these datagrams cost.
    std::vector<double> Replay(const std::vector<std::vector<RecordingTransport::Packet>>& recording) {
        // Filler can go to the runners because each has its object by now, and Hear reads nothing
        // more once it has one.
        const std::vector<uint8_t> filler(Transport::maxPacketSize);
        // Goes around the recorder, so the replayed packets are not noted again.
        Transport& udp = *transport->udp;
        std::vector<double> times;
        for (const auto& packets : recording) {
            const double before = NetworkThreadMilliseconds();
            StepRunners();
            // The input is read and dropped: the floor includes receiving it, but nothing that the
            // game does with it.
            while (udp.Receive()) {
            }
            for (const auto& packet : packets)
                udp.Send(packet.peer, packet.channel, std::span(filler).first(packet.size));
            udp.Flush();
            times.push_back(NetworkThreadMilliseconds() - before);
        }
        return times;
    }

    static double Sum(const std::vector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

    Application app;
    // Declared after the app, so it ends before the app is destroyed. It stays open for the
    // field's whole life, as Measure needs the app's services too.
    Application::Scope scope{app};
    RecordingTransport* transport = nullptr;  // The server owns it.
    std::vector<Runner> runners;
    double now = 0;
};

void MoveACrowd(const bench::Arguments& arguments) {
    // Each runner opens a transport of its own, so a thousand players need far more descriptors
    // than a usual limit gives.
    bench::AllowManySockets();
    // The process id keeps two benchmarks that run at once out of each other's files.
    const auto content = std::filesystem::temp_directory_path() / fmt::format("tavrin-bench-{}", getpid());
    // A shared_ptr runs its deleter even for a null pointer, which a unique_ptr would not. Made
    // before the first file is written, it also clears up when something below throws.
    const std::shared_ptr<void> cleanUp(nullptr, [&](void*) { std::filesystem::remove_all(content); });
    WriteFileAtomically(content / "Scenes/Field.yaml", "children: {Ground: {}}");
    const bool animated = bench::Flag(arguments, "--animated");
    // Doubled braces are fmt's way of writing one. The animator starts disabled, and Field enables
    // it only after setting that it runs when read.
    WriteFileAtomically(content / "Runner.yaml",
                        fmt::format("{{NetworkObject: {{}}, NetworkTransform: {{}}, NetworkObserver: {{conditions: "
                                    "[{{type: BenchSight}}]}}{}}}",
                                    animated ? ", NetworkAnimator: {}, Animator: {enabled: false, graph: Player/Graph, "
                                               "model: Characters/Avatar, optionalEvents: ['*']}"
                                             : ""));

    // 0 stands for no choice and runs both sizes. It can only come from the fallback, as Option
    // refuses a 0 that is typed.
    const int chosen = bench::Option(arguments, "--players", 0);
    const int inSight = bench::Option(arguments, "--in-sight", 30);
    // The whole is the frame's processor time and the network thread's for what it hands over; the floor is the
    // network thread's alone for the same datagrams.
    fmt::print(
        "players in sight  frame ms    p95  network ms  whole ms    p95  floor ms    p95  ratio  bytes/s/client\n");
    for (const int players : chosen > 0 ? std::vector{chosen} : std::vector{100, 1000}) {
        // Makes the square large enough that a circle of radius 60 holds `inSight` players on
        // average: for 100 players and 30 in sight, 60 * sqrt(pi * 100 / 30) gives a side of about
        // 194. Runners near the edge see fewer, as part of their circle lies outside.
        const float side =
            sight * std::sqrt(std::numbers::pi_v<float> * static_cast<float>(players) / static_cast<float>(inSight));
        // A temporary, so each server is gone before the next one listens on the same port.
        Field(content, players, side, animated).Measure(bench::Option(arguments, "--frames", 300));
    }
}

}  // namespace

REGISTER_BENCHMARK("network",
                   "the server's frame with moving players over UDP [--players N] [--in-sight N] [--frames N] "
                   "[--animated: each carries a player's animator]",
                   MoveACrowd);
