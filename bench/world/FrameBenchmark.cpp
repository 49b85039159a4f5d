// The whole client, in town among a crowd.

#include <GLES3/gl3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <new>
#include <span>

// Under `valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no`, only the measured frames are counted,
// and the rest runs fast enough for the connection to the server to last.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/Benchmark.h"
#include "bench/world/PacedClient.h"
#include "bench/world/Realm.h"
#include "bench/world/StageClock.h"
#include "engine/base/Enum.h"
#include "engine/base/Settings.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Interface.h"
#include "game/account/AccountScriptable.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerPace.h"
#include "game/quests/Map_Scriptable.h"
#include "tests/driver/Driver.h"
#include "tests/game/support/Enter.h"

namespace {

/// The linker sends the calls that make the device work through here. They are counted and, while `muted`,
/// left out: a software device would otherwise take the time that is to be measured.
struct Tap {
    bool muted = false;
    int drawCalls = 0;
    /// What was handed to the device for its buffers and textures, which happens muted or not.
    long uploads = 0, uploadedBytes = 0;
};

/// The allocations made on this thread, for the frames' log: the client's frame runs on the thread that counts them.
thread_local long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* room = std::malloc(size ? size : 1))
        return room;
    throw std::bad_alloc();
}

void operator delete(void* room) noexcept {
    std::free(room);
}
void operator delete(void* room, std::size_t) noexcept {
    std::free(room);
}

#define TAP(function, counted, parameters, arguments) \
    extern "C" decltype(function) __real_##function;  \
    extern "C" void __wrap_##function parameters {    \
        Service<Tap>().drawCalls += counted;          \
        if (!Service<Tap>().muted)                    \
            __real_##function arguments;              \
    }

TAP(glDrawArrays, 1, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
TAP(glDrawElementsInstanced, 1, (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances),
    (mode, count, type, indices, instances))
TAP(glClear, 0, (GLbitfield mask), (mask))
TAP(glBlitFramebuffer, 0,
    (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield mask, GLenum filter),
    (a, b, c, d, e, f, g, h, mask, filter))

#define UPLOAD(function, bytes, parameters, arguments) \
    extern "C" decltype(function) __real_##function;   \
    extern "C" void __wrap_##function parameters {     \
        ++Service<Tap>().uploads;                      \
        Service<Tap>().uploadedBytes += (bytes);       \
        __real_##function arguments;                   \
    }

namespace {

/// The bytes of one pixel in the formats that the device uploads.
long PixelBytes(GLenum format, GLenum type) {
    const long channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : format == GL_RG ? 2 : 1;
    return channels * (type == GL_FLOAT ? 4 : type == GL_HALF_FLOAT ? 2 : 1);
}

}  // namespace

UPLOAD(glBufferData, size, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
       (target, size, data, usage))
UPLOAD(glBufferSubData, size, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
       (target, offset, size, data))
UPLOAD(glTexImage2D, data ? long{width} * height* PixelBytes(format, type) : 0,
       (GLenum target, GLint level, GLint inner, GLsizei width, GLsizei height, GLint border, GLenum format,
        GLenum type, const void* data),
       (target, level, inner, width, height, border, format, type, data))
UPLOAD(glTexSubImage2D, long{width} * height * PixelBytes(format, type),
       (GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
        const void* data),
       (target, level, x, y, width, height, format, type, data))

namespace bench {
namespace {

/// In the south street, from where the whole square is in view.
const Vec3 Viewpoint{640, 29.6f, 735};
const char* const Watcher = "Watcher";
const char* const TownBonfire = "H0001";
/// One of the town's, on the map once its bonfire is found, south of the square.
const char* const Townsperson = "N0001";
constexpr float WalkStride = 0.2f;
/// In the working directory that the benchmark started in, with `--frames-log`.
constexpr const char* FramesLogFile = "frames.csv";

/// The systems of the client's frame that `--frames-log` times one by one, by the names that they were added with.
constexpr std::array<const char*, 22> timedSystems{
    "input",        "interface",        "receive_all",     "http",      "physics_calls", "simulation",
    "update_calls", "navigation",       "routines",        "animators", "tweens",        "late_update_calls",
    "drawn_pose",   "camera_directors", "plate_spacing",   "waypoints", "send_all",      "lingering",
    "audio",        "present",          "display_changed", "destroy"};

int AvatarsInView() {
    const Ref<Camera> camera = Camera::Main();
    int seen = 0;
    for (const Ref<NetworkObject>& object : Service<NetworkManager>().SpawnedObjects()) {
        const Vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * Vec4(object->Position() + Axis::Up, 1);
        seen += object->Owner() && std::max(std::abs(clip.x), std::abs(clip.y)) < clip.w;
    }
    return seen;
}

/// The town's bonfire, found as a player finds it, so that the map's teleport takes the watcher to its square.
void FindTownBonfire(Driver& driver, const std::string& serverKey) {
    const AccountScriptable& account = *ClientAccount()->accountScriptable;
    const auto watcher = std::ranges::find_if(
        account.playerSlot, [](const auto& character) { return character && character->character_name == Watcher; });
    if (watcher == account.playerSlot.end())
        throw std::runtime_error("the watcher has no character");
    const Task<bool> written =
        RecordBonfire(std::string(account.token), std::string((*watcher)->character_id), TownBonfire, serverKey);
    if (!driver.WaitUntil([&] { return written.IsFinished(); }) || !written.Result())
        throw std::runtime_error("the backend did not record the watcher's bonfire");
}

void StandInTown(Driver& driver, const std::string& serverKey) {
    EnterLobby(driver);
    ChooseCharacter(driver, Watcher);
    FindTownBonfire(driver, serverKey);
    EnterWorld(driver);
    LocalPlayer()->PlayerCombat()->ServerTeleportPlayer(
        TavrinsDataBase::Instance()->GetLandMarkDatabyID(Townsperson)->Position);
    driver.Wait(3);
    // On foot from there, since the server would put back a player who just turned up in the street.
    for (;;) {
        const Vec3 way = Flattened(Viewpoint - LocalPlayer()->Position());
        if (Length(way) < WalkStride)
            break;
        LocalPlayer()->GetObject().SetPosition(LocalPlayer()->Position() + Normalized(way) * WalkStride);
        driver.Wait(WalkStride / PlayerPace::DefaultSpeed);
    }
    driver.Wait(1);
    LocalPlayer()->GetObject().SetRotation(Quat());
}

struct Samples {
    std::vector<double> times, drawCalls, avatars;
};

/// Where each measured frame's processor time went, by the stage of the frame that had run up to each mark, and what
/// else that frame did beside its work: faults of memory, waits given up, texts shaped, what it handed to the device
/// and how often it allocated.
struct PhaseClock {
    static constexpr int Stages = static_cast<int>(Phase::Count);
    struct Frame {
        std::array<double, Stages> milliseconds{};
        std::array<float, timedSystems.size()> systems{};
        long faults = 0, switches = 0, uploads = 0, uploadedBytes = 0, allocations = 0;
        int shaped = 0;
        double total = 0;
    };
    std::vector<Frame> frames;
    StageClock<Stages> stages;
    SystemClock<timedSystems.size()> systems{timedSystems};
    bool running = false;

    void Install(bool bySystem) {
        for (int stage = 0; stage < Stages; ++stage)
            App().AddSystem(static_cast<Phase>(stage), [this, stage] { Mark(stage); });
        if (bySystem)
            App().systemProbe = [this](const char* name) {
                if (running)
                    systems.Ended(name, ThreadCpuMilliseconds());
            };
    }
    void Mark(int stage) {
        if (!running)
            return;
        stages.Mark(static_cast<std::size_t>(stage), ThreadCpuMilliseconds());
    }
    static rusage Usage() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage;
    }
    void Print() const {
        std::vector<const Frame*> sorted;
        for (const Frame& frame : frames)
            sorted.push_back(&frame);
        std::ranges::sort(sorted, {}, &Frame::total);
        const auto row = [](const char* name, std::span<const Frame* const> some) {
            std::string line = fmt::format("{:8}", name);
            double total = 0, faults = 0, switches = 0, shaped = 0, uploaded = 0, allocated = 0;
            for (int stage = 0; stage < Stages; ++stage) {
                double sum = 0;
                for (const Frame* frame : some)
                    sum += frame->milliseconds[static_cast<std::size_t>(stage)];
                line += fmt::format(" {:7.3f}", sum / some.size());
            }
            for (const Frame* frame : some)
                total += frame->total, faults += frame->faults, switches += frame->switches, shaped += frame->shaped,
                    uploaded += frame->uploadedBytes, allocated += frame->allocations;
            const double n = some.size();
            fmt::print(
                "{} | {:6.3f} ms {:6.1f} faults {:4.1f} switches {:4.1f} shaped {:6.1f} kB uploaded {:6.0f} "
                "allocations\n",
                line, total / n, faults / n, switches / n, shaped / n, uploaded / n / 1000, allocated / n);
        };
        std::string head = fmt::format("{:8}", "frames");
        for (int stage = 0; stage < Stages; ++stage)
            head += fmt::format(" {:>7}", EnumName(static_cast<Phase>(stage)).substr(0, 7));
        fmt::print("{}\n", head);
        const std::size_t n = sorted.size(), slow = std::max<std::size_t>(1, n / 100);
        row("median", std::span(sorted).subspan(n / 2 - n / 20, n / 10));
        row("slow 1%", std::span(sorted).last(slow));
        for (const Frame* frame : std::span(sorted).last(slow))
            row("one", std::span(&frame, 1));
    }
};

/// The measured frames alone.
Samples StepMeasuredFrames(PacedClient& client, int frames, bool byPhase) {
    Tap& tap = Service<Tap>();
    Samples samples;
    PhaseClock& clock = Service<PhaseClock>();
    clock.running = true;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    client.ResetPace();
    for (int frame = 0; frame < frames; ++frame) {
        const rusage usage = PhaseClock::Usage();
        const int shaped = Service<Interface>().work.textsShaped;
        const long uploads = tap.uploads, uploadedBytes = tap.uploadedBytes, allocated = allocations;
        const double before = ThreadCpuMilliseconds();
        clock.frames.emplace_back();
        clock.stages.Start(before);
        clock.systems.Start(before);
        tap.drawCalls = 0;
        client.Step();
        samples.times.push_back(ThreadCpuMilliseconds() - before);
        const rusage after = PhaseClock::Usage();
        clock.frames.back().milliseconds = clock.stages.Times();
        clock.frames.back().systems = clock.systems.Times();
        clock.frames.back().total = samples.times.back();
        clock.frames.back().faults = after.ru_minflt + after.ru_majflt - usage.ru_minflt - usage.ru_majflt;
        clock.frames.back().switches = after.ru_nivcsw - usage.ru_nivcsw;
        clock.frames.back().shaped = Service<Interface>().work.textsShaped - shaped;
        clock.frames.back().uploads = tap.uploads - uploads;
        clock.frames.back().uploadedBytes = tap.uploadedBytes - uploadedBytes;
        clock.frames.back().allocations = allocations - allocated;
        samples.drawCalls.push_back(tap.drawCalls);
        samples.avatars.push_back(AvatarsInView());
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    clock.running = false;
    if (byPhase)
        clock.Print();
    return samples;
}

/// Each system's processor time on the mean and in the slowest hundredth of frames, and every measured frame into
/// `path`, a line each, with the stages, what the frame met beside its work, and its draw calls.
Figures LogSystems(const PhaseClock& clock, const Samples& samples, const std::filesystem::path& path) {
    std::ofstream file(path);
    file << "cpu_ms,draw_calls,avatars";
    for (int stage = 0; stage < PhaseClock::Stages; ++stage)
        file << ',' << EnumName(static_cast<Phase>(stage)) << "_ms";
    file << ",memory_faults,forced_switches,texts_shaped,uploads,uploaded_bytes,allocations";
    for (const char* system : timedSystems)
        file << ",system_" << system << "_ms";
    file << '\n';
    for (std::size_t frame = 0; frame < clock.frames.size(); ++frame) {
        const PhaseClock::Frame& f = clock.frames[frame];
        file << fmt::format("{:.3f},{},{}", f.total, samples.drawCalls[frame], samples.avatars[frame]);
        for (const double stage : f.milliseconds)
            file << fmt::format(",{:.3f}", stage);
        file << fmt::format(",{},{},{},{},{},{}", f.faults, f.switches, f.shaped, f.uploads, f.uploadedBytes,
                            f.allocations);
        for (const float system : f.systems)
            file << fmt::format(",{:.3f}", system);
        file << '\n';
    }

    const double slow = Percentile(samples.times, 0.99);
    Figures means, slowest;
    for (std::size_t system = 0; system < timedSystems.size(); ++system) {
        double all = 0, slowSum = 0;
        int slowFrames = 0;
        for (const PhaseClock::Frame& f : clock.frames) {
            all += f.systems[system];
            if (f.total >= slow) {
                slowSum += f.systems[system];
                ++slowFrames;
            }
        }
        if (all <= 0)
            continue;
        means.emplace_back(fmt::format("system_{}_ms_mean", timedSystems[system]),
                           all / static_cast<double>(clock.frames.size()));
        slowest.emplace_back(fmt::format("slowest_frames_system_{}_ms", timedSystems[system]), slowSum / slowFrames);
    }
    std::ranges::move(slowest, std::back_inserter(means));
    return means;
}

Figures MeasureClient(PacedClient& client, int frames, bool byPhase,
                      const std::optional<std::filesystem::path>& framesLog, const std::string& serverKey) {
    Tap& tap = Service<Tap>();
    tap.muted = true;
    Driver& driver = client.driver;
    StandInTown(driver, serverKey);
    Service<PhaseClock>().Install(framesLog.has_value());
    const Samples samples = StepMeasuredFrames(client, frames, byPhase);
    const auto& [times, drawCalls, avatars] = samples;

    // Some frames drawn in earnest, so that the memory includes the device's.
    tap.muted = false;
    driver.Wait(5.0f / PacedClient::FrameRate);
    if (const char* folder = std::getenv("TAVRIN_SHOTS"))
        driver.Shot(fmt::format("{}/bench-frame.png", folder));
    Figures figures{{"avatars_in_view", Percentile(avatars, 0.5)}, {"frame_ms_p50", Percentile(times, 0.5)},
                    {"frame_ms_p99", Percentile(times, 0.99)},     {"draw_calls_p50", Percentile(drawCalls, 0.5)},
                    {"draw_calls_max", Percentile(drawCalls, 1)},  {"client_rss_mb", PeakMegabytes(getpid())}};
    if (framesLog)
        std::ranges::move(LogSystems(Service<PhaseClock>(), samples, *framesLog), std::back_inserter(figures));
    return figures;
}

void MeasureFrames(const Arguments& arguments) {
    Realm realm;
    realm.StartWatchedServer(0);
    realm.StartBots({.count = Option(arguments, "--avatars", 30), .crowd = true, .armoured = true});
    std::optional<std::filesystem::path> framesLog;
    if (Flag(arguments, "--frames-log"))
        framesLog = std::filesystem::current_path() / FramesLogFile;
    std::filesystem::current_path(realm.ClientFolder());
    const std::string serverKey = Settings::Load(realm.ServerFolder() / "settings.yaml").backend.key;
    PacedClient client;
    Figures figures = MeasureClient(client, Option(arguments, "--seconds", 10) * PacedClient::FrameRate,
                                    Flag(arguments, "--phases"), framesLog, serverKey);
    figures.emplace_back("errors", client.errors + realm.Finish());
    figures.emplace_back("moves_refused", realm.MovesRefused());
    PrintFigures(figures);
}

REGISTER_BENCHMARK("frame",
                   "the client's work in town, without the device's [--avatars N] [--seconds N] [--phases] "
                   "[--frames-log: each measured frame into frames.csv, and its systems timed]",
                   MeasureFrames);

}  // namespace
}  // namespace bench
