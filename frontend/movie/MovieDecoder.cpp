/*
 * Turns a movie file into RGBA pictures on demand and, separately, into one block of stereo
 * samples. Both paths share a small reader that opens a file, picks its best stream of one kind
 * and pulls decoded frames from it. For pictures the decoder works one ahead: the next picture
 * waits with its time until Seek reaches it, and only then replaces the visible one. Open must
 * succeed before Seek has anything to show.
 */
#include "frontend/movie/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace frontend {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Owns the demuxer and decoder for one stream. Both release calls accept null, so an Open that
// stopped halfway is cleaned up by the same destructor.
struct Input {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;
    ~Input() {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
    bool Open(const std::filesystem::path& file, AVMediaType type, std::string& error) {
        int r = avformat_open_input(&format, file.string().c_str(), nullptr, nullptr);
        if (r < 0) {
            error = AvError(r);
            // FFmpeg frees the context itself when opening fails, so nothing is left to close.
            format = nullptr;
            return false;
        }
        if ((r = avformat_find_stream_info(format, nullptr)) < 0) {
            error = AvError(r);
            return false;
        }
        const AVCodec* dec = nullptr;
        stream = av_find_best_stream(format, type, -1, -1, &dec, 0);
        if (stream < 0 || !dec) {
            error = type == AVMEDIA_TYPE_VIDEO ? "no picture in it" : "no sound in it";
            return false;
        }
        codec = avcodec_alloc_context3(dec);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
            (r = avcodec_open2(codec, dec, nullptr)) < 0) {
            error = "its decoder cannot be opened";
            return false;
        }
        return true;
    }
    // The next decoded frame of the stream into `frame`; false at the end or on a broken file.
    bool Next(AVFrame* frame, AVPacket* packet, bool& drained) {
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) return true;
            // EAGAIN means the decoder wants more data; any other failure, the end of the stream
            // included, stops the reading. Once draining has begun no more data can come, so
            // EAGAIN stops it too.
            if (r != AVERROR(EAGAIN) || drained) return false;
            if (av_read_frame(format, packet) < 0) {
                drained = true;
                // An empty packet tells the decoder that the input is over, which makes it give
                // out the frames it was still holding back. Without it the last pictures could be
                // lost.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // Packets of the file's other streams are read and dropped. Each packet must be
            // unreferenced before the next read reuses it.
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }
};

}  // namespace

// The state of one open movie. The drained flag lives here because decoding is spread over many
// NextPicture calls and must remember that the input has ended.
struct MovieDecoder::Native {
    Input in;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scale = nullptr;
    bool drained = false;
    double pendingAt = 0;  // seconds at which `pending` shows
    bool hasPending = false;
    bool shownAny = false;
    std::vector<uint8_t> pending;
    ~Native() {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }
};

// Both are defined here because the unique_ptr can only delete Native where its full definition is
// visible.
MovieDecoder::MovieDecoder() = default;
MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::Open(const std::filesystem::path& file, std::string& error) {
    // Replacing the state releases a movie opened earlier and starts again with no picture shown.
    n_ = std::make_unique<Native>();
    if (!n_->in.Open(file, AVMEDIA_TYPE_VIDEO, error)) return false;
    width_ = n_->in.codec->width;
    height_ = n_->in.codec->height;
    // The upper bound keeps one picture at or below 8192 * 8192 * 4 bytes, which is 256 MiB.
    if (width_ <= 0 || height_ <= 0 || width_ > 8192 || height_ > 8192) {
        error = "its pictures have no usable size";
        return false;
    }
    n_->scale = sws_getContext(width_, height_, n_->in.codec->pix_fmt, width_, height_,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!n_->scale) {
        error = "its pictures cannot be converted";
        return false;
    }
    rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // Decoding one picture now shows that the stream is usable and leaves that picture waiting for
    // the first Seek.
    if (!NextPicture()) {
        error = "it has no picture that can be decoded";
        return false;
    }
    return true;
}

bool MovieDecoder::NextPicture() {
    Native& n = *n_;
    if (!n.in.Next(n.frame, n.packet, n.drained)) return false;
    if (n.frame->width != width_ || n.frame->height != height_) {
        av_frame_unref(n.frame);
        return NextPicture();
    }
    AVRational tb = n.in.format->streams[n.in.stream]->time_base;
    int64_t pts = n.frame->best_effort_timestamp;
    double at = pts == AV_NOPTS_VALUE ? n.pendingAt : static_cast<double>(pts) * av_q2d(tb);
    int64_t start = n.in.format->streams[n.in.stream]->start_time;
    // Times count from the stream's own start. With a time base of 1/90000, a stamp of 45000 is
    // 0.5 s; a stream starting at 9000 (0.1 s) puts it at 0.4 s.
    if (start != AV_NOPTS_VALUE) at -= static_cast<double>(start) * av_q2d(tb);
    n.pending.resize(rgba_.size());
    uint8_t* dst[4] = {n.pending.data(), nullptr, nullptr, nullptr};
    int stride[4] = {width_ * 4, 0, 0, 0};
    // Sizes are equal on both sides, so this only converts the pixel format, writing rows of width
    // * 4 bytes without padding.
    sws_scale(n.scale, n.frame->data, n.frame->linesize, 0, height_, dst, stride);
    av_frame_unref(n.frame);
    n.pendingAt = at;
    n.hasPending = true;
    return true;
}

// Moves forward only. With pictures at 0, 0.04, 0.08 and 0.12, Seek(0.1) shows the one at 0.08 and
// keeps 0.12 waiting; a repeat, or an earlier time, returns false and changes nothing.
bool MovieDecoder::Seek(double seconds) {
    if (!n_) return false;
    bool fresh = false;
    // The first picture shows from the start whatever its time stamp says.
    while (n_->hasPending && (n_->pendingAt <= seconds || !n_->shownAny)) {
        // Swapping avoids a copy and hands the old buffer back for the next decode. At the end of
        // the movie nothing is pending, so the last picture stays visible.
        rgba_.swap(n_->pending);
        n_->hasPending = false;
        n_->shownAny = true;
        fresh = true;
        if (!NextPicture()) break;
    }
    return fresh;
}

std::vector<int16_t> MovieDecoder::DecodeSound(const std::filesystem::path& file, int rate) {
    std::vector<int16_t> out;
    // A reader of its own, so the sound is decoded from the start without disturbing any picture
    // decoding.
    Input in;
    std::string error;
    if (!in.Open(file, AVMEDIA_TYPE_AUDIO, error)) return out;
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, rate, &in.codec->ch_layout,
                            in.codec->sample_fmt, in.codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        return out;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool drained = false;
    // At most ten minutes of sound: a longer track is cut there.
    const size_t limit = static_cast<size_t>(rate) * 2 * 600;
    while (out.size() < limit && in.Next(frame, packet, drained)) {
        // This is an upper bound per channel. If it says 1100 and the conversion yields 1024, the
        // vector grows by 2200 values and is then cut back to 2048 new ones.
        int room = swr_get_out_samples(swr, frame->nb_samples);
        if (room > 0) {
            size_t at = out.size();
            out.resize(at + static_cast<size_t>(room) * 2);
            uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
            int got =
                swr_convert(swr, &dst, room, const_cast<const uint8_t**>(frame->extended_data),
                            frame->nb_samples);
            out.resize(at + static_cast<size_t>(std::max(got, 0)) * 2);
        }
        av_frame_unref(frame);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    swr_free(&swr);
    return out;
}

}  // namespace frontend
