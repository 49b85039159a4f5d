#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>

#include "engine/base/Color.h"
#include "engine/base/DataNode.h"
#include "engine/base/Enum.h"
#include "engine/base/Fields.h"
#include "engine/base/Math.h"
#include "engine/base/Nullable.h"
#include "engine/base/OrderedMap.h"

namespace engine {

/// How a `T` is read from a data file. A specialisation has `static void Read(const DataNode&, T&)`, and may
/// have `static void Absent(const DataNode& record, std::string_view key, T&)` for a field that is left out.
/// A class can instead have its own `void Decode(const DataNode&)`.
template <class T>
struct Decoder;

/// Reads `node` into `value`; what the node leaves out keeps its value. Throws `DataError`.
template <class T>
void Decode(const DataNode& node, T& value) {
    if constexpr (requires { value.Decode(node); })
        value.Decode(node);
    else
        Decoder<T>::Read(node, value);
}

template <class T>
T Decode(const DataNode& node) {
    T value{};
    Decode(node, value);
    return value;
}

namespace detail {

struct FieldBinding {
    std::string_view key;
    void* member;
    void (*read)(const DataNode&, void*);
    void (*absent)(const DataNode&, std::string_view, void*);
};

struct FieldCollector {
    template <class T>
    void operator()(std::string_view key, T& member) {
        FieldBinding binding{key, &member, [](const DataNode& node, void* to) { Decode(node, *static_cast<T*>(to)); },
                             nullptr};
        if constexpr (requires { &Decoder<T>::Absent; })
            binding.absent = [](const DataNode& record, std::string_view name, void* to) {
                Decoder<T>::Absent(record, name, *static_cast<T*>(to));
            };
        bindings.push_back(binding);
    }

    std::vector<FieldBinding> bindings;
};

void ReadFields(const DataNode& node, std::span<const FieldBinding> bindings, std::string_view reservedKey);
/// Throws the exception being handled again, as a `DataError` at `node` unless it is one already.
[[noreturn]] void RethrowAt(const DataNode& node);
int ReadEnum(const DataNode& node, const EnumTable& table);
long long ReadInteger(const DataNode& node, long long lowest, long long highest);
double ReadReal(const DataNode& node);

}  // namespace detail

/// Reads a record by its field list, refusing unknown keys other than `reservedKey`. A record's
/// `Validate()`, if it has one, then runs, and what it throws is reported at the record's line.
template <class T>
void DecodeFields(const DataNode& node, T& record, std::string_view reservedKey = {}) {
    detail::FieldCollector collector;
    if constexpr (HasFields<T>)
        record.Fields(collector);
    detail::ReadFields(node, collector.bindings, reservedKey);
    if constexpr (requires { record.Validate(); }) {
        try {
            record.Validate();
        } catch (const std::exception&) {
            detail::RethrowAt(node);
        }
    }
}

template <HasFields T>
struct Decoder<T> {
    static void Read(const DataNode& node, T& record) { DecodeFields(node, record); }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Decoder<T> {
    static void Read(const DataNode& node, T& value) {
        constexpr auto highest = std::min<unsigned long long>(std::numeric_limits<T>::max(), ~0ULL >> 1);
        value = static_cast<T>(detail::ReadInteger(node, std::numeric_limits<T>::min(), highest));
    }
};

template <std::floating_point T>
struct Decoder<T> {
    static void Read(const DataNode& node, T& value) { value = static_cast<T>(detail::ReadReal(node)); }
};

template <ScopedEnum T>
struct Decoder<T> {
    static void Read(const DataNode& node, T& value) {
        value = static_cast<T>(detail::ReadEnum(node, EnumTableOf<T>()));
    }
};

/// Declares the decoder of one type; its `Read` is defined in a source file.
#define DECLARE_DECODER(Type)                                        \
    template <>                                                      \
    struct engine::Decoder<Type> {                                   \
        static void Read(const engine::DataNode& node, Type& value); \
    }

template <class T>
struct Decoder<std::vector<T>> {
    static void Read(const DataNode& node, std::vector<T>& values) {
        values.clear();
        for (const DataNode& item : node.Items())
            values.push_back(Decode<T>(item));
    }
};

template <class T>
struct Decoder<List<T>> {
    static void Read(const DataNode& node, List<T>& values) {
        values = node.IsNull() ? List<T>() : List<T>(Decode<std::vector<T>>(node));
    }
};

template <class T, std::size_t Size>
struct Decoder<std::array<T, Size>> {
    static void Read(const DataNode& node, std::array<T, Size>& values) {
        if (node.Items().size() != Size)
            node.Fail("expected " + std::to_string(Size) + " values");
        for (std::size_t i = 0; i < Size; ++i)
            Decode(node.Items()[i], values[i]);
    }
};

template <class T>
struct Decoder<std::optional<T>> {
    static void Read(const DataNode& node, std::optional<T>& value) {
        value = node.IsNull() ? std::nullopt : std::optional(Decode<T>(node));
    }
};

template <class Map, class Key>
struct MapDecoder {
    static void Read(const DataNode& node, Map& map) {
        map.clear();
        for (const auto& [key, value] : node.Entries())
            Decode(value, map[Decode<Key>(value.WithScalar(key))]);
    }
};

template <class Key, class Value>
struct Decoder<std::map<Key, Value>> : MapDecoder<std::map<Key, Value>, Key> {};
template <class Key, class Value>
struct Decoder<OrderedMap<Key, Value>> : MapDecoder<OrderedMap<Key, Value>, Key> {};

}  // namespace engine

DECLARE_DECODER(bool);
DECLARE_DECODER(std::string);
DECLARE_DECODER(engine::Text);
DECLARE_DECODER(engine::DataNode);
/// A list of numbers, or one number for all of them.
DECLARE_DECODER(engine::Vec2);
DECLARE_DECODER(engine::Vec3);
DECLARE_DECODER(engine::Vec4);
/// Euler angles.
DECLARE_DECODER(engine::Quat);
/// "#RRGGBB", "#RRGGBBAA", or three or four numbers.
DECLARE_DECODER(engine::Color);
