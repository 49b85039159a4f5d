// The server's cost of a frame of roaming monsters: each has an animator, an agent, a body and two sense triggers.

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "bench/Benchmark.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/base/LargePages.h"
#include "engine/base/Random.h"
#include "engine/content/Model.h"
#include "engine/content/Registry.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TriggerListener.h"

namespace bench {
namespace {

using namespace engine;

constexpr float AreaEach = 64;
constexpr int MonstersPerPlayer = 10;
constexpr float FrameLength = Clock::PhysicsStep;

constexpr const char* Graph = R"(
parameters: {Moving: bool}
states: {Idle: Idle, Walk: Walk}
transitions: [Idle -> Walk if Moving, Walk -> Idle if not Moving]
)";

struct Tally {
    int noticed = 0;
};

class Sense : public Component, public TriggerListener {
    void OnTriggerEnter(Collider&) override { ++Service<Tally>().noticed; }
};

class Roamer : public Component {
    void OnCreate() override {
        home = Position();
        agent = GetComponent<NavAgent>();
        animator = GetComponent<Animator>();
    }

    void Update() override {
        if (agent->ReachedEndOfPath())
            agent->SetDestination(home + Flattened(Random().InsideUnitSphere()) * 12.0f);
        if (animator)
            animator->SetBool("Moving", agent->Speed() > 0.05f);
    }

    Vec3 home;
    Ref<NavAgent> agent;
    Ref<Animator> animator;
};

Ref<Object> Put(std::string_view layer, Vec3 position, Ref<Object> parent = {}) {
    const Ref<Object> object = Object::Create(std::string(layer), parent);
    object->SetLayer(Layers::Index(layer));
    object->SetPosition(position);
    return object;
}

Vec3 Somewhere(float side) {
    return {Random().Range(0.0f, side), 0, Random().Range(0.0f, side)};
}

/// Level ground with a tree for each monster.
void PutLand(float side, int trees) {
    const auto terrain = std::make_shared<TerrainData>();
    const int samples = CeilToInt(side / 2) + 1;
    terrain->size = {side, 10, side};
    terrain->SetHeights(samples, std::vector<std::uint16_t>(static_cast<std::size_t>(samples) * samples));
    TerrainData::Prop& tree = terrain->props.emplace_back();
    tree.collider = {{.kind = TerrainData::PropShape::Kind::Capsule, .center = {0, 2, 0}, .height = 5}};
    for (int i = 0; i < trees; ++i)
        tree.instances.push_back({Somewhere(side)});

    const Ref<Object> land = Put("Ground", {});
    land->AddComponent<TerrainCollider>(terrain);
    land->AddComponent<NavSurface>(std::make_shared<NavMesh>(NavMeshBaker().Bake(terrain)));
}

Ref<Object> PutWalker(std::string_view layer, float side) {
    const Ref<Object> walker = Put(layer, Somewhere(side));
    walker->AddComponent<CapsuleCollider>()->SetCenter(Axis::Up);
    walker->AddComponent<NavAgent>()->groundMask = Layers::Mask({"Ground"});
    return walker;
}

Ref<Object> PutMonster(float side, const std::shared_ptr<const AnimatorGraph>& graph) {
    const Ref<Object> monster = PutWalker("Monster", side);
    const auto animator = monster->AddComponent<Animator>();
    animator->graph = graph;
    animator->model = Service<Resources>().Require<Model>("Creatures/Wolf");
    animator->optionalEvents = {"*"};
    monster->AddComponent<Roamer>();
    for (const float radius : {15.0f, 1.5f}) {
        const Ref<Object> sense = Put("PlayerSensor", monster->Position(), monster);
        sense->AddComponent<SphereCollider>(radius)->SetTrigger(true);
        sense->AddComponent<Sense>();
    }
    return monster;
}

/// A world of roaming monsters, settled, whose frames are timed one round at a time.
class Herd {
public:
    Herd(int active, int inactive) : app({.side = Side::Server, .seed = 1}), active(active), inactive(inactive) {
        const Application::Scope scope(app);
        const float side = std::sqrt(active * AreaEach);
        PutLand(side, active);
        const auto graph = Decode<std::shared_ptr<const AnimatorGraph>>(DataNode::Parse(Graph, "Graph"));
        for (int i = 0; i < active; ++i)
            PutMonster(side, graph);
        for (int i = 0; i < active / MonstersPerPlayer; ++i)
            PutWalker("Player", side)->AddComponent<Roamer>();
        for (int i = 0; i < inactive; ++i)
            PutMonster(side, graph)->SetActive(false);

        for (int i = 0; i < 100; ++i)
            app.RunFrame(FrameLength);
        Service<Tally>().noticed = 0;
    }

    /// Runs `frames` in a row and keeps their costs. The first few after another world's round are run untimed: they
    /// would only show that world's memory leaving the caches.
    void RunRound(int frames) {
        for (int i = 0; i < RoundWarmUp; ++i)
            app.RunFrame(FrameLength);
        const std::size_t first = costs.size();
        for (int i = 0; i < frames; ++i)
            costs.push_back(Milliseconds([&] { app.RunFrame(FrameLength); }));
        roundMedians.push_back(Percentile({costs.begin() + first, costs.end()}, 0.5));
    }

    double Median() const { return Percentile(costs, 0.5); }

    /// Prints one line.
    void Report() {
        const Application::Scope scope(app);
        fmt::print("{:6} active {:6} inactive: median {:.3f} ms, 99th percentile {:.3f} ms, {} trigger enters\n",
                   active, inactive, Median(), Percentile(costs, 0.99), Service<Tally>().noticed);
    }

    static constexpr int RoundWarmUp = 3;

    Application app;
    const int active;
    const int inactive;
    std::vector<double> costs;
    std::vector<double> roundMedians;
};

/// The lowest and highest of the rounds' ratios of one world's median frame to another's.
std::pair<double, double> RoundsRange(const Herd& many, const Herd& few) {
    std::pair range{std::numeric_limits<double>::infinity(), 0.0};
    for (std::size_t i = 0; i < many.roundMedians.size(); ++i) {
        const double ratio = many.roundMedians[i] / few.roundMedians[i];
        range = {std::min(range.first, ratio), std::max(range.second, ratio)};
    }
    return range;
}

void Run(const Arguments& arguments) {
    // The server keeps its memory in large pages, and a frame of its monsters is measured in them too: in small
    // pages the thousand monsters' frame waits on the translation of addresses as well as on memory.
    StartInLargePages();
    const int few = Option(arguments, "--agents", 100);
    const int frames = Option(arguments, "--frames", 500);
    // No round goes without a timed frame.
    const int rounds = std::min(Option(arguments, "--rounds", 10), frames);
    // The worlds take turns, a round each, so that a change in what else the machine does falls on all of them alike
    // rather than on whichever happened to be timed then.
    std::vector<std::unique_ptr<Herd>> herds;
    for (const auto [active, inactive] : {std::pair(few, 0), std::pair(10 * few, 0), std::pair(few, 9 * few)})
        herds.push_back(std::make_unique<Herd>(active, inactive));
    for (int round = 0; round < rounds; ++round)
        for (const auto& herd : herds)
            herd->RunRound(frames / rounds + (round < frames % rounds ? 1 : 0));

    const Herd& base = *herds[0];
    for (const auto& herd : herds)
        herd->Report();
    const auto [lowest, highest] = RoundsRange(*herds[1], base);
    fmt::print(
        "ten times the agents: {:.1f} times the cost ({:.1f} to {:.1f} in the rounds); with nine in ten "
        "inactive: {:.2f} times\n",
        herds[1]->Median() / base.Median(), lowest, highest, herds[2]->Median() / base.Median());
}

}  // namespace

REGISTER_BENCHMARK("agents", "a frame of roaming, animated monsters [--agents 100] [--frames 500] [--rounds 10]", Run);

}  // namespace bench
