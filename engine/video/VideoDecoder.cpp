/*
 * Decodes a video file with FFmpeg, holding one picture ahead of the one shown. The constructor
 * decodes the first picture into `upcoming`, AdvanceTo swaps pictures into `current` until the
 * next is not yet due, and CopyPicture converts `current` to RGBA. It never seeks back, so playing
 * from the start again takes a new decoder.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

constexpr int largestSide = 8192;

void Check(bool succeeded, const char* why) {
    if (!succeeded)
        throw std::runtime_error(why);
}

}  // namespace

struct VideoDecoder::Stream {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* converter = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* current = av_frame_alloc();
    AVFrame* upcoming = av_frame_alloc();
    AVFrame* converted = av_frame_alloc();
    const AVStream* video = nullptr;
    bool hasUpcoming = false;

    // Also runs when the decoder's constructor throws half way; these calls accept null, so what
    // was never opened is passed over.
    ~Stream() {
        av_frame_free(&converted);
        av_frame_free(&upcoming);
        av_frame_free(&current);
        av_packet_free(&packet);
        sws_freeContext(converter);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    void DecodeUpcoming() {
        int result = 0;
        // EAGAIN means that the decoder needs more input, so packets are fed until a picture, the
        // end or an error comes out. Packets of other streams, such as sound, are dropped.
        while ((result = avcodec_receive_frame(codec, upcoming)) == AVERROR(EAGAIN)) {
            // At the end of the file an empty packet makes the decoder give up the pictures it holds back.
            if (av_read_frame(format, packet) < 0)
                avcodec_send_packet(codec, nullptr);
            else if (packet->stream_index == video->index)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
        hasUpcoming = result == 0;
    }

    double UpcomingTime() const {
        const std::int64_t start = video->start_time == AV_NOPTS_VALUE ? 0 : video->start_time;
        // Counted from the stream's own start: with a time base of 1/90000 and a start of 9000,
        // timestamp 99000 is due at 1 second.
        return (double(upcoming->best_effort_timestamp) - double(start)) * av_q2d(video->time_base);
    }
};

VideoDecoder::VideoDecoder(const std::filesystem::path& file) : stream(std::make_unique<Stream>()) {
    av_log_set_level(AV_LOG_QUIET);
    Stream& s = *stream;
    // The prefix keeps FFmpeg from taking a colon in the path for the end of a protocol name.
    Check(avformat_open_input(&s.format, ("file:" + file.string()).c_str(), nullptr, nullptr) == 0, "not a video file");
    Check(avformat_find_stream_info(s.format, nullptr) >= 0, "its streams cannot be read");

    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    Check(index >= 0, "it has no pictures in a known format");
    s.video = s.format->streams[index];
    s.codec = avcodec_alloc_context3(decoder);
    Check(s.codec && avcodec_parameters_to_context(s.codec, s.video->codecpar) >= 0 &&
              avcodec_open2(s.codec, decoder, nullptr) == 0,
          "its decoder cannot be started");

    s.DecodeUpcoming();
    Check(s.hasUpcoming, "its first picture cannot be decoded");
    Check(s.upcoming->width <= largestSide && s.upcoming->height <= largestSide, "its pictures are too large");
    // The first picture fixes the output size; later ones of another size are scaled to it.
    s.converted->width = s.upcoming->width;
    s.converted->height = s.upcoming->height;
    s.converted->format = AV_PIX_FMT_RGBA;
    Check(av_frame_get_buffer(s.converted, 0) == 0, "there is no memory for its pictures");
}

VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::Width() const {
    return stream->converted->width;
}

int VideoDecoder::Height() const {
    return stream->converted->height;
}

double VideoDecoder::Duration() const {
    return stream->format->duration > 0 ? double(stream->format->duration) / AV_TIME_BASE : 0;
}

bool VideoDecoder::AdvanceTo(double seconds) {
    Stream& s = *stream;
    bool advanced = false;
    // The first picture is taken whatever its time. With pictures at 0, 0.04 and 0.08, a first
    // call for 0.05 passes 0, stops at 0.04 and keeps 0.08 waiting.
    while (s.hasUpcoming && (!s.current->data[0] || s.UpcomingTime() <= seconds)) {
        std::swap(s.current, s.upcoming);
        s.DecodeUpcoming();
        advanced = true;
    }
    return advanced;
}

void VideoDecoder::CopyPicture(std::span<std::uint8_t> rgba) {
    Stream& s = *stream;
    const std::size_t rowSize = std::size_t(Width()) * 4;
    if (!s.current->data[0] || rgba.size() < rowSize * Height())
        return;
    // The context is reused until the size or pixel format of the source changes.
    s.converter =
        sws_getCachedContext(s.converter, s.current->width, s.current->height, AVPixelFormat(s.current->format),
                             Width(), Height(), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.converter)
        return;
    // The converter may write past the end of a row, so it gets a padded picture of its own.
    sws_scale(s.converter, s.current->data, s.current->linesize, 0, s.current->height, s.converted->data,
              s.converted->linesize);
    // Copied row by row because `linesize` may exceed the row: at width 100, 400 bytes are taken
    // from each.
    for (int row = 0; row < Height(); ++row)
        std::memcpy(&rgba[row * rowSize], s.converted->data[0] + std::size_t(row) * s.converted->linesize[0], rowSize);
}

}  // namespace engine
