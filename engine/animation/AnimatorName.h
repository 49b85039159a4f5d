#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The number by which an animator knows a parameter or a state. It is never 0 and is the same in
/// every program, so it can be sent to another side.
constexpr int StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char letter : name)
        hash = (hash ^ std::uint8_t(letter)) * 16777619u;
    return hash == 0 ? 1 : int(hash);
}

/// A parameter or a state, given by its name or by the hash of its name.
struct AnimatorName {
    constexpr AnimatorName(int hash) : hash(hash) {}
    constexpr AnimatorName(std::string_view name) : hash(StringToHash(name)) {}
    constexpr AnimatorName(const char* name) : hash(StringToHash(name)) {}
    AnimatorName(const std::string& name) : hash(StringToHash(name)) {}

    int hash;
};

/// How far a state has played.
struct StateInfo {
    int hash = 0;              ///< Of the state's name; 0 for no state.
    float normalizedTime = 0;  ///< 1 is the end of the first run; it goes on counting after that.
    float length = 0;          ///< Seconds for one run, at an animator speed of 1.
    bool loop = false;

    bool IsName(AnimatorName name) const { return hash == name.hash; }
};

struct AnimatorParameter {
    enum class Kind { Float, Int, Bool, Trigger };

    std::string name;
    int hash = 0;
    Kind kind = Kind::Float;
};

}  // namespace engine
