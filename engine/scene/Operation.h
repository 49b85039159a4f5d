#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Fields.h"

/// Names the methods of a component that content may call: button actions and clip events.
/// Each takes nothing, or one bool, int, float, enumeration or string. Write it in the public section.
#define OPERATIONS(...) OPERATIONS_WITH_BASE(::engine::Component, __VA_ARGS__)

/// The same for a class whose base has operations too.
#define OPERATIONS_WITH_BASE(Base, ...)                                                                  \
    bool Perform(std::string_view operationName, const ::engine::OperationArgument* argument) override { \
        using Self = std::remove_pointer_t<decltype(this)>;                                              \
        ENGINE_FOR_EACH(ENGINE_TRY_OPERATION, __VA_ARGS__)                                               \
        return Base::Perform(operationName, argument);                                                   \
    }

#define ENGINE_TRY_OPERATION(Method) \
    if (operationName == #Method)    \
        return ::engine::detail::CallOperation(*this, &Self::Method, argument);

namespace engine {

/// The one argument of a named operation; the operation reads the member that fits its parameter.
struct OperationArgument {
    int integer = 0;
    float number = 0;
    std::string text;

    /// Fills all three from a spelling such as "2", "0.5", "true" or "Left".
    static OperationArgument Parse(std::string_view spelling);
};

namespace detail {

template <class Self, class Result, class Class>
bool CallOperation(Self& self, Result (Class::*method)(), const OperationArgument* argument) {
    if (argument)
        (void)(self.*method)();
    return true;
}

template <class Self, class Result, class Class>
bool CallOperation(Self& self, Result (Class::*method)() const, const OperationArgument* argument) {
    if (argument)
        (void)(self.*method)();
    return true;
}

template <class Self, class Result, class Class, class Parameter>
bool CallOperation(Self& self, Result (Class::*method)(Parameter), const OperationArgument* argument) {
    using Value = std::remove_cvref_t<Parameter>;
    if (!argument)
        return true;
    if constexpr (std::is_floating_point_v<Value>)
        (void)(self.*method)(argument->number);
    else if constexpr (std::is_integral_v<Value> || std::is_enum_v<Value>)
        (void)(self.*method)(static_cast<Value>(argument->integer));
    else
        (void)(self.*method)(argument->text);
    return true;
}

}  // namespace detail
}  // namespace engine
