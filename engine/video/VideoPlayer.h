#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/video/VideoClip.h"

namespace engine {

/// Plays a video's pictures into a texture, by game time; it stands still while it is disabled.
/// An application without devices keeps the time and raises the end, but decodes nothing.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// Starts `clip` from its beginning. One that cannot be played ends in the next frame.
    void Play();
    /// Closes the file and leaves the last picture. `Ended` is not raised.
    void Stop();
    bool IsPlaying() const { return playing; }

    /// Give this to an image. It is always the same texture, and takes the size of each clip.
    const TexturePtr& Output() const { return output; }

    /// Raised when the clip has played to its end, each time round if it loops.
    Event<> Ended;

    std::shared_ptr<VideoClip> clip;
    bool loop = false;

    FIELDS(clip, loop)
    OPERATIONS(Play, Stop)

private:
    void Update() override;
    void ShowPicture();

    TexturePtr output = Texture::Create(1, 1);
    std::unique_ptr<VideoDecoder> decoder;
    double time = 0;
    bool playing = false;
};

}  // namespace engine
