#include "engine/netcode/transport/UdpTransport.h"

#include <enet/enet.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace engine {
namespace {

constexpr size_t channelCount = 2;
constexpr enet_uint32 connectTimeoutMs = 6'000;
// Long enough for a slow device to load a scene without answering.
constexpr enet_uint32 clientSilenceMs = 30'000;
// A server never pauses for so long, and a player should not be left guessing.
constexpr enet_uint32 serverSilenceMs = 15'000;
// Datagrams wait in the socket while the frame is behind.
constexpr int serverSocketBuffer = 4 << 20;
// ENet reads at most so many datagrams in a call.
constexpr enet_uint32 fullBatch = 256;
// A frame takes in at most a quarter more events than came in for the frames of late, and never fewer than a batch
// of ENet's: a burst of datagrams, which makes every later stage of the frame that takes it in slower, is spread
// over the frames after it, in the order it came, while a lasting rise lifts the bound within a few frames. What
// came in is followed by a running mean that weighs each frame's arrivals by an eighth.
constexpr double intakeHeadroom = 1.25;
constexpr double intakeFollowing = 1.0 / 8;
constexpr size_t leastIntake = fullBatch;
// Beyond this, what arrives waits in the socket, and a flood is dropped there rather than in memory.
constexpr size_t heldBytesLimit = 16 << 20;
// ENet's timers (resending, pings, time-outs) are looked at at least this often; without a peer only a
// handshake's resending waits on them.
constexpr int timerIntervalMs = 10;
constexpr int idleTimerIntervalMs = 100;
// Every service walks all peer slots, and gives each peer a datagram of its own for what it owes, so however
// fast datagrams come, the host is serviced at most so often; what comes meanwhile waits in the socket.
constexpr std::chrono::microseconds serviceInterval{2'000};
// A handshake that is not finished at once is given up after this, not after ENet's 5 to 30 s, so that a
// burst of unfinished ones keeps no slot from a player for long.
constexpr enet_uint32 handshakeMs = 3'000;
constexpr enet_uint32 handshakeCheckMs = 100;
// Of IPv4 and UDP, before ENet's own.
constexpr uint64_t ipAndUdpHeaders = 28;
// The room of packets that were received is handed back to the thread, that of this many at most and of none larger.
constexpr size_t sparePackets = 4096;
constexpr size_t sparePacketSize = 2048;
// The room of the runs of packets that were sent is handed back to the frame, that of this many of each channel at
// most, one for each of the most peers, and of none larger than a frame's ordinary run to one of them.
constexpr size_t spareChunkCount = 4096;
constexpr size_t spareChunkSize = 16 << 10;

/// A connection in one peer slot. A slot is given to a new connection once the last one has gone; orders
/// carry the link that they were meant for, so that none reaches its successor.
using Link = uint32_t;

/// A packet's bytes lie where the frame wrote them: in the list of bytes that goes with its list of orders, or in a
/// run of a peer's packets that the frame handed over whole (`chunk`). The ENet packet is made by the side that
/// sends it, so that the frame allocates nothing for it and its memory is taken and given back on one thread.
struct Order {
    enum class Kind : uint8_t { Send, Disconnect };
    static constexpr uint32_t InBytes = UINT32_MAX;

    Kind kind = Kind::Send;
    uint8_t channel = 0;
    PeerId peer = 0;
    Link link = 0;
    uint32_t chunk = InBytes;
    size_t start = 0;
    size_t size = 0;
};

/// A peer's packets of one channel, as the frame wrote them one after another.
struct Chunk {
    WireWriter bytes;
    Channel channel = Channel::Reliable;
};

/// A list of orders with the bytes of their packets.
struct Orders {
    std::vector<Order> list;
    std::vector<uint8_t> bytes;
    /// Runs of packets handed over as the frame wrote them, so that their bytes are not copied on its side.
    std::vector<Chunk> chunks;

    bool Empty() const { return list.empty(); }
    void Clear() {
        list.clear();
        bytes.clear();
        chunks.clear();
    }
    std::span<const uint8_t> BytesOf(const Order& order) const {
        const std::span<const uint8_t> all = order.chunk == Order::InBytes ? bytes : chunks[order.chunk].bytes.Bytes();
        return all.subspan(order.start, order.size);
    }
    /// Appends the other's orders and empties it; while this one is empty, the two trade their room instead.
    void Take(Orders& other) {
        if (list.empty()) {
            std::swap(list, other.list);
            std::swap(bytes, other.bytes);
            std::swap(chunks, other.chunks);
            other.Clear();
            return;
        }
        const size_t shift = bytes.size();
        const auto chunkShift = static_cast<uint32_t>(chunks.size());
        for (Order order : other.list) {
            if (order.chunk == Order::InBytes)
                order.start += shift;
            else
                order.chunk += chunkShift;
            list.push_back(order);
        }
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        std::ranges::move(other.chunks, std::back_inserter(chunks));
        other.Clear();
    }
};

struct Arrival {
    TransportEvent event;
    Link link = 0;
    std::string address;  ///< For a connection.
};

/// The transport of real play. A listening one, which serves many peers, sends and receives on a thread of
/// its own, so that the frame only hands over and takes what is ready; a connecting one does the same work
/// when the frame flushes and receives. Either way the order of events is ENet's.
class UdpTransport final : public Transport {
public:
    UdpTransport() { enet_initialize(); }

    ~UdpTransport() override {
        if (worker.joinable()) {
            {
                const std::scoped_lock lock(mutex);
                stopping = true;
            }
            Wake();
            worker.join();
        }
        if (host) {
            handedOver.Take(orders);
            CarryOut(handedOver);
            enet_host_flush(host);
            for (ENetPeer& peer : Peers())
                enet_peer_disconnect_now(&peer, 0);
            enet_host_destroy(host);
        }
        if (wakeFd >= 0)
            close(wakeFd);
        enet_deinitialize();
    }

    bool Listen(const std::string& address, uint16_t port, int maxPeers, int peersPerAddress) override {
        ENetAddress local{ENET_HOST_ANY, port};
        if (!address.empty() && enet_address_set_host(&local, address.c_str()) != 0)
            return false;
        if (!Open(&local, std::clamp<int>(maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID)))
            return false;
        // ENet counts the peers of the sender's address before it gives a connection a slot.
        host->duplicatePeers = static_cast<size_t>(std::clamp<int>(peersPerAddress, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID));
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, serverSocketBuffer);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, serverSocketBuffer);
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd < 0)
            return false;
        worker = std::thread([this] { Serve(); });
        if (clockid_t clock{}; pthread_getcpuclockid(worker.native_handle(), &clock) == 0)
            workerClock = clock;
        return true;
    }

    bool Connect(const std::string& address, uint16_t port) override {
        ENetAddress remote{ENET_HOST_ANY, port};
        if (enet_address_set_host(&remote, address.c_str()) != 0)
            return false;
        if (!Open(nullptr, 1))
            return false;
        ENetPeer* peer = enet_host_connect(host, &remote, channelCount, 0);
        if (!peer)
            return false;
        enet_peer_timeout(peer, 0, connectTimeoutMs, connectTimeoutMs);
        Count(*peer, true);
        return true;
    }

    std::optional<TransportEvent> Receive() override {
        if (!host)
            return std::nullopt;
        if (next == taken.size() && !Refill())
            return std::nullopt;
        Arrival& arrival = taken[next++];
        const PeerId peer = arrival.event.peer;
        if (arrival.event.kind == TransportEvent::Kind::Connected) {
            linkOf[peer] = arrival.link;
            addresses[peer] = std::move(arrival.address);
        } else if (arrival.event.kind == TransportEvent::Kind::Disconnected) {
            linkOf[peer] = 0;
        }
        return std::move(arrival.event);
    }

    void Return(std::vector<uint8_t>&& packet) override {
        // Only the thread reads into them again, and only small ones are worth their keep.
        if (worker.joinable() && spare.size() < sparePackets && packet.capacity() <= sparePacketSize)
            spare.push_back(std::move(packet));
        else
            packet = {};
    }

    void Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override {
        if (peer >= linkOf.size() || linkOf[peer] == 0)
            return;
        orders.list.push_back({.channel = static_cast<uint8_t>(channel),
                               .peer = peer,
                               .link = linkOf[peer],
                               .start = orders.bytes.size(),
                               .size = bytes.size()});
        orders.bytes.insert(orders.bytes.end(), bytes.begin(), bytes.end());
    }

    void SendAll(PeerId peer, Channel channel, WireWriter& bytes, std::span<const size_t> starts) override {
        // Without a thread the bytes are sent before the frame writes again, and copying them costs no more.
        if (!worker.joinable())
            return Transport::SendAll(peer, channel, bytes, starts);
        if (peer >= linkOf.size() || linkOf[peer] == 0)
            return bytes.Clear();
        const auto chunk = static_cast<uint32_t>(orders.chunks.size());
        for (size_t i = 0; i < starts.size(); ++i) {
            const size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.Size();
            orders.list.push_back({.channel = static_cast<uint8_t>(channel),
                                   .peer = peer,
                                   .link = linkOf[peer],
                                   .chunk = chunk,
                                   .start = starts[i],
                                   .size = end - starts[i]});
        }
        orders.chunks.push_back({std::move(bytes), channel});
        bytes = SpareChunk(channel);
    }

    void Flush() override {
        if (!host)
            return;
        if (!worker.joinable()) {
            CarryOut(orders);
            orders.Clear();
            return enet_host_flush(host);
        }
        {
            const std::scoped_lock lock(mutex);
            handedOver.Take(orders);
            std::swap(spentChunks, sentBack);
        }
        Wake();
        TakeSentBack();
    }

    void Disconnect(PeerId peer) override {
        if (peer < linkOf.size() && linkOf[peer] != 0)
            orders.list.push_back({.kind = Order::Kind::Disconnect, .peer = peer, .link = linkOf[peer]});
    }

    std::string AddressOf(PeerId peer) const override { return peer < addresses.size() ? addresses[peer] : ""; }

    bool HasPeers() const override { return livePeers.load() > 0; }

    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    bool IsSettled() const override {
        if (!worker.joinable())
            return true;
        {
            const std::scoped_lock lock(mutex);
            if (working || !handedOver.Empty())
                return false;
        }
        pollfd socket{.fd = host->socket, .events = POLLIN};
        return poll(&socket, 1, 0) == 0;
    }

    HandOvers CountedHandOvers() const {
        const std::scoped_lock lock(mutex);
        return handOvers;
    }

    double ThreadSeconds() const {
        timespec spent{};
        if (!workerClock || clock_gettime(*workerClock, &spent) != 0)
            return 0;
        return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
    }

    TransportTraffic Received() const override {
        if (!host || worker.joinable())
            return {};
        return {.datagrams = received.datagrams + host->totalReceivedPackets,
                .bytes = received.bytes + host->totalReceivedData + ipAndUdpHeaders * host->totalReceivedPackets};
    }

private:
    bool Open(const ENetAddress* local, int maxPeers) {
        host = enet_host_create(local, static_cast<size_t>(maxPeers), channelCount, 0, 0);
        if (!host)
            return false;
        host->maximumPacketSize = maxPacketSize;
        host->maximumWaitingData = maxPacketSize;
        links.assign(host->peerCount, 0);
        counted.assign(host->peerCount, false);
        linkOf.assign(host->peerCount, 0);
        addresses.assign(host->peerCount, "");
        return true;
    }

    // The frame's side

    /// Takes what has arrived, as far as the frame's bound. False, once, when a frame has taken that much of what
    /// had arrived when it began to receive, so that a flood cannot hold it.
    bool Refill() {
        taken.clear();
        next = 0;
        if (!worker.joinable()) {
            Tally();
            return ReadSocket();
        }
        if (std::exchange(tookBatch, false))
            return false;
        {
            const std::scoped_lock lock(mutex);
            const uint64_t cameIn = handOvers.events - eventsFollowed;
            eventsFollowed = handOvers.events;
            meanIntake += (static_cast<double>(cameIn) - meanIntake) * intakeFollowing;
            taken.swap(arrived);
            // What is left over goes back to be taken first by the next frame, before what comes in meanwhile.
            if (const size_t bound = IntakeBound(); taken.size() > bound) {
                arrived.assign(std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(bound)),
                               std::make_move_iterator(taken.end()));
                taken.resize(bound);
            }
            for (const Arrival& arrival : taken)
                heldBytes -= arrival.event.packet.size();
            TakeHandOvers(taken.size());
            if (returned.empty())
                returned.swap(spare);
        }
        tookBatch = !taken.empty();
        return tookBatch;
    }

    /// The most events that a frame takes in, under the lock.
    size_t IntakeBound() const {
        return std::max(leastIntake, static_cast<size_t>(std::ceil(meanIntake * intakeHeadroom)));
    }

    /// Counts the events that the frame has taken, and the hand-overs that it has taken whole, under the lock.
    void TakeHandOvers(size_t events) {
        handOvers.eventsTaken += events;
        while (events > 0 && !waitingHandOvers.empty()) {
            size_t& first = waitingHandOvers.front();
            const size_t part = std::min(first, events);
            first -= part;
            events -= part;
            if (first == 0) {
                waitingHandOvers.pop_front();
                ++handOvers.handOversTaken;
            }
        }
    }

    /// Reads datagrams into `taken` for a transport without a thread. False, once, when the socket is dry
    /// or when so many batches were read that going on would let a flood hold the frame.
    bool ReadSocket() {
        ENetEvent event;
        while (enet_host_check_events(host, &event) <= 0) {
            if (std::exchange(drained, false)) {
                batches = 0;
                return false;
            }
            const enet_uint32 before = host->totalReceivedPackets;
            enet_host_service(host, nullptr, 0);
            drained = host->totalReceivedPackets - before < fullBatch || ++batches > host->peerCount / 32;
        }
        do
            taken.push_back(Translate(event));
        while (enet_host_check_events(host, &event) > 0);
        return true;
    }

    /// Moves ENet's counts of what arrived, which would overflow, into our own.
    void Tally() {
        received.datagrams += host->totalReceivedPackets;
        received.bytes += host->totalReceivedData + ipAndUdpHeaders * host->totalReceivedPackets;
        host->totalReceivedPackets = 0;
        host->totalReceivedData = 0;
    }

    /// Room for a peer's next run of packets. The runs come back in the order in which they were handed over, and
    /// are handed out again in that order, so that each peer's room tends to be what it last needed.
    WireWriter SpareChunk(Channel channel) {
        std::vector<WireWriter>& pool = spareChunks[static_cast<size_t>(channel)];
        size_t& taken = spareTaken[static_cast<size_t>(channel)];
        if (taken == pool.size())
            return {};
        WireWriter room = std::move(pool[taken++]);
        room.Clear();
        return room;
    }

    /// Puts the runs that the thread has sent back after those not yet taken, in the order handed over.
    void TakeSentBack() {
        for (size_t channel = 0; channel < spareChunks.size(); ++channel) {
            std::vector<WireWriter>& pool = spareChunks[channel];
            std::vector<WireWriter>& back = sentBack[channel];
            if (spareTaken[channel] == pool.size()) {
                pool.clear();
                pool.swap(back);
            } else {
                pool.erase(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(spareTaken[channel]));
                std::ranges::move(back, std::back_inserter(pool));
                back.clear();
            }
            spareTaken[channel] = 0;
        }
    }

    /// Hands the runs that were sent back to the frame, under the lock; only so many are kept, and none larger than
    /// the runs of most frames, so that a burst leaves no lasting weight. Those left in `sent` go after the lock.
    void GiveBack(std::vector<Chunk>& sent) {
        for (Chunk& chunk : sent) {
            std::vector<WireWriter>& pool = spentChunks[static_cast<size_t>(chunk.channel)];
            if (pool.size() < spareChunkCount && chunk.bytes.Capacity() <= spareChunkSize)
                pool.push_back(std::move(chunk.bytes));
        }
    }

    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
    }

    // The network's side: the thread, or the frame when there is none

    void Serve() {
        std::vector<Arrival> batch;
        // The lists of orders go round, from the frame to here and back, so that handing over allocates nothing.
        Orders work;
        for (;;) {
            bool stop = false;
            bool room = false;
            {
                const std::scoped_lock lock(mutex);
                work.Take(handedOver);
                if (reusable.empty())
                    reusable.swap(returned);
                GiveBack(spent);
                stop = stopping;
                room = heldBytes < heldBytesLimit;
                working = true;
            }
            spent.clear();
            CarryOut(work);
            spent.swap(work.chunks);
            work.Clear();
            if (stop)
                return;
            if (room)
                Service(batch);
            else
                enet_host_flush(host);
            {
                const std::scoped_lock lock(mutex);
                working = false;
            }
            Await(room);
        }
    }

    /// Sleeps until a datagram or an order arrives, or ENet's timers are due, but not before the next service
    /// is allowed.
    void Await(bool room) {
        std::this_thread::sleep_until(lastService + serviceInterval);
        std::array<pollfd, 2> watched{pollfd{.fd = wakeFd, .events = POLLIN},
                                      pollfd{.fd = host->socket, .events = room ? short{POLLIN} : short{0}}};
        const int timeout = !room ? 1 : livePeers > 0 ? timerIntervalMs : idleTimerIntervalMs;
        if (poll(watched.data(), watched.size(), timeout) > 0 && watched[0].revents) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
        }
        lastService = std::chrono::steady_clock::now();
    }

    /// Sends what is queued and reads what the socket holds, handing each of ENet's batches to the frame as soon as it
    /// is read: so the frame takes all that came before it began to receive, not whole rounds of reading, and a
    /// burst is shared out by when it came. Stops at the limit of what may be held.
    void Service(std::vector<Arrival>& batch) {
        ENetEvent event;
        for (;;) {
            const enet_uint32 before = host->totalReceivedPackets;
            enet_host_service(host, nullptr, 0);
            HurryHandshakes();
            size_t bytes = 0;
            while (enet_host_check_events(host, &event) > 0) {
                batch.push_back(Translate(event));
                bytes += batch.back().event.packet.size();
            }
            bool room = true;
            if (!batch.empty()) {
                const std::scoped_lock lock(mutex);
                CountHandOver(batch.size());
                arrived.insert(arrived.end(), std::make_move_iterator(batch.begin()),
                               std::make_move_iterator(batch.end()));
                heldBytes += bytes;
                room = heldBytes < heldBytesLimit;
                if (reusable.empty())
                    reusable.swap(returned);
                batch.clear();
            }
            if (host->totalReceivedPackets - before < fullBatch || !room)
                return;
        }
    }

    /// Gives the peers whose handshake is under way a short time-out; once connected, they get their own.
    void HurryHandshakes() {
        if (host->serviceTime - lastHurried < handshakeCheckMs)  // Unsigned, so it wraps as the clock does.
            return;
        lastHurried = host->serviceTime;
        for (ENetPeer& peer : Peers())
            if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && peer.timeoutMaximum != handshakeMs)
                enet_peer_timeout(&peer, 0, handshakeMs, handshakeMs);
    }

    void CarryOut(const Orders& work) {
        for (const Order& order : work.list) {
            ENetPeer& peer = Peers()[order.peer];
            if (links[order.peer] != order.link)
                continue;
            if (order.kind == Order::Kind::Disconnect) {
                enet_peer_disconnect_later(&peer, 0);
                continue;
            }
            const enet_uint32 flags = order.channel == static_cast<uint8_t>(Channel::Reliable)
                                          ? ENET_PACKET_FLAG_RELIABLE
                                          : ENET_PACKET_FLAG_UNSEQUENCED;
            const std::span<const uint8_t> bytes = work.BytesOf(order);
            ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
            if (packet && enet_peer_send(&peer, order.channel, packet) != 0)
                enet_packet_destroy(packet);
        }
    }

    Arrival Translate(const ENetEvent& event) {
        const auto peer = static_cast<PeerId>(event.peer - host->peers);
        Arrival result{.event = {.peer = peer}, .link = links[peer]};
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            result.event.kind = TransportEvent::Kind::Connected;
            result.link = links[peer] = ++lastLink;
            std::array<char, 64> text{};
            enet_address_get_host_ip(&event.peer->address, text.data(), text.size());
            result.address = text.data();
            Count(*event.peer, true);
            // A client's host has room for one peer, the server.
            const enet_uint32 silence = host->peerCount == 1 ? serverSilenceMs : clientSilenceMs;
            enet_peer_timeout(event.peer, 0, silence, silence);
            // Frame-paced answers look like congestion to the throttle, which would drop movement.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            result.event.kind = TransportEvent::Kind::Disconnected;
            links[peer] = 0;
            Count(*event.peer, false);
        } else {
            if (!reusable.empty()) {
                result.event.packet = std::move(reusable.back());
                reusable.pop_back();
            }
            result.event.packet.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
        }
        return result;
    }

    /// Under the lock.
    void CountHandOver(size_t events) {
        if (events == 0)
            return;
        ++handOvers.bySize[std::min<size_t>(std::bit_width(events) - 1, handOvers.bySize.size() - 1)];
        handOvers.events += events;
        waitingHandOvers.push_back(events);
    }

    /// Keeps `HasPeers` without walking every slot.
    void Count(const ENetPeer& peer, bool live) {
        const auto slot = static_cast<size_t>(&peer - host->peers);
        if (counted[slot] != live) {
            counted[slot] = live;
            livePeers += live ? 1 : -1;
        }
    }

    std::span<ENetPeer> Peers() const { return host ? std::span(host->peers, host->peerCount) : std::span<ENetPeer>(); }

    ENetHost* host = nullptr;

    // The frame's
    Orders orders;
    std::vector<Arrival> taken;
    size_t next = 0;
    std::vector<Link> linkOf;  ///< As the events handed out tell it.
    std::vector<std::string> addresses;
    size_t batches = 0;
    bool drained = false;
    bool tookBatch = false;
    TransportTraffic received;  ///< Without a thread.
    /// Packets' bytes given back, for the thread to read into again.
    std::vector<std::vector<uint8_t>> spare;
    /// Room for the runs of packets to be handed over, by channel, from those that the thread has sent, and how many
    /// of each have been taken.
    std::array<std::vector<WireWriter>, 2> spareChunks;
    std::array<size_t, 2> spareTaken{};
    /// What the thread had sent back by the last flush, empty between flushes.
    std::array<std::vector<WireWriter>, 2> sentBack;

    // Shared
    mutable std::mutex mutex;
    bool working = false;
    Orders handedOver;
    std::vector<Arrival> arrived;
    std::vector<std::vector<uint8_t>> returned;
    std::array<std::vector<WireWriter>, 2> spentChunks;
    size_t heldBytes = 0;
    HandOvers handOvers;
    /// The events of each hand-over that is in `arrived`, wholly or in part.
    std::deque<size_t> waitingHandOvers;
    /// The mean of the events that came in for each frame, and the count of all hand-overs' events when it was last
    /// followed.
    double meanIntake = 0;
    uint64_t eventsFollowed = 0;
    bool stopping = false;
    std::atomic<int> livePeers = 0;
    int wakeFd = -1;

    // The network's
    std::vector<Link> links;
    std::vector<bool> counted;
    std::vector<std::vector<uint8_t>> reusable;
    std::vector<Chunk> spent;
    Link lastLink = 0;
    enet_uint32 lastHurried = 0;
    std::chrono::steady_clock::time_point lastService;
    std::thread worker;
    std::optional<clockid_t> workerClock;
};

}  // namespace

std::unique_ptr<Transport> MakeUdpTransport() {
    return std::make_unique<UdpTransport>();
}

double ThreadSecondsOf(const Transport& transport) {
    const auto* udp = dynamic_cast<const UdpTransport*>(&transport);
    return udp ? udp->ThreadSeconds() : 0;
}

HandOvers HandOversOf(const Transport& transport) {
    const auto* udp = dynamic_cast<const UdpTransport*>(&transport);
    return udp ? udp->CountedHandOvers() : HandOvers{};
}

}  // namespace engine
