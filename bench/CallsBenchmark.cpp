// The cost of repeating delayed calls that all fall due in one frame, as a zone's monsters do once a second.

#include <fmt/format.h>

#include "bench/Benchmark.h"
#include "engine/scene/Component.h"

namespace bench {
namespace {

using namespace engine;

constexpr float FrameLength = 1.0f / 30;

// One tally serves all the checkers of the world, so a change in it during a frame shows that some
// of them ran.
struct Tally {
    int rounds = 0;
};

class Checker : public Component {
    void OnCreate() override {
        CallEvery("Check", 0, 1, [] { ++Service<Tally>().rounds; });
    }
};

void Run(const Arguments& arguments) {
    const int calls = Option(arguments, "--calls", 400);
    const int seconds = Option(arguments, "--seconds", 20);
    Application app({.side = Side::Server, .seed = 1});
    const Application::Scope scope(app);
    for (int i = 0; i < calls; ++i)
        Object::Create(fmt::format("Checker {}", i))->AddComponent<Checker>();
    // One frame runs untimed, so that what the new objects cost only once stays out of the
    // samples.
    app.RunFrame(FrameLength);

    std::vector<double> burst;
    std::vector<double> quiet;
    // With 20 seconds, about 600 frames of a thirtieth each.
    const int frames = static_cast<int>(seconds / FrameLength);
    for (int i = 0; i < frames; ++i) {
        const int before = Service<Tally>().rounds;
        // The tally is read before and after the frame, and a rise sorts its cost into the burst.
        // Each checker adds one, so 400 that run in one frame raise it by 400.
        const double cost = Milliseconds([&] { app.RunFrame(FrameLength); });
        (Service<Tally>().rounds > before ? burst : quiet).push_back(cost);
    }
    fmt::print(
        "{} calls, {} rounds in {} frames: the frames they fall due in median {:.3f} ms, max {:.3f} ms; "
        "the others median {:.3f} ms\n",
        calls, Service<Tally>().rounds, burst.size(), Percentile(burst, 0.5), Percentile(burst, 1),
        Percentile(quiet, 0.5));
}

}  // namespace

REGISTER_BENCHMARK("calls", "frames in which many repeating delayed calls fall due [--calls 400] [--seconds 20]", Run);

}  // namespace bench
