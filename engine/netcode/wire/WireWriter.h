#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Appends values to a growing run of bytes. All numbers are little-endian.
class WireWriter {
public:
    WireWriter() = default;
    /// Room for so many bytes from the start, so that a short message grows without moving.
    explicit WireWriter(size_t expected) { room.resize(expected); }
    WireWriter(const WireWriter& other) : room(other.Bytes().begin(), other.Bytes().end()), size(other.size) {}
    WireWriter(WireWriter&& other) noexcept : room(std::move(other.room)), size(std::exchange(other.size, 0)) {}
    WireWriter& operator=(const WireWriter& other) {
        if (this != &other) {
            room.assign(other.Bytes().begin(), other.Bytes().end());
            size = other.size;
        }
        return *this;
    }
    WireWriter& operator=(WireWriter&& other) noexcept {
        if (this != &other) {
            room = std::move(other.room);
            size = std::exchange(other.size, 0);
        }
        return *this;
    }

    /// Writes any value that has a wire form. Defined in Wire.h.
    template <class T>
    void Write(const T& value);

    void WriteByte(uint8_t value) {
        if (size == room.size())
            Grow(1);
        room[size++] = value;
    }
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteFloat(float value);
    /// Small numbers of either sign take few bytes.
    void WritePacked(int64_t value);
    void WriteString(std::string_view text);
    void WriteBytes(std::span<const uint8_t> raw) {
        if (raw.empty())
            return;
        if (room.size() - size < raw.size())
            Grow(raw.size());
        std::memcpy(room.data() + size, raw.data(), raw.size());
        size += raw.size();
    }
    /// Room for up to `count` more bytes, to be written in place and then kept by `Keep`.
    uint8_t* Room(size_t count) {
        if (room.size() - size < count)
            Grow(count);
        return room.data() + size;
    }
    void Keep(size_t count) { size += count; }
    /// Bytes with their count in front, so that a reader can step over them.
    void WriteBlock(std::span<const uint8_t> raw);

    std::span<const uint8_t> Bytes() const { return {room.data(), size}; }
    size_t Size() const { return size; }
    /// How many bytes it holds room for without growing.
    size_t Capacity() const { return room.size(); }
    bool Empty() const { return size == 0; }
    void Clear() { size = 0; }

private:
    /// Room for at least so many more bytes.
    void Grow(size_t more);

    // Held at its full length, so that appending is a copy; only the first `size` bytes are written.
    std::vector<uint8_t> room;
    size_t size = 0;
};

}  // namespace engine
