#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// The enabled components of one kind, in the order they were enabled: `Service<Roster<Camera>>()`.
/// They add themselves in `OnEnable` and remove themselves in `OnDisable`.
template <class T>
class Roster {
public:
    void Add(T& member) { members.emplace_back(member); }

    void Remove(const T& member) {
        // From the end: the latest to come are usually the first to go.
        const auto found =
            std::find_if(members.rbegin(), members.rend(), [&](const Ref<T>& ref) { return ref.Get() == &member; });
        if (found != members.rend())
            members.erase(std::next(found).base());
    }

    const std::vector<Ref<T>>& Members() const { return members; }

private:
    std::vector<Ref<T>> members;
};

}  // namespace engine
