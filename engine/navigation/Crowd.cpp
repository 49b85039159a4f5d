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
/// The room that one who stands leaves between itself and a heedless one going by.
constexpr float Clearance = 0.1f;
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
    heedlessAbout = false;
    for (const Member& member : members) {
        cellSize = std::max(cellSize, NoticeDistance + 2 * member.radius);
        heedlessAbout = heedlessAbout || member.heedless;
    }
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
            if (&other != &self && (!self.body || other.body != self.body) && distance < NoticeDistance &&
                std::abs(offset.y) < FloorHeight &&
                std::ranges::find(neighbours, &other, &Neighbour::member) == neighbours.end())
                neighbours.push_back({distance, Away(self, other), &other});
        }
    }
    std::ranges::sort(neighbours, {}, [](const Neighbour& n) { return std::pair(n.distance, n.member); });
    return std::span(neighbours).first(std::min<std::size_t>(neighbours.size(), MaxNeighbours));
}

bool Crowd::Comes(const Member& self, const Neighbour& near) {
    const Member& other = *near.member;
    // One that stands has no way to step out of: it is walked round as any other is.
    if (!other.heedless || Length(Flattened(other.velocity)) < 0.1f)
        return false;
    const Vec3 apart = Flattened(self.position - other.position);
    // One that steps aside is measured where it stands: the step must not end itself, by clearing the way as it
    // goes, before it is out of the way.
    const Vec3 going = self.aside != Vec3(0) ? Vec3(0) : self.velocity;
    const Vec3 closing = Flattened(other.velocity - going);
    const float speed = glm::dot(closing, closing);
    const float within = speed > 1e-4f ? std::clamp(glm::dot(apart, closing) / speed, 0.0f, Sampling.horizTime) : 0;
    return Length(apart - closing * within) < self.radius + other.radius + Clearance;
}

Vec3 Crowd::StepAside(const Member& self, const Member& other) {
    // Square to its way, since one who ran on ahead would be caught: to the side that it already steps aside to,
    // or else stands on, unless the edge of the ground holds it there, when it crosses to the other in time. The
    // side is never read from how it walks: one walking back to its place across the way would cross it.
    const Vec3 apart = Flattened(self.position - other.position);
    const Vec3 along = Normalized(Flattened(other.velocity));
    Vec3 side = apart - along * glm::dot(apart, along);
    const float stepping = glm::dot(self.aside, side);
    if (stepping != 0)
        side *= stepping > 0 ? 1 : -1;
    if (Length(side) < 0.01f)
        side = glm::cross(along, Axis::Up) * (&self < &other ? 1.0f : -1.0f);
    // Held only while it still goes that way: the stride that a turn back takes before it has slowed, still into
    // the edge, does not turn it again.
    const bool held = self.hemmedIn && glm::dot(self.velocity, side) > 0;
    return Normalized(held ? -side : side) * self.topSpeed;
}

Vec3 Crowd::Steer(const Member& self, std::span<const Neighbour> near, float speed, float persistence, Lane& lane) {
    dtObstacleAvoidanceQuery& sampler = lane.sampler;
    sampler.reset();
    for (const auto& [distance, away, other] : near)
        if (!self.meets || other->body != self.meets)
            sampler.addCircle(&other->position.x, other->radius, &other->velocity.x, &other->wish.x);
    Vec3 velocity;
    sampler.sampleVelocityAdaptive(&self.position.x, self.radius, speed, &self.velocity.x, &self.wish.x, &velocity.x,
                                   &Sampling);
    return glm::mix(velocity, self.wish, persistence);
}

Crowd::Advice Crowd::Advise(int member, Vec3 goal, std::size_t lane) const {
    Lane& room = *lanes[lane];
    const Member& self = members[member];
    // One that is stopped looks about only for the heedless.
    const auto near =
        self.givesWay || (self.movable && heedlessAbout) ? Neighbours(self, room) : std::span<const Neighbour>();
    const bool walks = self.wish != Vec3(0);
    const auto coming = self.movable
                            ? std::ranges::find_if(near, [&](const Neighbour& near) { return Comes(self, near); })
                            : near.end();
    Advice advice{.velocity = self.wish};
    // One that will not give way is not pressed on into: one who stands, or whose way leads into it, steps aside
    // out of its way and lets it pass, rather than wait to be walked into; and once stepping aside, keeps on till it
    // is out of the way, whatever it would rather do.
    const bool yields = coming != near.end() &&
                        (self.aside != Vec3(0) || glm::dot(self.wish, coming->member->position - self.position) >= 0);
    if (yields)
        advice.aside = advice.velocity = StepAside(self, *coming->member);
    else if (walks && self.givesWay && !near.empty())
        advice.velocity = Steer(self, near, Length(self.wish), coming != near.end() ? 0 : Persistence, room);

    for (const auto& [distance, away, other] : near) {
        // A stopped one holds its place against all but the heedless.
        if (!self.givesWay && !other->heedless)
            continue;
        advice.goalIsTaken |= walks && distance < self.radius && Length(other->wish) < 0.01f &&
                              Length(Flattened(goal - other->position)) < other->radius;
        // Against a heedless one, which will not give way, it presses on no further once they touch.
        if (distance >= (other->heedless ? Clearance : 0))
            continue;
        if (other->heedless)
            advice.shove -= away * std::min(distance, 0.0f);
        else if (!other->givesWay && !walks)
            // Someone who is only standing about is not shoved around by an obstacle that minds where it goes.
            continue;
        else
            advice.nudge -= away * distance * (other->givesWay ? 0.5f : 1.0f);
        // The deeper the squeeze, the more of its pushing turns into a sidestep. Bodies stay soft on purpose:
        // hard ones lock solid where two streams meet at a corner.
        const float squeezed = other->heedless ? 1 : Clamp01(-distance / (Squeeze * self.radius));
        const float pushing = std::max(-glm::dot(advice.velocity, away), 0.0f) * squeezed;
        const Vec3 hand = glm::cross(away, Axis::Up);
        advice.velocity += (away + (glm::dot(self.wish, hand) < 0 ? -hand : hand)) * pushing;
    }
    return advice;
}

}  // namespace engine
