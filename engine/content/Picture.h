#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A rectangle of pixels: four bytes each (sRGB red, green, blue, and straight alpha), top row first.
/// One that comes from a file is decoded when its pixels are first asked for, so a side that draws
/// nothing decodes nothing. A file that cannot be decoded logs its path once and is one clear pixel.
class Picture {
public:
    /// One clear pixel.
    Picture();
    /// Clear pixels.
    Picture(int width, int height);
    explicit Picture(std::filesystem::path file);
    /// Decodes the bytes of a PNG or JPEG file at once; `name` is for the log.
    static Picture FromEncoded(std::span<const std::uint8_t> bytes, const std::string& name);

    /// The size of a file's picture is read from its header alone.
    int Width() const;
    int Height() const;

    std::span<const std::uint8_t> Pixels() const;
    /// Pixels changed through this are never forgotten.
    std::span<std::uint8_t> Pixels();
    /// Lets go of a large file's decoded pixels, which are decoded again when next asked for.
    void Forget() const;

    /// Returns false when the file cannot be written.
    bool SavePng(const std::filesystem::path& path) const;

private:
    void Measure() const;
    void Decode() const;
    void Take(std::uint8_t* decoded) const;
    void Fail() const;

    std::filesystem::path file;
    /// Whether the file can give the pixels again.
    bool fromFile = false;
    mutable int width = 0;
    mutable int height = 0;
    mutable std::vector<std::uint8_t> pixels;
};

}  // namespace engine
