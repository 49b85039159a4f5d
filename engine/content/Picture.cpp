/*
 * Holds pixels that are blank, decoded from memory, or decoded from a file on demand. The
 * accessors call Measure or Decode, which fill the mutable size and pixels even on a const
 * picture. Take stores what the decoder returns, and Fail puts one clear pixel in place of what
 * cannot be read.
 */
#include "engine/content/Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int channels = 4;
constexpr int largestSide = 8192;

bool IsSensible(int width, int height) {
    return width > 0 && height > 0 && width <= largestSide && height <= largestSide;
}

}  // namespace

Picture::Picture() : Picture(1, 1) {}

// At least 1 each way, since a width of 0 marks a picture not yet measured.
Picture::Picture(int width, int height) : width(std::max(width, 1)), height(std::max(height, 1)) {}

Picture::Picture(std::filesystem::path file) : file(std::move(file)), fromFile(true) {}

Picture Picture::FromEncoded(std::span<const std::uint8_t> bytes, const std::string& name) {
    Picture picture{std::filesystem::path(name)};
    // The name is just a label here, so Forget must not drop pixels that no file could restore.
    picture.fromFile = false;
    int& width = picture.width;
    int& height = picture.height;
    const int size = static_cast<int>(bytes.size());
    // The size is checked from the header before memory is spent on decoding.
    if (stbi_info_from_memory(bytes.data(), size, &width, &height, nullptr) != 0 && IsSensible(width, height))
        picture.Take(stbi_load_from_memory(bytes.data(), size, &width, &height, nullptr, channels));
    else
        picture.Fail();
    return picture;
}

int Picture::Width() const {
    Measure();
    return width;
}

int Picture::Height() const {
    Measure();
    return height;
}

std::span<const std::uint8_t> Picture::Pixels() const {
    Decode();
    return pixels;
}

std::span<std::uint8_t> Picture::Pixels() {
    Decode();
    // Decoding the file again would lose the caller's changes.
    fromFile = false;
    return pixels;
}

void Picture::Forget() const {
    // Small ones are not worth decoding twice, and one that could not be read would log again.
    constexpr std::size_t worthForgetting = 256 * 1024;
    // The limit of 262144 bytes is a 256 by 256 picture. Swapping with an empty vector releases
    // the memory, which clear() would keep.
    if (fromFile && pixels.size() >= worthForgetting)
        std::vector<std::uint8_t>().swap(pixels);
}

bool Picture::SavePng(const std::filesystem::path& path) const {
    Decode();
    std::ofstream out(path, std::ios::binary);
    const auto write = [](void* stream, void* data, int size) {
        static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(data), size);
    };
    // The flush brings out write errors that buffering would hide.
    return out && stbi_write_png_to_func(write, &out, width, height, channels, pixels.data(), 0) != 0 && out.flush();
}

void Picture::Measure() const {
    if (width == 0 && (stbi_info(file.c_str(), &width, &height, nullptr) == 0 || !IsSensible(width, height)))
        Fail();
}

void Picture::Decode() const {
    // If measuring fails, it leaves one pixel behind, and the next test then returns without
    // decoding.
    Measure();
    if (!pixels.empty())
        return;
    if (file.empty())
        pixels.resize(static_cast<std::size_t>(width) * height * channels);
    else
        Take(stbi_load(file.c_str(), &width, &height, nullptr, channels));
}

void Picture::Take(std::uint8_t* decoded) const {
    if (!decoded)
        return Fail();
    pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * channels);
    stbi_image_free(decoded);
}

void Picture::Fail() const {
    LogError("Cannot read the picture {}", file.string());
    // A width other than 0 stops Measure and filled pixels stop Decode, so the failure is logged
    // once.
    width = height = 1;
    pixels.assign(channels, 0);
}

}  // namespace engine
