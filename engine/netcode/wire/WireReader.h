#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

/// Takes values from bytes that nobody vouches for. The first fault makes the reader fail for good:
/// every later read gives zero or empty, so a whole message can be read and then checked once.
class WireReader {
public:
    /// What a client sends is held to more than what the server sends: its floats must be finite.
    enum class Origin { Server, Client };

    explicit WireReader(std::span<const uint8_t> bytes, Origin origin = Origin::Server) : rest(bytes), origin(origin) {}

    /// Read any value that has a wire form. Defined in Wire.h.
    template <class T>
    void Read(T& value);
    template <class T>
    T Read();

    // The smallest reads are made for every field of every message, so the compiler is shown them.
    uint8_t ReadByte() {
        const auto bytes = ReadBytes(1);
        return bytes.empty() ? 0 : bytes[0];
    }
    uint16_t ReadUInt16() {
        const auto bytes = ReadBytes(2);
        return bytes.empty() ? 0 : static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }
    uint32_t ReadUInt32() {
        const uint32_t low = ReadUInt16();
        return low | uint32_t{ReadUInt16()} << 16;
    }
    float ReadFloat();
    int64_t ReadPacked();
    /// The length of a text or a list, nothing for null. Never more than the bytes that are left.
    std::optional<size_t> ReadCount();
    std::optional<std::string> ReadString();
    std::span<const uint8_t> ReadBytes(size_t count) {
        if (count > rest.size()) {
            Fail("the message is cut short");
            return {};
        }
        const auto bytes = rest.first(count);
        rest = rest.subspan(count);
        return bytes;
    }
    std::span<const uint8_t> ReadBlock() { return ReadBytes(ReadCount().value_or(0)); }

    std::span<const uint8_t> Rest() const { return rest; }
    bool AtEnd() const { return rest.empty(); }
    bool IsFromClient() const { return origin == Origin::Client; }

    void Fail(const char* why);
    bool Failed() const { return error != nullptr; }
    const char* Error() const { return error; }
    /// Ends a message: true if it was sound and nothing is left over.
    bool Finish();

    /// Something odd that does not spoil the message. Whoever made the reader logs it.
    void Warn(const char* what) { warning = what; }
    const char* Warning() const { return warning; }

    /// Brackets a nested record, so that a record that can hold its own kind cannot exhaust the stack.
    bool Descend();
    void Ascend() { --depth; }

private:
    std::span<const uint8_t> rest;
    Origin origin;
    const char* error = nullptr;
    const char* warning = nullptr;
    int depth = 0;
};

}  // namespace engine
