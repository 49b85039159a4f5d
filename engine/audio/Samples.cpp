/*
 * Decodes a sound file held in memory into interleaved 16-bit samples. The first four bytes choose
 * between the WAV reader, which finds its chunks and converts each sample, and stb_vorbis. Both
 * results then pass the same checks, so what Decode returns has one or two channels, a positive
 * rate and only whole frames.
 */
#include "engine/audio/Samples.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {

constexpr int wholeNumbers = 1, floatingPoint = 3, extensible = 0xFFFE;

// Copying avoids unaligned access, as an offset may be odd. The bytes are taken in the machine's
// own order, which must be little-endian to suit WAV.
template <class T>
T Read(std::string_view bytes, std::size_t offset) {
    if (offset + sizeof(T) > bytes.size())
        throw std::runtime_error("the file is cut short");
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The search starts after the 12 bytes of the RIFF header. Chunks are padded to even sizes, so one
// of 5 bytes moves on by 8 + 5 + 1 = 14. If the name never turns up, Read throws at the end of the
// file and so ends the loop.
std::string_view FindChunk(std::string_view file, std::string_view name) {
    for (std::size_t at = 12;;) {
        const std::size_t size = Read<std::uint32_t>(file, at + 4);
        if (file.substr(at, 4) == name)
            return file.substr(at + 8, size);
        at += 8 + size + size % 2;
    }
}

std::int16_t ReadSample(std::string_view data, std::size_t at, int encoding, int size) {
    if (encoding == floatingPoint) {
        const float value = Read<float>(data, at);
        return std::isnan(value) ? 0 : std::int16_t(std::clamp(value, -1.0f, 1.0f) * 32767);
    }
    // Samples of one byte are unsigned with silence at 128: 0 becomes -32768 and 255 becomes
    // 32512.
    if (size == 1)
        return std::int16_t((Read<std::uint8_t>(data, at) - 128) * 256);
    // The top two bytes are kept: a 24-bit sample is read from its second byte on, dropping the
    // lowest.
    return Read<std::int16_t>(data, at + size - 2);
}

Samples DecodeWave(std::string_view file) {
    const std::string_view format = FindChunk(file, "fmt "), data = FindChunk(file, "data");
    int encoding = Read<std::uint16_t>(format, 0);
    // The extensible format keeps the real encoding at the start of its subformat field.
    if (encoding == extensible)
        encoding = Read<std::uint16_t>(format, 24);
    const int size = Read<std::uint16_t>(format, 14) / 8;
    // This also rules out a size of 0 before it is used as a divisor.
    if (!(encoding == wholeNumbers && size >= 1 && size <= 4) && !(encoding == floatingPoint && size == 4))
        throw std::runtime_error("its samples are neither PCM nor 32-bit floating point");

    Samples samples{Read<std::int32_t>(format, 4), Read<std::uint16_t>(format, 2), {}};
    samples.values.resize(data.size() / size);
    for (std::size_t i = 0; i < samples.values.size(); ++i)
        samples.values[i] = ReadSample(data, i * size, encoding, size);
    return samples;
}

Samples DecodeVorbis(std::string_view file) {
    Samples samples;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(file.data()), int(file.size()),
                                                &samples.channels, &samples.rate, &decoded);
    if (frames < 0)
        throw std::runtime_error("its Ogg Vorbis stream is damaged");
    // stb_vorbis allocates with malloc, so free must release it, even if the copy below throws.
    const std::unique_ptr<short, decltype(&std::free)> owner(decoded, &std::free);
    samples.values.assign(decoded, decoded + std::size_t(frames) * samples.channels);
    return samples;
}

}  // namespace

Samples Samples::Decode(std::string_view bytes) {
    if (!bytes.starts_with("RIFF") && !bytes.starts_with("OggS"))
        throw std::runtime_error("neither a WAV nor an Ogg file");
    Samples samples = bytes.starts_with("RIFF") ? DecodeWave(bytes) : DecodeVorbis(bytes);
    if (samples.channels < 1 || samples.channels > 2 || samples.rate <= 0)
        throw std::runtime_error("it is neither mono nor stereo, or has no sample rate");
    // Seven stereo values become six. The channel check has to come first, or this could divide by
    // 0.
    samples.values.resize(samples.values.size() - samples.values.size() % samples.channels);
    if (samples.values.empty())
        throw std::runtime_error("it has no samples");
    return samples;
}

void Samples::MixToMono() {
    if (channels == 1)
        return;
    // Mixing in place works because the write position never passes the pair being read. The sum
    // is an int, so it cannot overflow.
    for (std::size_t frame = 0; frame < values.size() / 2; ++frame)
        values[frame] = std::int16_t((values[frame * 2] + values[frame * 2 + 1]) / 2);
    values.resize(values.size() / 2);
    channels = 1;
}

}  // namespace engine
