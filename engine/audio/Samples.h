#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// A decoded sound: 16-bit samples, one or two channels, interleaved.
struct Samples {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> values;

    /// Reads a WAV or Ogg Vorbis file. Throws `std::runtime_error` for anything else.
    static Samples Decode(std::string_view bytes);

    void MixToMono();
};

}  // namespace engine
