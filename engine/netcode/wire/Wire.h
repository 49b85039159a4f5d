#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Math.h"
#include "engine/base/Nullable.h"
#include "engine/base/Ref.h"
#include "engine/netcode/wire/WireReader.h"
#include "engine/netcode/wire/WireWriter.h"

// The wire form of a value follows from its declared type:
//
//   integers, enumerations    packed
//   Text, List<T>             a count, -1 for null, then the contents; std::string and std::vector are never null
//   a plain struct            its `WireFields` if it has them, else its `Fields`, in order
//   std::shared_ptr<T>        a null flag, then the same; so has std::optional<T>
//   Ref<T>                    names a networked object, or one of its networked components
//
// A struct with `static constexpr bool HasNullFlag = true` has that flag even where it is held by value;
// a null in its place then spoils the message.
// A class can speak for itself with `void WriteWire(WireWriter&) const` and `void ReadWire(WireReader&)`.
// The base of a family whose members differ by class declares these, which serve `std::shared_ptr<Base>` only:
//
//   static void WriteTagged(WireWriter&, const std::shared_ptr<Base>&);
//   static std::shared_ptr<Base> ReadTagged(WireReader&);

namespace engine {

class NetworkComponent;
class NetworkObject;
class Object;

template <class T>
struct Wire;

template <class T>
void WireWriter::Write(const T& value) {
    Wire<T>::Write(*this, value);
}

template <class T>
void WireReader::Read(T& value) {
    Wire<T>::Read(*this, value);
}

template <class T>
T WireReader::Read() {
    T value{};
    Read(value);
    return value;
}

template <class T>
struct Wire {
    static constexpr bool HasNullFlag = requires { requires T::HasNullFlag; };

    static void Write(WireWriter& writer, const T& record) {
        if constexpr (HasNullFlag)
            writer.WriteByte(0);
        WriteFields(writer, record);
    }

    static void Read(WireReader& reader, T& record) {
        if (HasNullFlag && reader.ReadByte() == 1)
            reader.Fail("a record is missing");
        ReadFields(reader, record);
    }

    static void WriteFields(WireWriter& writer, const T& record) {
        if constexpr (requires { record.WriteWire(writer); })
            record.WriteWire(writer);
        else
            Visit(const_cast<T&>(record), [&](std::string_view, const auto& member) { writer.Write(member); });
    }

    static void ReadFields(WireReader& reader, T& record) {
        if constexpr (requires { record.ReadWire(reader); })
            record.ReadWire(reader);
        else
            Visit(record, [&](std::string_view, auto& member) { reader.Read(member); });
    }

private:
    static void Visit(T& record, auto&& field) {
        if constexpr (requires { record.WireFields(detail::IgnoreField{}); })
            record.WireFields(field);
        else if constexpr (HasFields<T>)
            record.Fields(field);
        else
            static_assert(std::is_empty_v<T>, "this type has no wire form: give it a field list");
    }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct Wire<T> {
    static void Write(WireWriter& writer, T value) { writer.WritePacked(static_cast<int64_t>(value)); }
    static void Read(WireReader& reader, T& value) {
        const int64_t wide = reader.ReadPacked();
        value = static_cast<T>(wide);
        if (static_cast<int64_t>(value) != wide)
            reader.Fail("an integer is out of range");
    }
};

template <class T>
    requires std::is_enum_v<T>
struct Wire<T> {
    using Number = std::underlying_type_t<T>;

    static void Write(WireWriter& writer, T value) { writer.Write(static_cast<Number>(value)); }
    static void Read(WireReader& reader, T& value) { value = static_cast<T>(reader.Read<Number>()); }
};

#define ENGINE_DECLARE_WIRE(Type)                                 \
    template <>                                                   \
    struct Wire<Type> {                                           \
        static void Write(WireWriter& writer, const Type& value); \
        static void Read(WireReader& reader, Type& value);        \
    }

ENGINE_DECLARE_WIRE(bool);
ENGINE_DECLARE_WIRE(float);
ENGINE_DECLARE_WIRE(std::string);
ENGINE_DECLARE_WIRE(Text);
ENGINE_DECLARE_WIRE(Vec3);
ENGINE_DECLARE_WIRE(Quat);
/// Each channel in whole hundredths.
ENGINE_DECLARE_WIRE(Color);
ENGINE_DECLARE_WIRE(Ref<NetworkObject>);
ENGINE_DECLARE_WIRE(Ref<Object>);

#undef ENGINE_DECLARE_WIRE

template <class T>
struct Wire<std::vector<T>> {
    static void Write(WireWriter& writer, const std::vector<T>& values) {
        writer.WritePacked(std::ssize(values));
        for (const T& value : values)
            writer.Write(value);
    }

    /// Into the room that the list already has, so that a list read again and again allocates nothing.
    static void Read(WireReader& reader, std::vector<T>& values) {
        const std::optional<size_t> count = reader.ReadCount();
        values.clear();
        ReadElements(reader, count, values);
    }

    static void ReadElements(WireReader& reader, std::optional<size_t> count, std::vector<T>& values) {
        // Grown as elements really arrive: one may take far more memory than the byte that the count vouches for.
        for (size_t i = 0; i < count.value_or(0) && !reader.Failed(); ++i)
            values.push_back(reader.Read<T>());
    }
};

template <class T>
struct Wire<List<T>> {
    static void Write(WireWriter& writer, const List<T>& values) {
        if (values.IsNull())
            writer.WritePacked(-1);
        else
            writer.Write<std::vector<T>>(values);
    }

    static void Read(WireReader& reader, List<T>& values) {
        const std::optional<size_t> count = reader.ReadCount();
        values = count ? List<T>::Empty() : List<T>();
        Wire<std::vector<T>>::ReadElements(reader, count, values);
    }
};

template <class T>
struct Wire<std::shared_ptr<T>> {
    using Record = std::remove_const_t<T>;
    static_assert(requires { sizeof(Record); }, "include the record's header");

    // The type of the result tells the family's base from a class that merely inherits the function.
    static constexpr bool IsTagged = requires(WireReader& reader) {
        { Record::ReadTagged(reader) } -> std::same_as<std::shared_ptr<Record>>;
    };

    static void Write(WireWriter& writer, const std::shared_ptr<T>& record) {
        if constexpr (IsTagged) {
            Record::WriteTagged(writer, std::const_pointer_cast<Record>(record));
        } else {
            writer.Write(record == nullptr);
            if (record)
                Wire<Record>::WriteFields(writer, *record);
        }
    }

    static void Read(WireReader& reader, std::shared_ptr<T>& record) {
        record = reader.Descend() ? ReadNew(reader) : nullptr;
        reader.Ascend();
    }

private:
    static std::shared_ptr<Record> ReadNew(WireReader& reader) {
        if constexpr (IsTagged) {
            return Record::ReadTagged(reader);
        } else {
            if (reader.Read<bool>() || reader.Failed())
                return nullptr;
            auto record = std::make_shared<Record>();
            Wire<Record>::ReadFields(reader, *record);
            return record;
        }
    }
};

template <class T>
struct Wire<std::optional<T>> {
    static void Write(WireWriter& writer, const std::optional<T>& record) {
        writer.Write(!record);
        if (record)
            Wire<T>::WriteFields(writer, *record);
    }

    static void Read(WireReader& reader, std::optional<T>& record) {
        record.reset();
        if (!reader.Read<bool>())
            Wire<T>::ReadFields(reader, record.emplace());
    }
};

namespace detail {
void WriteComponentReference(WireWriter& writer, const NetworkComponent* component);
Ref<NetworkComponent> ReadComponentReference(WireReader& reader, bool (*fits)(NetworkComponent*));
}  // namespace detail

/// Reads as empty where the receiving side does not have the object.
template <class T>
struct Wire<Ref<T>> {
    static void Write(WireWriter& writer, const Ref<T>& component) {
        detail::WriteComponentReference(writer, component.Get());
    }

    static void Read(WireReader& reader, Ref<T>& component) {
        const auto fits = [](NetworkComponent* found) { return dynamic_cast<T*>(found) != nullptr; };
        component = detail::ReadComponentReference(reader, fits).template As<T>();
    }
};

}  // namespace engine
