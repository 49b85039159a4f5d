/*
 * Reads a line of transition text into a rule and tests the conditions of such rules against
 * parameter values. The parser takes clauses off the end of the line one after another, so what is
 * left shrinks until only names remain; clauses must therefore stand in the order if, at, over.
 * Names are turned into indices into the lists of states and parameters, so a rule fits only the
 * lists it was parsed with. Text that cannot be understood ends in a std::runtime_error.
 */
#include "engine/animation/Transition.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/base/Strings.h"

namespace engine {
namespace {

using Test = Transition::Condition::Test;

// Longer signs come before their beginnings.
constexpr std::pair<std::string_view, Test> comparisons[] = {{"==", Test::Equal},       {"!=", Test::NotEqual},
                                                             {"<=", Test::LessOrEqual}, {">=", Test::GreaterOrEqual},
                                                             {"<", Test::Less},         {">", Test::Greater}};

/// Takes the last `word` and all after it off `text`, and gives what stood after it.
std::optional<std::string_view> CutAfter(std::string_view& text, std::string_view word) {
    // The last occurrence counts, and text stays as it was when there is none. Cutting "->" from
    // "Skill_* -> Idle at 0.9" returns "Idle at 0.9" and leaves "Skill_*".
    const std::size_t at = text.rfind(word);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = Trim(text.substr(at + word.size()));
    text = Trim(text.substr(0, at));
    return rest;
}

// Pieces come out last first: "Idle, Move" gives "Move", then "Idle". An empty text still gives
// one empty piece, which the callers then reject as an unknown name.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    while (const auto piece = CutAfter(text, separator))
        pieces.push_back(*piece);
    pieces.push_back(Trim(text));
    return pieces;
}

float RequireNumber(std::string_view text) {
    const auto number = ParseNumber<float>(text);
    // Infinity and NaN are refused too, as a comparison, exit time or fade could not work with
    // them.
    if (!number || !std::isfinite(*number))
        throw std::runtime_error(fmt::format("'{}' is not a number", text));
    return *number;
}

Transition::Condition ParseCondition(std::string_view text, std::span<const AnimatorParameter> parameters) {
    Transition::Condition condition;
    // "not Stun" becomes Stun == 0. No sign is looked for after "not", so all the rest must be a
    // parameter's name.
    if (text.starts_with("not ")) {
        text = Trim(text.substr(4));
        condition.test = Test::Equal;
    } else {
        // The first sign found wins: in "Skill <= 2" a test for "<" ahead of "<=" would leave "=
        // 2" as the number. A bare name matches no sign and keeps the defaults, which mean "not
        // 0".
        for (const auto& [sign, test] : comparisons)
            if (const auto value = CutAfter(text, sign)) {
                condition.test = test;
                condition.value = RequireNumber(*value);
                break;
            }
    }
    const auto parameter = std::ranges::find(parameters, text, &AnimatorParameter::name);
    if (parameter == parameters.end())
        throw std::runtime_error(fmt::format("there is no parameter '{}'", text));
    condition.parameter = int(parameter - parameters.begin());
    // A trigger is used up only by a condition that needs it set; "not" before a trigger gives
    // Equal and leaves it alone.
    condition.consumes = parameter->kind == AnimatorParameter::Kind::Trigger && condition.test == Test::NotEqual;
    return condition;
}

/// Which of the states a list of names and patterns with one '*' covers.
std::vector<bool> Match(std::string_view list, std::span<const std::string> states) {
    std::vector<bool> matched(states.size());
    for (const std::string_view pattern : SplitAt(list, ",")) {
        // Only the first star is a wildcard: "Skill_*" asks for the beginning "Skill_" and an
        // empty ending, and a lone "*" covers every state.
        const std::size_t star = pattern.find('*');
        bool found = false;
        for (std::size_t i = 0; i < states.size(); ++i)
            if (star == std::string_view::npos
                    ? states[i] == pattern
                    : states[i].starts_with(pattern.substr(0, star)) && states[i].ends_with(pattern.substr(star + 1)))
                matched[i] = found = true;
        // Each pattern has to cover at least one state, so a misspelt name is reported even when
        // its neighbours in the list match.
        if (!found)
            throw std::runtime_error(fmt::format("there is no state '{}'", pattern));
    }
    return matched;
}

}  // namespace

// The values must be in the order of the parameters given to Parse, since the index is used
// unchecked. Equality is exact, with no tolerance.
bool Transition::Condition::Holds(std::span<const float> values) const {
    const float actual = values[parameter];
    switch (test) {
    case Test::Equal:
        return actual == value;
    case Test::NotEqual:
        return actual != value;
    case Test::Less:
        return actual < value;
    case Test::LessOrEqual:
        return actual <= value;
    case Test::Greater:
        return actual > value;
    case Test::GreaterOrEqual:
        return actual >= value;
    }
    return false;
}

TransitionRule TransitionRule::Parse(std::string_view line, std::span<const std::string> states,
                                     std::span<const AnimatorParameter> parameters) {
    std::string_view sources = line;
    std::string_view target = CutAfter(sources, "->").value_or("");
    // A missing arrow and an arrow with nothing after it both end here.
    if (target.empty())
        throw std::runtime_error("expected 'FROM -> TO [if CONDITION and ...] [at EXIT_TIME] [over SECONDS]'");

    TransitionRule rule;
    Transition& transition = rule.transition;
    // The clauses are cut from the back: "Attack if Attack and not Stun over 0.1" first loses
    // "0.1", then any exit time, then its conditions, and "Attack" remains as the target. Cutting
    // " if " first would leave the other clauses inside the last condition.
    if (const auto seconds = CutAfter(target, " over "))
        transition.fadeSeconds = RequireNumber(*seconds);
    const auto exitTime = CutAfter(target, " at ");
    if (const auto conditions = CutAfter(target, " if "))
        for (const std::string_view condition : SplitAt(*conditions, " and "))
            transition.conditions.push_back(ParseCondition(condition, parameters));
    // With nothing else to wait for, a state plays to its end.
    transition.exitTime = exitTime ? RequireNumber(*exitTime) : transition.conditions.empty() ? 1 : 0;

    transition.to = int(std::ranges::find(states, target) - states.begin());
    if (transition.to == int(states.size()))
        throw std::runtime_error(fmt::format("there is no state '{}'", target));

    // The exceptions have to go before the comparison with "any", or "any but Dead" would not be
    // recognised.
    const auto exceptions = CutAfter(sources, " but ");
    transition.interrupts = sources == "any";
    // "any" covers the same states as "*", but only the word "any" also sets interrupts.
    const std::vector<bool> included = Match(transition.interrupts ? "*" : sources, states);
    const std::vector<bool> excluded = exceptions ? Match(*exceptions, states) : std::vector<bool>(states.size());
    // A condition that lasts would restart its own target every frame; a trigger is used up.
    const bool mayRestart =
        sources == target || std::ranges::any_of(transition.conditions, &Transition::Condition::consumes);
    // Going through the states rather than the names lists each source once, in ascending order,
    // even if several patterns cover it.
    for (int state = 0; state < int(states.size()); ++state)
        if (included[state] && !excluded[state] && (state != transition.to || mayRestart))
            rule.from.push_back(state);
    return rule;
}

}  // namespace engine
