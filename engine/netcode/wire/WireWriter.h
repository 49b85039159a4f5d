#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Appends values to a growing run of bytes. All numbers are little-endian.
class WireWriter {
public:
    WireWriter() = default;
    /// Room for so many bytes from the start, so that a short message grows without moving.
    explicit WireWriter(size_t expected) { bytes.reserve(expected); }

    /// Writes any value that has a wire form. Defined in Wire.h.
    template <class T>
    void Write(const T& value);

    void WriteByte(uint8_t value) { bytes.push_back(value); }
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteFloat(float value);
    /// Small numbers of either sign take few bytes.
    void WritePacked(int64_t value);
    void WriteString(std::string_view text);
    void WriteBytes(std::span<const uint8_t> raw) { bytes.insert(bytes.end(), raw.begin(), raw.end()); }
    /// Bytes with their count in front, so that a reader can step over them.
    void WriteBlock(std::span<const uint8_t> raw);

    std::span<const uint8_t> Bytes() const { return bytes; }
    size_t Size() const { return bytes.size(); }
    bool Empty() const { return bytes.empty(); }
    void Clear() { bytes.clear(); }

private:
    std::vector<uint8_t> bytes;
};

}  // namespace engine
