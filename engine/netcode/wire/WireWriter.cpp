#include "engine/netcode/wire/WireWriter.h"

#include <algorithm>
#include <bit>

namespace engine {

void WireWriter::Grow(size_t more) {
    room.resize(std::max({size + more, room.size() * 2, size_t{16}}));
}

// A number's bytes go in place after one test for room, rather than one byte at a time.
void WireWriter::WriteUInt16(uint16_t value) {
    uint8_t* at = Room(2);
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    Keep(2);
}

void WireWriter::WriteUInt32(uint32_t value) {
    uint8_t* at = Room(4);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    Keep(4);
}

void WireWriter::WriteFloat(float value) {
    WriteUInt32(std::bit_cast<uint32_t>(value));
}

void WireWriter::WritePacked(int64_t value) {
    uint64_t rest = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
    for (int group = 0; group < 4; ++group, rest >>= 7) {
        if (rest < 0x80)
            return WriteByte(static_cast<uint8_t>(rest));
        WriteByte(static_cast<uint8_t>(rest | 0x80));
    }

    // The fifth byte holds bits 28 to 31 and the number of whole bytes that follow.
    uint64_t high = rest >> 4;
    const uint64_t count = (static_cast<uint64_t>(std::bit_width(high)) + 7) / 8;
    WriteByte(static_cast<uint8_t>((rest & 0x0F) | (count << 4)));
    for (; high != 0; high >>= 8)
        WriteByte(static_cast<uint8_t>(high));
}

void WireWriter::WriteString(std::string_view text) {
    WriteBlock({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void WireWriter::WriteBlock(std::span<const uint8_t> raw) {
    WritePacked(static_cast<int64_t>(raw.size()));
    WriteBytes(raw);
}

}  // namespace engine
