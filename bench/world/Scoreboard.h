#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/base/Application.h"
#include "engine/base/Math.h"
#include "engine/netcode/protocol/Protocol.h"

namespace bench {

constexpr std::size_t messageKinds = static_cast<std::size_t>(engine::MessageKind::Animation) + 1;
/// The server sends movement less often beyond each of these distances.
constexpr std::array<float, 2> motionRangeEdges{15, 30};
constexpr std::size_t motionRanges = motionRangeEdges.size() + 1;
/// The stages of the server's frame that are timed apart, and the rest: the work posted to the frame and the end of
/// the one before.
constexpr std::size_t framePhases = static_cast<std::size_t>(engine::Phase::Count) + 1;

/// The systems of the server's frame that `--frames-log` times one by one, by the names that they were added with.
constexpr std::array<const char*, 15> timedSystems{
    "animator_relay", "receive_all",      "http",     "physics_calls", "simulation",
    "update_calls",   "navigation",       "routines", "animators",     "late_update_calls",
    "motion_flush",   "observer_refresh", "send_all", "lingering",     "destroy"};

/// A round piece of land.
struct Zone {
    engine::Vec3 centre;
    float radius = 0;
};

inline const Zone TownSquare{{640, 29.5f, 757}, 14};

/// What the processes of a benchmark tell each other, in memory that they all share. Its counters only ever count up,
/// so a measurement is the difference between two looks at it.
struct Scoreboard {
    struct Frame {
        /// Of the main thread, which the machine's other work does not lengthen.
        float cpuMilliseconds;
        float wallMilliseconds;
        /// Of the main thread, taking in what the clients sent.
        float receiveMilliseconds;
        /// What the network's thread had handed over when the frame began to receive, and in how many hand-overs.
        std::uint16_t eventsTaken;
        std::uint16_t handOversTaken;
        /// The game time that the frame stands for, and the physics steps that it took.
        float deltaMilliseconds;
        std::uint16_t physicsSteps;
        /// Of the server's network thread, from the end of the last frame to the end of this one.
        float networkMilliseconds;
        /// Of the main thread, in each stage of the frame; a stage that runs for each physics step, summed.
        std::array<float, framePhases> phaseMilliseconds;
        /// Of the main thread, in each of `timedSystems`, when they are timed.
        std::array<float, timedSystems.size()> systemMilliseconds;
        /// What the main thread met in the frame: faults of memory that the kernel filled, and the times that it was
        /// made to give up its core to another thread.
        std::uint16_t memoryFaults;
        std::uint16_t forcedSwitches;
    };

    // From the server
    std::array<Zone, 64> zones;
    std::atomic<int> zoneCount;
    std::atomic<int> playersInWorld;
    std::atomic<int> monstersAwake;
    /// A ring, of which `frameCount` have been written.
    std::array<Frame, 1 << 17> frames;
    std::atomic<std::size_t> frameCount;
    /// The network thread's hand-overs by their size: 1 event, 2 to 3, 4 to 7, and so on.
    std::array<std::atomic<std::int64_t>, 12> handOverSizes;
    /// How many times it has written its ledger, as asked.
    std::atomic<int> ledgersWritten;

    // From the bots
    std::atomic<int> botsPlaying;
    /// The frames of the bots' processes, and those that began more than a tenth of a frame late after the one before.
    std::atomic<std::int64_t> botFrames;
    std::atomic<std::int64_t> botFramesLate;
    std::atomic<int> kills;
    std::atomic<int> deaths;
    std::atomic<int> purchases;
    std::atomic<std::int64_t> bytesReceived;
    /// Of the messages, with their framing, by kind; and of movement, by how far the bot was from what moved.
    std::array<std::atomic<std::int64_t>, messageKinds> bytesOfKind;
    std::array<std::atomic<std::int64_t>, motionRanges> motionBytesByRange;
    /// The datagrams that carried all of it.
    std::atomic<std::int64_t> datagramsReceived;
    /// Of the calls, with their framing, by the call. A slot is taken by the first bot to hear a call, which writes
    /// its key with a mark above, so that an empty slot (zero) is told from every key.
    struct CallBytes {
        std::atomic<std::uint64_t> markedKey;
        std::atomic<std::int64_t> bytes;
        std::atomic<std::int64_t> count;
    };
    std::array<CallBytes, 256> calls;
    /// Adds what was heard of one call; a call beyond the slots counts only in `bytesOfKind`.
    void AddCall(std::uint32_t key, std::int64_t bytes, std::int64_t count) {
        const std::uint64_t marked = std::uint64_t{1} << 32 | key;
        for (std::size_t probe = 0; probe < calls.size(); ++probe) {
            CallBytes& slot = calls[(key + probe) % calls.size()];
            std::uint64_t held = slot.markedKey.load();
            if (held == 0 && slot.markedKey.compare_exchange_strong(held, marked))
                held = marked;
            if (held == marked) {
                slot.bytes += bytes;
                slot.count += count;
                return;
            }
        }
    }

    // From the benchmark
    /// The bots stand still, and neither fight nor buy.
    std::atomic<bool> holding;
    /// The server's frames a second, where not its own.
    std::atomic<int> serverFrameRate;
    /// Asks the server to time its frame system by system.
    std::atomic<bool> timeSystems;
    std::atomic<int> ledgersAsked;
};

}  // namespace bench
