#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Ref.h"

namespace engine {

/// The enabled components of one kind, in the order they were enabled: `Service<Roster<Camera>>()`.
/// They add themselves in `OnEnable` and remove themselves in `OnDisable`.
///
/// Each member's slot is kept beside it, so that one leaving is found at once; its slot is emptied and the roster
/// closed up, in order, when next read. A crowd that leaves together costs the roster one pass, not one each.
template <class T>
class Roster {
public:
    void Add(T& member) {
        // Closed up here only once half is empty, so that comings and goings between reads stay cheap.
        if (holes * 2 > members.size())
            Close();
        slots[&member] = members.size();
        members.emplace_back(member);
        held.push_back(&member);
    }

    void Remove(const T& member) {
        const auto slot = slots.find(&member);
        if (slot == slots.end())
            return;
        members[slot->second] = {};
        held[slot->second] = nullptr;
        slots.erase(slot);
        ++holes;
    }

    const std::vector<Ref<T>>& Members() const {
        Close();
        return members;
    }

    /// The members as plain pointers, in the same order, for a walk over all of them in every frame that would
    /// otherwise read each one's lifetime from elsewhere in memory. A member leaves before it ends, so none listed
    /// is gone; one that leaves during the walk turns to null.
    const std::vector<T*>& Present() const {
        Close();
        return held;
    }

    /// Slots walked so far in keeping the roster: what a crowd's leaving has cost it.
    size_t Steps() const { return steps; }

private:
    void Close() const {
        if (holes == 0)
            return;
        size_t kept = 0;
        for (size_t i = 0; i < members.size(); ++i, ++steps) {
            if (!held[i])
                continue;
            if (kept != i) {
                slots[held[i]] = kept;
                held[kept] = held[i];
                members[kept] = std::move(members[i]);
            }
            ++kept;
        }
        members.resize(kept);
        held.resize(kept);
        holes = 0;
    }

    mutable std::vector<Ref<T>> members;
    /// Beside each member, the component it holds; null where one has left.
    mutable std::vector<T*> held;
    mutable std::unordered_map<const T*, size_t> slots;
    mutable size_t holes = 0;
    mutable size_t steps = 0;
};

/// Has `step` run on every enabled member of `T`'s roster once a frame in `phase`, under `name`: for work that must
/// follow a phase's other work, which a member's own routine, run before it, could not.
template <class T>
void StepTheRosterEachFrame(Phase phase, void (T::*step)(), const char* name) {
    App().AddSystem(
        phase,
        [step] {
            for (const Ref<T>& member : Service<Roster<T>>().Members())
                if (member)
                    (member.Get()->*step)();
        },
        name);
}

}  // namespace engine
