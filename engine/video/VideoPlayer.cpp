/*
 * Carries a clip's time from frame to frame and puts the picture that is due into the output
 * texture. At the end it restarts or closes the clip, and only then raises `Ended`.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/content/Registry.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

REGISTER_COMPONENT(VideoPlayer);

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play() {
    decoder = clip ? clip->Open() : nullptr;
    time = 0;
    // Set even if opening failed: the next Update then finds no decoder, stops despite `loop`, and
    // raises `Ended`.
    playing = clip != nullptr;
    ShowPicture();
}

void VideoPlayer::Stop() {
    decoder.reset();
    playing = false;
}

void VideoPlayer::Update() {
    if (!playing)
        return;
    time += Time().delta;
    ShowPicture();
    if (decoder && time < decoder->Duration())
        return;

    if (decoder && loop)
        Play();
    else
        Stop();
    Ended.Raise();
}

void VideoPlayer::ShowPicture() {
    if (!decoder || App().Options().devices == Devices::None || !decoder->AdvanceTo(time))
        return;
    Picture& picture = output->Edit();
    if (picture.Width() != decoder->Width() || picture.Height() != decoder->Height())
        picture = Picture(decoder->Width(), decoder->Height());
    decoder->CopyPicture(picture.Pixels());
}

}  // namespace engine
