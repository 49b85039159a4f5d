#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace engine {

/// Reads the pictures of a video file in order.
class VideoDecoder {
public:
    /// Throws `std::runtime_error` for a file that holds no video it can read.
    explicit VideoDecoder(const std::filesystem::path& file);
    ~VideoDecoder();

    int Width() const;
    int Height() const;
    double Duration() const;

    /// Goes forward to the picture that is due at `seconds`; false if that is still the same one.
    /// Where a file is damaged, the last good picture stays.
    bool AdvanceTo(double seconds);
    /// Writes the current picture as Width() x Height() RGBA pixels, top row first.
    void CopyPicture(std::span<std::uint8_t> rgba);

private:
    struct Stream;
    std::unique_ptr<Stream> stream;
};

}  // namespace engine
