/*
 * Looks up a clip's file among the resources and opens a decoder on it only on request, turning a
 * failed open into a report and a null pointer.
 */
#include "engine/video/VideoClip.h"

#include "engine/content/Resources.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

VideoClip::VideoClip(std::string resourcePath, std::filesystem::path file)
    : path(std::move(resourcePath)), file(std::move(file)) {}

std::shared_ptr<VideoClip> VideoClip::LoadResource(Resources& resources, const std::string& path) {
    const auto file = resources.Locate(path, {".mp4", ".webm", ".ogv"});
    return file ? std::make_shared<VideoClip>(path, *file) : nullptr;
}

Task<std::shared_ptr<VideoClip>> VideoClip::Fetch(std::string key) {
    co_await NextFrame();
    const auto clip = Service<Resources>().Load<VideoClip>("Video/" + key);
    // This trial decoder is dropped at once: it only proves that the first picture decodes, and
    // playing opens the file anew.
    co_return clip && clip->Open() ? clip : nullptr;
}

std::unique_ptr<VideoDecoder> VideoClip::Open() const {
    try {
        return std::make_unique<VideoDecoder>(file);
    } catch (const std::exception& error) {
        Service<Resources>().Report(fmt::format("the video \"{}\" cannot be played: {}", path, error.what()));
        return nullptr;
    }
}

}  // namespace engine
