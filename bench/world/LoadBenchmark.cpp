// The whole server, under load and without any.

#include <fstream>
#include <map>
#include <numeric>

#include "bench/Benchmark.h"
#include "bench/world/Realm.h"
#include "engine/netcode/protocol/CallTable.h"

namespace bench {
namespace {

/// Enough that 300 live while the rest wait to respawn.
constexpr int DefaultMonsters = 500;
/// For the bots to spread out and meet their first monsters.
constexpr double WarmUpSeconds = 5;
/// In the working directory, with `--frames-log`.
constexpr const char* FramesLogFile = "frames.csv";

// Indexed by the kind's number, so the order must follow that of the message kinds. The names end
// up in the figures, as in "down_bytes_spawn".
constexpr std::array<const char*, messageKinds> kindNames{
    "welcome", "broadcast", "load_scene", "scene_ready", "spawn", "despawn", "value", "call", "motion", "animation"};
constexpr std::array<const char*, motionRanges> rangeNames{"motion_within_15m", "motion_15_to_30m",
                                                           "motion_beyond_30m"};
constexpr std::array<const char*, framePhases> phaseNames{
    "input",  "receive", "physics_update", "simulate", "update", "routines", "animate", "late_update",
    "camera", "arrange", "layout",         "overlay",  "send",   "present",  "cleanup", "outside"};
// An array with too few initializers still compiles and leaves null pointers at its end, so
// looking at the last name finds any shortage. It does not notice names in the wrong order, which
// would put times under the wrong stage.
static_assert(phaseNames.back() != nullptr, "every phase of the frame has its name");

/// The counters at one moment.
struct Reading {
    // The counters only run on, so a reading means little alone: the figures come from subtracting
    // an earlier reading from a later one. The server keeps working while the members are copied
    // one after another, so they are close together in time but not of one instant.
    explicit Reading(const Realm& realm)
        : frames(realm.Board().frameCount),
          bytes(realm.Board().bytesReceived),
          datagrams(realm.Board().datagramsReceived),
          kills(realm.Board().kills),
          deaths(realm.Board().deaths),
          purchases(realm.Board().purchases),
          botFrames(realm.Board().botFrames),
          botFramesLate(realm.Board().botFramesLate),
          cpuSeconds(CpuSeconds(realm.ServerId())) {
        std::ranges::copy(realm.Board().bytesOfKind, kinds.begin());
        std::ranges::copy(realm.Board().motionBytesByRange, ranges.begin());
        std::ranges::copy(realm.Board().handOverSizes, handOverSizes.begin());
        // A slot whose `markedKey` is 0 is empty and is passed over. The cast keeps the low 32
        // bits, which are the key that `BytesByCall` looks up.
        for (const Scoreboard::CallBytes& slot : realm.Board().calls)
            if (const std::uint64_t marked = slot.markedKey)
                calls[static_cast<std::uint32_t>(marked)] = {slot.bytes, slot.count};
    }

    // The count of all frames so far, not a place in the board's ring; whoever uses it as an index
    // takes the remainder first.
    std::size_t frames;
    std::int64_t bytes;
    std::int64_t datagrams;
    std::array<std::int64_t, messageKinds> kinds{};
    /// By the call's key: bytes and how many.
    std::map<std::uint32_t, std::pair<std::int64_t, std::int64_t>> calls;
    std::array<std::int64_t, motionRanges> ranges{};
    // Sized from the board's own array, so that the copy in the constructor fits if the number of
    // sizes changes.
    std::array<std::int64_t, std::tuple_size_v<decltype(Scoreboard::handOverSizes)>> handOverSizes{};
    int kills, deaths, purchases;
    std::int64_t botFrames, botFramesLate;
    double cpuSeconds;
};

// One member of each frame from `from` up to but not including `to`. The board keeps its frames in
// a ring: if it had 1000 places, frames 990 to 1009 would be read from places 990 to 999 and then
// 0 to 9. The window must fit into the ring, or its first frames have been overwritten by later
// ones. Element i is frame `from.frames + i` for whichever member is asked, so lists of the same
// window can be read side by side.
template <class Value>
std::vector<double> FrameTimes(const Scoreboard& board, const Reading& from, const Reading& to,
                               Value Scoreboard::Frame::* kind) {
    std::vector<double> times;
    for (std::size_t frame = from.frames; frame < to.frames; ++frame)
        times.push_back(board.frames[frame % board.frames.size()].*kind);
    return times;
}

/// How the frames took in what arrived: the events each took and how long that took, in all frames and in the
/// slowest hundredth; and the network thread's hand-overs by their size, as shares of all of them.
Figures Intake(const Scoreboard& board, const Reading& from, const Reading& to) {
    const std::vector<double> cpu = FrameTimes(board, from, to, &Scoreboard::Frame::cpuMilliseconds);
    const std::vector<double> events = FrameTimes(board, from, to, &Scoreboard::Frame::eventsTaken);
    const std::vector<double> receiving = FrameTimes(board, from, to, &Scoreboard::Frame::receiveMilliseconds);
    const std::vector<double> handOvers = FrameTimes(board, from, to, &Scoreboard::Frame::handOversTaken);
    const std::vector<double> delta = FrameTimes(board, from, to, &Scoreboard::Frame::deltaMilliseconds);
    const std::vector<double> steps = FrameTimes(board, from, to, &Scoreboard::Frame::physicsSteps);
    // The mean divides by at least 1, so that a window without frames gives 0 and not a division
    // by zero.
    Figures figures{
        {"frame_events_p50", Percentile(events, 0.5)},
        {"frame_events_p99", Percentile(events, 0.99)},
        {"frame_hand_overs_p50", Percentile(handOvers, 0.5)},
        {"frame_receive_ms_p50", Percentile(receiving, 0.5)},
        {"frame_receive_ms_p99", Percentile(receiving, 0.99)},
        {"frame_game_ms_mean", std::accumulate(delta.begin(), delta.end(), 0.0) / std::max<size_t>(delta.size(), 1)},
        {"frame_game_ms_p99", Percentile(delta, 0.99)}};
    if (cpu.empty())
        return figures;
    // The slow frames are chosen by processor time alone, and the other lists are then read at the
    // same indices. Frames equal to the threshold count too, so there is at least one to divide by
    // as long as the threshold is not above the longest time.
    const double slow = Percentile(cpu, 0.99);
    double slowEvents = 0, slowReceiving = 0, slowDelta = 0, slowSteps = 0;
    int slowFrames = 0;
    for (std::size_t frame = 0; frame < cpu.size(); ++frame) {
        if (cpu[frame] >= slow) {
            slowEvents += events[frame];
            slowReceiving += receiving[frame];
            slowDelta += delta[frame];
            slowSteps += steps[frame];
            ++slowFrames;
        }
    }
    figures.emplace_back("slowest_frames_events", slowEvents / slowFrames);
    figures.emplace_back("slowest_frames_receive_ms", slowReceiving / slowFrames);
    figures.emplace_back("slowest_frames_game_ms", slowDelta / slowFrames);
    figures.emplace_back("slowest_frames_physics_steps", slowSteps / slowFrames);
    // Hand-overs within the window, by size. If there were none, `all` is 0, but then no size
    // passes the test below and nothing is divided by it.
    std::array<double, std::tuple_size_v<decltype(Reading::handOverSizes)>> sizes{};
    for (std::size_t size = 0; size < sizes.size(); ++size)
        sizes[size] = static_cast<double>(to.handOverSizes[size] - from.handOverSizes[size]);
    const double all = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    // The place in the array is a power of two: place 3 is named
    // "hand_overs_of_8_events_up_share". With 30 of 120 hand-overs there, its share is 0.25.
    for (std::size_t size = 0; size < sizes.size(); ++size)
        if (sizes[size] > 0)
            figures.emplace_back(fmt::format("hand_overs_of_{}_events_up_share", 1 << size), sizes[size] / all);
    return figures;
}

/// Where the main thread's time went, stage by stage of the frame (and, if timed, system by system): on the mean,
/// and in the slowest hundredth of frames; with the faults of memory and the forced switches in those.
Figures Phases(const Scoreboard& board, const Reading& from, const Reading& to) {
    const std::vector<double> cpu = FrameTimes(board, from, to, &Scoreboard::Frame::cpuMilliseconds);
    if (cpu.empty())
        return {};
    const double slow = Percentile(cpu, 0.99);
    Figures means, slowest;
    // Averages one value twice, over all frames and over the slow ones, with `of` picking it from
    // a frame. If four frames took 2, 2, 2 and 10 ms and the threshold is 10, values of 1, 1, 1
    // and 5 give a mean of 2 and 5 for the slowest. The two go into separate lists, so that all
    // the means come before all the slowest.
    const auto add = [&](const std::string& name, auto of) {
        double all = 0, slowSum = 0;
        int slowFrames = 0;
        for (std::size_t frame = 0; frame < cpu.size(); ++frame) {
            // `cpu` starts at the window's first frame but the ring does not, so the start is
            // added before the remainder is taken.
            const double value = of(board.frames[(from.frames + frame) % board.frames.size()]);
            all += value;
            if (cpu[frame] >= slow) {
                slowSum += value;
                ++slowFrames;
            }
        }
        // A stage or system that took no time at all gets no figure, rather than two zeros.
        if (all <= 0)
            return;
        means.emplace_back(fmt::format("{}_mean", name), all / static_cast<double>(cpu.size()));
        slowest.emplace_back(fmt::format("slowest_frames_{}", name), slowSum / slowFrames);
    };
    for (std::size_t phase = 0; phase < framePhases; ++phase)
        add(fmt::format("phase_{}_ms", phaseNames[phase]),
            [phase](const Scoreboard::Frame& f) { return f.phaseMilliseconds[phase]; });
    if (board.timeSystems)
        for (std::size_t system = 0; system < timedSystems.size(); ++system)
            add(fmt::format("system_{}_ms", timedSystems[system]),
                [system](const Scoreboard::Frame& f) { return f.systemMilliseconds[system]; });
    add("memory_faults", [](const Scoreboard::Frame& f) { return f.memoryFaults; });
    add("forced_switches", [](const Scoreboard::Frame& f) { return f.forcedSwitches; });
    std::ranges::move(slowest, std::back_inserter(means));
    return means;
}

/// Every measured frame, a line each, for a closer look at the slow ones.
void WriteFrames(const Scoreboard& board, const Reading& from, const Reading& to, const char* path) {
    // The heading and the rows are written by separate code, so a column added to one needs its
    // place in the other. The systems' columns depend on the same flag in both.
    std::ofstream file(path);
    file << "cpu_ms,wall_ms,game_ms,physics_steps,events,hand_overs,receive_ms,network_ms";
    for (const char* phase : phaseNames)
        file << ',' << phase << "_ms";
    file << ",memory_faults,forced_switches";
    if (board.timeSystems)
        for (const char* system : timedSystems)
            file << ",system_" << system << "_ms";
    file << '\n';
    for (std::size_t frame = from.frames; frame < to.frames; ++frame) {
        const Scoreboard::Frame& f = board.frames[frame % board.frames.size()];
        file << fmt::format("{:.3f},{:.3f},{:.2f},{},{},{},{:.3f},{:.3f}", f.cpuMilliseconds, f.wallMilliseconds,
                            f.deltaMilliseconds, f.physicsSteps, f.eventsTaken, f.handOversTaken, f.receiveMilliseconds,
                            f.networkMilliseconds);
        for (const float phase : f.phaseMilliseconds)
            file << fmt::format(",{:.3f}", phase);
        file << fmt::format(",{},{}", f.memoryFaults, f.forcedSwitches);
        if (board.timeSystems)
            for (const float system : f.systemMilliseconds)
                file << fmt::format(",{:.3f}", system);
        file << '\n';
    }
}

/// What each player was sent a second, by kind of message and by how far away the movement was, and the rest
/// in the headers of the datagrams.
Figures BytesByKind(const Reading& from, const Reading& to, double playerSeconds) {
    Figures figures;
    // Takes in every kind, including those too quiet for a figure, because what is left of the
    // total after it counts as headers. Of 12000 bytes in 50 datagrams, 11000 in messages leave
    // 1000 for headers, or 20 a datagram.
    std::int64_t messages = 0;
    for (std::size_t kind = 0; kind < messageKinds; ++kind) {
        const std::int64_t bytes = to.kinds[kind] - from.kinds[kind];
        messages += bytes;
        if (bytes > 0)
            figures.emplace_back(fmt::format("down_bytes_{}", kindNames[kind]),
                                 static_cast<double>(bytes) / playerSeconds);
    }
    // These split the movement by distance and are not added to `messages`, where movement is
    // already a kind of its own.
    for (std::size_t range = 0; range < motionRanges; ++range)
        figures.emplace_back(fmt::format("down_bytes_{}", rangeNames[range]),
                             static_cast<double>(to.ranges[range] - from.ranges[range]) / playerSeconds);
    const auto datagrams = static_cast<double>(to.datagrams - from.datagrams);
    figures.emplace_back("down_bytes_headers", static_cast<double>(to.bytes - from.bytes - messages) / playerSeconds);
    figures.emplace_back("down_datagrams", datagrams / playerSeconds);
    figures.emplace_back("down_header_bytes_per_datagram",
                         static_cast<double>(to.bytes - from.bytes - messages) / std::max(datagrams, 1.0));
    return figures;
}

/// The calls that each player was sent, in bytes and in number a second, the most bytes first, as far as
/// `callsShown`; the rest together.
Figures BytesByCall(const Reading& from, const Reading& to, double playerSeconds) {
    constexpr std::size_t callsShown = 12;
    // Bytes stand first in the tuple, so that sorting by `std::greater` puts the heaviest call on
    // top; equal bytes are ordered by count and then by key.
    std::vector<std::tuple<std::int64_t, std::int64_t, std::uint32_t>> heard;
    for (const auto& [key, total] : to.calls) {
        // A call first sent within the window is missing from the earlier reading and counts from
        // zero.
        const auto earlier = from.calls.find(key);
        const auto [bytes, count] =
            earlier == from.calls.end() ? std::pair<std::int64_t, std::int64_t>{} : earlier->second;
        if (total.first > bytes)
            heard.emplace_back(total.first - bytes, total.second - count, key);
    }
    std::ranges::sort(heard, std::greater{});
    // Calls of different classes may share a name; those are told apart by their keys.
    const auto nameOf = [](std::uint32_t key) -> std::string {
        // A key without an entry in the call table goes by its eight hexadecimal digits: 255
        // becomes "000000ff".
        const engine::CallEntry* call = engine::FindCall(key);
        return call ? call->name : fmt::format("{:08x}", key);
    };
    // Counted over every call heard, not only those shown, so a name gets its key added even if
    // its namesake ends up among the rest.
    std::map<std::string, int> uses;
    for (const auto& [bytes, count, key] : heard)
        ++uses[nameOf(key)];
    Figures figures;
    double restBytes = 0, restCount = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const auto [bytes, count, key] = heard[i];
        if (i >= callsShown) {
            restBytes += static_cast<double>(bytes);
            restCount += static_cast<double>(count);
            continue;
        }
        std::string name = nameOf(key);
        if (uses[name] > 1)
            name += fmt::format("_{:08x}", key);
        figures.emplace_back(fmt::format("down_bytes_call_{}", name), static_cast<double>(bytes) / playerSeconds);
        figures.emplace_back(fmt::format("down_calls_{}", name), static_cast<double>(count) / playerSeconds);
    }
    if (restCount > 0) {
        figures.emplace_back("down_bytes_call_others", restBytes / playerSeconds);
        figures.emplace_back("down_calls_others", restCount / playerSeconds);
    }
    return figures;
}

// Starts the server, lets the bots in, waits for them to spread out, and takes two readings
// `seconds` apart. All rates come from the difference between these, so neither the entering nor
// the warm-up counts. The frame rate, the timing of systems and the threads are set before the
// server starts, so that it runs with them from the beginning.
void MeasureLoad(const Arguments& arguments) {
    const BotOptions bots{.count = Option(arguments, "--players", 100), .crowd = Flag(arguments, "--crowd")};
    const int seconds = Option(arguments, "--seconds", 30);
    Realm realm;
    realm.Board().serverFrameRate = Option(arguments, "--frame-rate", 0);
    const bool framesLog = Flag(arguments, "--frames-log");
    realm.Board().timeSystems = framesLog;
    if (const int threads = Option(arguments, "--threads", 0); threads > 0)
        realm.SetServerThreads(threads);
    const Scoreboard& board = realm.Board();
    realm.StartWatchedServer(Option(arguments, "--monsters", DefaultMonsters));
    const double entering = Milliseconds([&] { realm.StartBots(bots); }) / 1000;
    fmt::print("{} of {} bots entered in {:.1f} s; the server is process {}\n", board.botsPlaying.load(), bots.count,
               entering, realm.ServerId());
    // Output to a pipe or a file is held back in a buffer; without the flush, the process number
    // might only appear once the run is over.
    std::fflush(stdout);
    Sleep(WarmUpSeconds);

    const Reading from(realm);
    Sleep(seconds);
    const Reading to(realm);
    const std::vector<double> cpu = FrameTimes(board, from, to, &Scoreboard::Frame::cpuMilliseconds);
    const std::vector<double> wall = FrameTimes(board, from, to, &Scoreboard::Frame::wallMilliseconds);
    // Processor time is given against one core, so 45 s used in 30 s make 150 percent. Bytes are
    // divided by the bots asked for: 3,000,000 bytes for 100 bots in 30 s are 1000 per player and
    // second, and over 1500 frames 20 per player and frame.
    Figures figures{
        {"players", board.playersInWorld},
        {"monsters_awake", board.monstersAwake},
        {"kills", to.kills - from.kills},
        {"deaths", to.deaths - from.deaths},
        {"purchases", to.purchases - from.purchases},
        {"frames_per_second", static_cast<double>(cpu.size()) / seconds},
        {"frame_ms_p50", Percentile(cpu, 0.5)},
        {"frame_ms_p99", Percentile(cpu, 0.99)},
        {"frame_wall_ms_p50", Percentile(wall, 0.5)},
        {"frame_wall_ms_p99", Percentile(wall, 0.99)},
        {"server_cpu_percent", (to.cpuSeconds - from.cpuSeconds) / seconds * 100},
        {"server_rss_mb", PeakMegabytes(realm.ServerId())},
        {"server_large_pages_mb", LargePageMegabytes(realm.ServerId())},
        {"down_bytes_per_player_second", static_cast<double>(to.bytes - from.bytes) / bots.count / seconds},
        {"down_bytes_per_player_frame", static_cast<double>(to.bytes - from.bytes) / bots.count /
                                            static_cast<double>(std::max<size_t>(cpu.size(), 1))},
    };
    std::ranges::move(BytesByKind(from, to, static_cast<double>(bots.count) * seconds), std::back_inserter(figures));
    std::ranges::move(BytesByCall(from, to, static_cast<double>(bots.count) * seconds), std::back_inserter(figures));
    std::ranges::move(Intake(board, from, to), std::back_inserter(figures));
    std::ranges::move(Phases(board, from, to), std::back_inserter(figures));
    // Bots that did not make it into the world count as errors, on top of those that `Finish`
    // returns.
    const int neverEntered = bots.count - board.botsPlaying;
    figures.emplace_back("errors", neverEntered + realm.Finish());
    figures.emplace_back("moves_refused", realm.MovesRefused());
    figures.emplace_back("bot_frames", static_cast<double>(to.botFrames - from.botFrames));
    // Divides by at least 1, for a window in which the bots ran no frame.
    figures.emplace_back("bot_frames_late_share",
                         static_cast<double>(to.botFramesLate - from.botFramesLate) /
                             static_cast<double>(std::max<std::int64_t>(to.botFrames - from.botFrames, 1)));
    PrintFigures(figures);
    // Reads the ring once more, after `Finish`, so the board has to outlast the server; `realm`
    // keeps it until this function returns.
    if (framesLog)
        WriteFrames(board, from, to, FramesLogFile);
}

// The processor time is first read once the server is ready, so its start shows in "ready_seconds"
// and not in the percentage. 0.2 s used in 10 s are 2 percent.
void MeasureIdling(const Arguments& arguments) {
    const int seconds = Option(arguments, "--seconds", 10);
    Realm realm;
    const double ready = Milliseconds([&] { realm.StartEmptyServer(); });
    const double before = CpuSeconds(realm.ServerId());
    Sleep(seconds);
    // The elements of a braced list are evaluated from left to right, so the server's process is
    // measured before `Finish` is called. `Finish` must stay behind those readings.
    PrintFigures({{"ready_seconds", ready / 1000},
                  {"server_cpu_percent", (CpuSeconds(realm.ServerId()) - before) / seconds * 100},
                  {"server_rss_mb", PeakMegabytes(realm.ServerId())},
                  {"errors", realm.Finish()}});
}

// The options in this text are spelled again where `MeasureLoad` asks for them, so a renamed
// option has to change in both places.
REGISTER_BENCHMARK(
    "load",
    "the server and backend, played by bots [--players N] [--seconds N] [--crowd] [--monsters N] "
    "[--threads N] [--frame-rate N: the server's, rather than its own] [--frames-log: each measured frame into "
    "frames.csv, and its systems timed]",
    MeasureLoad);
REGISTER_BENCHMARK("idle", "an empty server [--seconds N]", MeasureIdling);

}  // namespace
}  // namespace bench
