#pragma once

#include <string_view>
#include <type_traits>

/// A record lists its fields once, as calls to a visitor; content loading, JSON and the wire form
/// are derived from the list. Being a template, the list costs nothing to compile where it is not used.
///
///     void Fields(auto&& field) {
///         field("item_id", item_id);
///         field("quantity", amount);
///     }
///
/// Where every key is its member's name, write `FIELDS(item_id, amount)` in the public section.
#define FIELDS(...)                                      \
    void Fields([[maybe_unused]] auto&& field) {         \
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, __VA_ARGS__) \
    }

/// The same for a derived class: its own fields, then those of its base.
#define FIELDS_WITH_BASE(Base, ...)                      \
    void Fields(auto&& field) {                          \
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, __VA_ARGS__) \
        Base::Fields(field);                             \
    }

#define ENGINE_VISIT_FIELD(member) field(#member, this->member);

// Applies a macro to each of up to some eighty arguments.
#define ENGINE_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_RESCAN(ENGINE_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_FOR_EACH_AGAIN ENGINE_PARENTHESES(macro, __VA_ARGS__))
#define ENGINE_FOR_EACH_AGAIN() ENGINE_FOR_EACH_STEP
#define ENGINE_PARENTHESES ()
#define ENGINE_RESCAN(...) ENGINE_RESCAN2(ENGINE_RESCAN2(ENGINE_RESCAN2(ENGINE_RESCAN2(__VA_ARGS__))))
#define ENGINE_RESCAN2(...) ENGINE_RESCAN1(ENGINE_RESCAN1(ENGINE_RESCAN1(ENGINE_RESCAN1(__VA_ARGS__))))
#define ENGINE_RESCAN1(...) ENGINE_RESCAN0(ENGINE_RESCAN0(ENGINE_RESCAN0(ENGINE_RESCAN0(__VA_ARGS__))))
#define ENGINE_RESCAN0(...) __VA_ARGS__

#define ENGINE_JOIN(a, b) ENGINE_JOIN_EXPANDED(a, b)
#define ENGINE_JOIN_EXPANDED(a, b) a##b

namespace engine {

namespace detail {
struct IgnoreField {
    void operator()(std::string_view, auto&) const {}
};
}  // namespace detail

template <class T>
concept HasFields = requires(T& record) { record.Fields(detail::IgnoreField{}); };

/// Visits a record that is only read: `visit(key, member)` must not change the member.
template <HasFields T>
void VisitFields(const T& record, auto&& visit) {
    const_cast<T&>(record).Fields(visit);
}

}  // namespace engine
