#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

/// Keeps walkers out of each other's way. Each looks only at its few nearest neighbours, so the cost grows
/// in step with their number. Once gathered, the crowd is only read: members may be advised on several threads at
/// once, each lane with its own room, and every answer is the same whatever the lane.
class Crowd {
public:
    struct Member {
        Vec3 position{0};
        Vec3 velocity{0};
        /// The velocity it would have with nobody about.
        Vec3 wish{0};
        float radius = 0.5f;
        /// Whether it steers round others and lets itself be nudged. One that does not is only an obstacle.
        bool givesWay = false;
        /// Whether it can be moved out of the way of one that is `heedless`, even while it stands or is stopped.
        bool movable = false;
        /// An obstacle that goes its way whatever stands there, as one walked by another machine does: those in
        /// its way step aside even while they stand, and take the whole of any overlap with it at once.
        bool heedless = false;
        /// The edge of the ground held back the last stride that it took.
        bool hemmedIn = false;
        /// The way it last stepped aside out of a heedless one's way, kept to until the edge of the ground holds
        /// it; nothing once it no longer had to.
        Vec3 aside{0};
        /// The most it may walk, in metres a second, when it has to step aside.
        float topSpeed = 0;
        /// What it is a part of, if anything: the parts of one body, such as an animal's agent and the obstacles
        /// along its length, neither steer round nor press on each other.
        const void* body = nullptr;
        /// The body that it walks up to, as one that follows another does: it does not steer round that one, which
        /// would hold it off further than their bodies do, and only the touch holds it back.
        const void* meets = nullptr;
    };

    struct Advice {
        Vec3 velocity{0};
        /// The displacement that would take it out of those it overlaps, to be undone over a few frames.
        Vec3 nudge{0};
        /// The displacement that takes it out of the heedless ones it overlaps, to be taken at once.
        Vec3 shove{0};
        /// The way it steps aside, for its next `Member::aside`.
        Vec3 aside{0};
        /// It is up against someone who stands on its goal.
        bool goalIsTaken = false;
    };

    /// The room that one thread's advice works in.
    class Lane;

    Crowd();
    ~Crowd();

    /// The list for the next `Gather` to fill, emptied, in the room of the last.
    std::vector<Member>& Everyone() {
        members.clear();
        return members;
    }
    /// Takes in those put into `Everyone`.
    void Gather();
    /// At least `count` lanes, the first `count` of which `Advise` may be given at once, one to a thread.
    void KeepLanes(std::size_t count);
    /// Reads only what `Gather` took in, and writes only the lane.
    Advice Advise(int member, Vec3 goal, std::size_t lane = 0) const;

private:
    struct Neighbour {
        /// Between the bodies; negative when they overlap.
        float distance;
        Vec3 away;
        const Member* member;
    };

    std::size_t Bucket(int column, int row) const;
    std::span<const Neighbour> Neighbours(const Member& self, Lane& lane) const;
    /// Whether a heedless neighbour's way, as it goes now, runs into the member within the time that walkers look
    /// ahead.
    static bool Comes(const Member& self, const Neighbour& near);
    /// The velocity that takes one who stands out of the way of a heedless one coming at it.
    static Vec3 StepAside(const Member& self, const Member& other);
    /// Presses on with `persistence`, a share of its wish, whatever the others do.
    static Vec3 Steer(const Member& self, std::span<const Neighbour> near, float speed, float persistence, Lane& lane);

    std::vector<Member> members;
    /// A hashed grid: each bucket heads a chain of members through `next`.
    std::vector<int> buckets;
    std::vector<int> next;
    float cellSize = 1;
    /// Whether any of those gathered is heedless.
    bool heedlessAbout = false;
    std::vector<std::unique_ptr<Lane>> lanes;
};

}  // namespace engine
