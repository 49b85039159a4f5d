#pragma once

#include <algorithm>
#include <tuple>

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/protocol/CallTable.h"
#include "engine/netcode/wire/Wire.h"

// What the receiving side runs for a remote call. It stands in any source file that sees the whole
// of the arguments' types, and repeats the declared parameters; it is a member function like any other.
//
//     SERVER_BODY(Shop, CmdBuy, std::shared_ptr<Order> order, int price) {
//         TargetShowReceipt(caller, Sell(*order, price));
//     }
//
// On the server `caller` is the calling connection. A body runs only once the right has been checked and
// every argument has been read whole. From a client every float is finite, and a record that is an argument,
// or an element of one, is never null. Records further in may be, and numbers may hold any value.

#define SERVER_BODY(Class, Name, ...)                                      \
    void Class::Name(ENGINE_CALL_EACH(ENGINE_CALL_PARAMETER, __VA_ARGS__)) \
        ENGINE_DEFINE_CALL(ToServer, nullptr, Class, Name, __VA_ARGS__)

#define TARGET_BODY(Class, Name, ...)                                                        \
    void Class::Name(const ::engine::Connection& callTarget __VA_OPT__(, ) ENGINE_CALL_EACH( \
        ENGINE_CALL_PARAMETER, __VA_ARGS__)) ENGINE_DEFINE_CALL(ToTarget, callTarget, Class, Name, __VA_ARGS__)

#define OBSERVERS_BODY(Class, Name, ...)                                   \
    void Class::Name(ENGINE_CALL_EACH(ENGINE_CALL_PARAMETER, __VA_ARGS__)) \
        ENGINE_DEFINE_CALL(ToObservers, nullptr, Class, Name, __VA_ARGS__)

// clang-format off
// The sender's body, then the head of the receiver's. Mentioning the codec is what registers the call.
#define ENGINE_DEFINE_CALL(way, target, Class, Name, ...)                                                      \
    {                                                                                                          \
        struct ThisCall {                                                                                      \
            static constexpr ::engine::CallSpec Spec() {                                                       \
                return Name##Spec(static_cast<void (*)(__VA_ARGS__)>(nullptr));                                \
            }                                                                                                  \
            static const char* Label() { return #Name; }                                                       \
            static void Run(Class& self, const ::engine::Connection& caller                                    \
                            __VA_OPT__(,) ENGINE_CALL_EACH(ENGINE_CALL_PARAMETER, __VA_ARGS__)) {              \
                self.Name##Body(caller __VA_OPT__(,) ENGINE_CALL_EACH(ENGINE_CALL_ARGUMENT, __VA_ARGS__));     \
            }                                                                                                  \
        };                                                                                                     \
        static_assert(ThisCall::Spec().direction == ::engine::CallDirection::way,                              \
                      "the call is declared with another direction");                                          \
        ::engine::detail::CallCodec<ThisCall, Class, void(__VA_ARGS__)>::Send(                                 \
            *this, target __VA_OPT__(,) ENGINE_CALL_EACH(ENGINE_CALL_ARGUMENT, __VA_ARGS__));                  \
    }                                                                                                          \
    void Class::Name##Body([[maybe_unused]] const ::engine::Connection& caller __VA_OPT__(,) __VA_ARGS__)

#define ENGINE_CALL_PARAMETER(Signature, n) ::engine::detail::ParameterOf<Signature>::Type<n> argument##n
#define ENGINE_CALL_ARGUMENT(Signature, n) argument##n

#define ENGINE_CALL_EACH(each, ...) \
    __VA_OPT__(ENGINE_JOIN(ENGINE_CALL_EACH_, ENGINE_CALL_COUNT(__VA_ARGS__, 6, 5, 4, 3, 2, 1))(each, void(__VA_ARGS__)))
#define ENGINE_CALL_COUNT(a, b, c, d, e, f, count, ...) count
#define ENGINE_CALL_EACH_1(each, Signature) each(Signature, 0)
#define ENGINE_CALL_EACH_2(each, Signature) ENGINE_CALL_EACH_1(each, Signature), each(Signature, 1)
#define ENGINE_CALL_EACH_3(each, Signature) ENGINE_CALL_EACH_2(each, Signature), each(Signature, 2)
#define ENGINE_CALL_EACH_4(each, Signature) ENGINE_CALL_EACH_3(each, Signature), each(Signature, 3)
#define ENGINE_CALL_EACH_5(each, Signature) ENGINE_CALL_EACH_4(each, Signature), each(Signature, 4)
#define ENGINE_CALL_EACH_6(each, Signature) ENGINE_CALL_EACH_5(each, Signature), each(Signature, 5)
// clang-format on

namespace engine::detail {

template <class Signature>
struct ParameterOf;

template <class... Parameters>
struct ParameterOf<void(Parameters...)> {
    template <size_t Index>
    using Type = std::tuple_element_t<Index, std::tuple<Parameters...>>;
};

template <class T>
bool LacksRecord(const T& argument) {
    if constexpr (requires { argument.use_count(); })
        return argument == nullptr;
    else if constexpr (requires { argument.front().use_count(); })
        return std::find(argument.begin(), argument.end(), nullptr) != argument.end();
    else
        return false;
}

template <class Call, class Class, class Signature>
struct CallCodec;

template <class Call, class Class, class... Parameters>
struct CallCodec<Call, Class, void(Parameters...)> {
    static void Send(const NetworkComponent& sender, const Connection& target, const Parameters&... arguments) {
        WireWriter body;
        if (!BeginCall(entry, sender, target, body))
            return;
        (body.Write(arguments), ...);
        PostCall(entry, sender, target, body);
    }

private:
    static void Receive(NetworkComponent& receiver, WireReader& reader, const Connection& caller) {
        struct Delivery {
            Delivery(Class& self, WireReader& reader, const Connection& caller, const Parameters&... arguments) {
                if (reader.IsFromClient() && (LacksRecord(arguments) || ...))
                    reader.Fail("a record is missing");
                if (reader.Finish())
                    Call::Run(self, caller, arguments...);
            }
        };
        // Only the arguments of a constructor, in braces, are certain to be read in order.
        Delivery{static_cast<Class&>(receiver), reader, caller, reader.Read<std::remove_cvref_t<Parameters>>()...};
    }

    static bool Fits(NetworkComponent* component) { return dynamic_cast<Class*>(component) != nullptr; }

    static inline const CallEntry& entry = AddCall(typeid(Class), {Call::Label(), Call::Spec(), &Fits, &Receive});
};

}  // namespace engine::detail
