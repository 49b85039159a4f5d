/*
 * Decodes the basic values of a message from the bytes in `rest`, which reads use up from the
 * front. Errors stay in the reader: `Fail` records a reason and empties `rest`, so later reads run
 * dry and return zero or empty. Lengths pass through `ReadCount`, which checks them before they
 * size anything.
 */
#include "engine/netcode/wire/WireReader.h"

#include <bit>
#include <cmath>

namespace engine {

float WireReader::ReadFloat() {
    const auto value = std::bit_cast<float>(ReadUInt32());
    if (IsFromClient() && !std::isfinite(value))
        Fail("a number is not finite");
    // Bytes that end after the low half would leave part of a number in `value`.
    return Failed() ? 0.0f : value;
}

// Zigzag puts the sign in bit 0: 300 becomes 600, sent as 0xD8 0x04, and -1 becomes 1.
int64_t WireReader::ReadPacked() {
    uint64_t bits = 0;
    bool more = true;
    for (int shift = 0; more && shift < 28; shift += 7) {
        const uint64_t byte = ReadByte();
        bits |= (byte & 0x7F) << shift;
        more = (byte & 0x80) != 0;
    }
    if (more) {
        const uint64_t fifth = ReadByte();
        bits |= (fifth & 0x0F) << 28;
        // More than four further bytes would shift past bit 63.
        if (fifth >> 4 > 4)
            Fail("an integer is too long");
        int shift = 32;
        for (const uint64_t byte : ReadBytes(fifth >> 4)) {
            bits |= byte << shift;
            shift += 8;
        }
    }
    return Failed() ? 0 : static_cast<int64_t>(bits >> 1) ^ -static_cast<int64_t>(bits & 1);
}

std::optional<size_t> WireReader::ReadCount() {
    const int64_t count = ReadPacked();
    if (count == -1)
        return std::nullopt;
    if (count < 0 || static_cast<uint64_t>(count) > rest.size()) {
        Fail("a length is out of range");
        return 0;
    }
    return static_cast<size_t>(count);
}

std::optional<std::string> WireReader::ReadString() {
    const std::optional<size_t> count = ReadCount();
    if (!count)
        return std::nullopt;
    const auto bytes = ReadBytes(*count);
    return std::string(bytes.begin(), bytes.end());
}

void WireReader::Fail(const char* why) {
    if (!error)
        error = why;
    rest = {};
}

bool WireReader::Finish() {
    if (!AtEnd())
        Fail("the message is too long");
    return !Failed();
}

bool WireReader::Descend() {
    constexpr int maxDepth = 32;
    if (++depth > maxDepth)
        Fail("records are nested too deeply");
    return !Failed();
}

}  // namespace engine
