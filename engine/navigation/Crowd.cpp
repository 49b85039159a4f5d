#include "engine/navigation/Crowd.h"

#include <recastnavigation/DetourObstacleAvoidance.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

constexpr int MaxNeighbours = 6;
/// Others matter while the space between the two bodies is less than this.
constexpr float NoticeDistance = 2;
/// Those further apart in height are on different floors.
constexpr float FloorHeight = 2.5f;
/// A walker always presses on with this share of its wish; two that politely waited would wait for ever.
constexpr float Persistence = 0.25f;
/// The overlap, as a share of its radius, at which a walker stops pushing.
constexpr float Squeeze = 0.4f;

constexpr dtObstacleAvoidanceParams Sampling{.velBias = 0.5f,
                                             .weightDesVel = 2,
                                             .weightCurVel = 0.75f,
                                             .weightSide = 0.75f,
                                             .weightToi = 2.5f,
                                             .horizTime = 1.5f,
                                             .gridSize = 0,
                                             .adaptiveDivs = 7,
                                             .adaptiveRings = 2,
                                             .adaptiveDepth = 3};

/// Two on the very same spot still get opposite answers.
Vec3 Away(const Crowd::Member& self, const Crowd::Member& other) {
    const Vec3 away = Normalized(Flattened(self.position - other.position));
    return away != Vec3(0) ? away : Vec3(&self < &other ? 1 : -1, 0, 0);
}

int Cell(float at, float size) {
    return static_cast<int>(std::floor(std::clamp(at / size, -1e6f, 1e6f)));
}

}  // namespace

class Crowd::Lane {
public:
    Lane() { sampler.init(MaxNeighbours, 1); }

    std::vector<Neighbour> neighbours;
    dtObstacleAvoidanceQuery sampler;
};

Crowd::Crowd() {
    KeepLanes(1);
}

Crowd::~Crowd() = default;

void Crowd::KeepLanes(std::size_t count) {
    while (lanes.size() < count)
        lanes.push_back(std::make_unique<Lane>());
}

std::size_t Crowd::Bucket(int column, int row) const {
    return (static_cast<unsigned>(column) * 73856093U ^ static_cast<unsigned>(row) * 19349663U) & (buckets.size() - 1);
}

void Crowd::Gather() {
    cellSize = NoticeDistance;
    for (const Member& member : members)
        cellSize = std::max(cellSize, NoticeDistance + 2 * member.radius);
    buckets.assign(std::bit_ceil(members.size() * 4 + 1), -1);
    next.resize(members.size());
    for (int i = 0; i < std::ssize(members); ++i) {
        const Vec3 at = members[i].position;
        next[i] = std::exchange(buckets[Bucket(Cell(at.x, cellSize), Cell(at.z, cellSize))], i);
    }
}

std::span<const Crowd::Neighbour> Crowd::Neighbours(const Member& self, Lane& lane) const {
    std::vector<Neighbour>& neighbours = lane.neighbours;
    neighbours.clear();
    const int column = Cell(self.position.x, cellSize);
    const int row = Cell(self.position.z, cellSize);
    for (int cell = 0; cell < 9; ++cell) {
        for (int i = buckets[Bucket(column + cell % 3 - 1, row + cell / 3 - 1)]; i >= 0; i = next[i]) {
            const Member& other = members[i];
            const Vec3 offset = other.position - self.position;
            const float distance = Length(Flattened(offset)) - self.radius - other.radius;
            // Two cells may share a bucket.
            if (&other != &self && distance < NoticeDistance && std::abs(offset.y) < FloorHeight &&
                std::ranges::find(neighbours, &other, &Neighbour::member) == neighbours.end())
                neighbours.push_back({distance, Away(self, other), &other});
        }
    }
    std::ranges::sort(neighbours, {}, [](const Neighbour& n) { return std::pair(n.distance, n.member); });
    return std::span(neighbours).first(std::min<std::size_t>(neighbours.size(), MaxNeighbours));
}

Vec3 Crowd::Steer(const Member& self, std::span<const Neighbour> near, Lane& lane) {
    dtObstacleAvoidanceQuery& sampler = lane.sampler;
    sampler.reset();
    for (const auto& [distance, away, other] : near)
        sampler.addCircle(&other->position.x, other->radius, &other->velocity.x, &other->wish.x);
    Vec3 velocity;
    sampler.sampleVelocityAdaptive(&self.position.x, self.radius, Length(self.wish), &self.velocity.x, &self.wish.x,
                                   &velocity.x, &Sampling);
    return glm::mix(velocity, self.wish, Persistence);
}

Crowd::Advice Crowd::Advise(int member, Vec3 goal, std::size_t lane) const {
    Lane& room = *lanes[lane];
    const Member& self = members[member];
    const auto near = self.givesWay ? Neighbours(self, room) : std::span<const Neighbour>();
    const bool walks = self.wish != Vec3(0);
    Advice advice{.velocity = walks && !near.empty() ? Steer(self, near, room) : self.wish};

    for (const auto& [distance, away, other] : near) {
        advice.goalIsTaken |= walks && distance < self.radius && Length(other->wish) < 0.01f &&
                              Length(Flattened(goal - other->position)) < other->radius;
        // Someone who is only standing about is not shoved around by an obstacle.
        if (distance >= 0 || (!other->givesWay && !walks))
            continue;
        advice.nudge -= away * distance * (other->givesWay ? 0.5f : 1.0f);
        // The deeper the squeeze, the more of its pushing turns into a sidestep. Bodies stay soft on purpose:
        // hard ones lock solid where two streams meet at a corner.
        const float squeezed = Clamp01(-distance / (Squeeze * self.radius));
        const float pushing = std::max(-glm::dot(advice.velocity, away), 0.0f) * squeezed;
        const Vec3 hand = glm::cross(away, Axis::Up);
        advice.velocity += (away + (glm::dot(self.wish, hand) < 0 ? -hand : hand)) * pushing;
    }
    return advice;
}

}  // namespace engine
