#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Task.h"

namespace engine {

class Resources;
class VideoDecoder;

/// A video file (.mp4, .webm or .ogv). Holding one costs nothing: only a player keeps it open, so
/// stopping the player and dropping the pointer is all it takes to release a clip.
class VideoClip {
public:
    VideoClip(std::string resourcePath, std::filesystem::path file);

    static std::shared_ptr<VideoClip> LoadResource(Resources& resources, const std::string& path);
    /// The clip "Video/<key>" in a later frame, or null, with the reason logged once, if it cannot be played.
    static Task<std::shared_ptr<VideoClip>> Fetch(std::string key);

    /// The last part of its resource path.
    std::string Name() const { return path.substr(path.rfind('/') + 1); }
    /// Null, with the reason logged once, if the file is damaged.
    std::unique_ptr<VideoDecoder> Open() const;

private:
    std::string path;
    std::filesystem::path file;
};

}  // namespace engine
