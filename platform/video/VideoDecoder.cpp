/*
 * Decodes one video stream with FFmpeg, picture by picture, and converts pictures to RGBA. Open
 * builds the demuxer and decoder and decodes the first picture; Peek fills the pending frame and
 * keeps reporting it until Accept moves it to the current frame, which ConvertCurrent reads. A
 * caller can thus look at pendingTime before taking a picture. Rewind seeks to the start, or opens
 * the file again if seeking fails. The state lives in Impl, whose atomic cancel flag is polled by
 * FFmpeg's input and by the decode loop.
 */
#include "platform/video/VideoDecoder.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "platform/video/FfmpegLibrary.h"

namespace engine {

namespace {

// Loaded by the first open; every FFmpeg object exists only after it.
const FfmpegLibrary& Ff() {
    // Needs no null check: Impl::Open tests Get before it makes the first FFmpeg object, and
    // unique_ptr does not call its deleter for null, so a decoder that never opened anything does
    // not come here.
    return *FfmpegLibrary::Get();
}

// Every FFmpeg object is owned by one of these, so each early return frees what was made so far.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { Ff().avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { Ff().avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { Ff().av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { Ff().av_packet_free(&p); }
};
struct ScalerFreer {
    void operator()(SwsContext* s) const { Ff().sws_freeContext(s); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct VideoDecoder::Impl {
    std::atomic<bool> cancelled{false};
    std::string path;
    std::string error;
    VideoInfo info;

    FormatPtr format;
    CodecPtr codec;
    PacketPtr packet;
    FramePtr pending;
    FramePtr current;
    ScalerPtr scaler;

    int stream = -1;
    AVRational timeBase{0, 1};
    int64_t startPts = 0;
    double frameDuration = 1.0 / 25.0;
    double pendingTime = 0;
    double lastTime = -1;
    bool hasPending = false;
    bool hasCurrent = false;
    // Set once the file is read to its end and the decoder told to flush; from then on Peek only
    // receives.
    bool draining = false;

    // FFmpeg calls this during blocking input and gives up when it returns 1. `opaque` is the
    // Impl, which keeps one heap address for its whole life.
    static int Interrupt(void* opaque) { return static_cast<Impl*>(opaque)->cancelled.load() ? 1 : 0; }

    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }
    std::string Quoted() const { return "\"" + path + "\""; }

    // Frees in the reverse of the order of creation. It leaves cancelled alone, so a raised cancel
    // outlasts a reopening and the next Open fails too.
    void Reset() {
        scaler.reset();
        current.reset();
        pending.reset();
        packet.reset();
        codec.reset();
        format.reset();
        info = {};
        error.clear();
        stream = -1;
        startPts = 0;
        lastTime = -1;
        hasPending = hasCurrent = draining = false;
    }

    bool Open() {
        std::string why;
        if (!FfmpegLibrary::Get(&why)) return Fail("cannot open " + Quoted() + ": " + why);
        AVFormatContext* raw = Ff().avformat_alloc_context();
        if (!raw) return Fail("out of memory opening " + Quoted());
        raw->interrupt_callback.callback = &Impl::Interrupt;
        raw->interrupt_callback.opaque = this;
        // On failure avformat_open_input frees the context itself.
        int r = Ff().avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
        if (r < 0) return Fail("cannot open " + Quoted() + ": " + (cancelled ? "cancelled" : AvError(r)));
        format.reset(raw);

        r = Ff().avformat_find_stream_info(format.get(), nullptr);
        if (r < 0) return Fail(Quoted() + " is not a readable video: " + (cancelled ? "cancelled" : AvError(r)));

        const AVCodec* decoder = nullptr;
        r = Ff().av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        // From 0 up, r is the stream index. A video stream without a decoder gets its own message,
        // apart from a file with no video stream.
        if (r == AVERROR_DECODER_NOT_FOUND || (r >= 0 && !decoder))
            return Fail(Quoted() + " uses a video codec that cannot be decoded here");
        if (r < 0) return Fail(Quoted() + " has no video stream");
        stream = r;
        AVStream* st = format->streams[stream];

        codec.reset(Ff().avcodec_alloc_context3(decoder));
        if (!codec) return Fail("out of memory opening " + Quoted());
        r = Ff().avcodec_parameters_to_context(codec.get(), st->codecpar);
        if (r < 0) return Fail("cannot read the video parameters of " + Quoted() + ": " + AvError(r));
        // Small clips decode faster on one thread than with frame threads' start-up and hand-over.
        codec->thread_count = 1;
        r = Ff().avcodec_open2(codec.get(), decoder, nullptr);
        if (r < 0)
            return Fail("cannot open the " + std::string(decoder->name) + " decoder for " + Quoted() + ": " +
                        AvError(r));

        const int w = codec->width, h = codec->height;
        if (w < 1 || h < 1 || w > kMaxDimension || h > kMaxDimension)
            return Fail(Quoted() + " has an unusable picture size " + std::to_string(w) + " x " + std::to_string(h));

        timeBase = st->time_base;
        // Streams may start above zero. With a start of 90000 ticks at 1/90000 s, a timestamp of
        // 93600 comes out as 0.04 s.
        startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        info.width = w;
        info.height = h;
        info.codecName = decoder->name;
        AVRational rate = Ff().av_guess_frame_rate(format.get(), st, nullptr);
        if (rate.num > 0 && rate.den > 0) info.frameRate = av_q2d(rate);
        // The stream's duration counts ticks of its time base (450000 at 1/90000 s is 5 s); the
        // container's, used only as a fallback, counts in AV_TIME_BASE units (5000000 for the same
        // 5 s).
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0 && timeBase.den > 0)
            info.length = static_cast<double>(st->duration) * av_q2d(timeBase);
        else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            info.length = static_cast<double>(format->duration) / AV_TIME_BASE;
        // A count given by the file wins over a derived one: 5 s at 29.97 pictures per second make
        // 149.85, rounded to 150.
        if (st->nb_frames > 0)
            info.frameCount = st->nb_frames;
        else if (info.frameRate > 0 && info.length > 0)
            info.frameCount = std::llround(info.length * info.frameRate);
        if (info.length <= 0 && info.frameCount > 0 && info.frameRate > 0)
            info.length = static_cast<double>(info.frameCount) / info.frameRate;
        if (info.frameRate > 0) frameDuration = 1.0 / info.frameRate;

        packet.reset(Ff().av_packet_alloc());
        pending.reset(Ff().av_frame_alloc());
        current.reset(Ff().av_frame_alloc());
        if (!packet || !pending || !current) return Fail("out of memory opening " + Quoted());

        // Decoding the first picture here means that success promises at least one. It stays
        // pending, so the caller's first Peek returns it at once. On Error, Peek has already set
        // the message.
        switch (Peek()) {
            case Status::Frame:
                return true;
            case Status::End:
                return Fail(Quoted() + " holds no decodable picture");
            case Status::Error:
                return false;
        }
        return false;
    }

    // Asks the decoder for a picture first and feeds it a packet only when it answers EAGAIN,
    // since one packet may yield no picture yet, or several. Repeated calls report the same
    // picture until Accept or Rewind clears it.
    Status Peek() {
        if (hasPending) return Status::Frame;
        if (!codec) {
            error = "no video is open";
            return Status::Error;
        }
        for (;;) {
            if (cancelled) {
                error = "decoding " + Quoted() + " was cancelled";
                return Status::Error;
            }
            int r = Ff().avcodec_receive_frame(codec.get(), pending.get());
            if (r == 0) {
                // Without a timestamp the picture follows the last by one frame duration: after
                // 0.08 s at 25 per second comes 0.12 s, and a first picture gets 0. Times before
                // the start are raised to 0.
                const int64_t ts = pending->best_effort_timestamp;
                if (ts == AV_NOPTS_VALUE)
                    pendingTime = lastTime < 0 ? 0 : lastTime + frameDuration;
                else
                    pendingTime = std::max(0.0, static_cast<double>(ts - startPts) * av_q2d(timeBase));
                lastTime = pendingTime;
                hasPending = true;
                return Status::Frame;
            }
            if (r == AVERROR_EOF) return Status::End;
            if (r != AVERROR(EAGAIN)) {
                error = "decoding " + Quoted() + " failed: " + AvError(r);
                return Status::Error;
            }
            if (draining) return Status::End;
            r = Ff().av_read_frame(format.get(), packet.get());
            if (r == AVERROR_EOF) {
                draining = true;
                Ff().avcodec_send_packet(codec.get(), nullptr);  // flush: the decoder hands out its held frames
                continue;
            }
            if (r < 0) {
                error = "reading " + Quoted() + " failed: " + (cancelled ? "cancelled" : AvError(r));
                return Status::Error;
            }
            if (packet->stream_index != stream) {
                Ff().av_packet_unref(packet.get());
                continue;
            }
            r = Ff().avcodec_send_packet(codec.get(), packet.get());
            Ff().av_packet_unref(packet.get());
            // A damaged packet costs its picture, not the clip; anything else is a failure of the decoder.
            if (r < 0 && r != AVERROR_INVALIDDATA && r != AVERROR(EAGAIN)) {
                error = "decoding " + Quoted() + " failed: " + AvError(r);
                return Status::Error;
            }
        }
    }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path) {
    impl_->Reset();
    impl_->path = path;
    if (path.empty()) return impl_->Fail("no video file given");
    if (!impl_->Open()) {
        // Saved first, because Reset clears the error while freeing whatever the failed open had
        // made.
        std::string why = std::move(impl_->error);
        impl_->Reset();
        impl_->error = std::move(why);
        return false;
    }
    return true;
}

// Only raises the atomic flag, so another thread may call it while Open or Peek runs; they stop at
// their next check. A picture already pending is still reported by Peek.
void VideoDecoder::Cancel() {
    impl_->cancelled = true;
}

const VideoInfo& VideoDecoder::info() const {
    return impl_->info;
}
const std::string& VideoDecoder::path() const {
    return impl_->path;
}
const std::string& VideoDecoder::error() const {
    return impl_->error;
}

VideoDecoder::Status VideoDecoder::Peek() {
    return impl_->Peek();
}

double VideoDecoder::pendingTime() const {
    return impl_->pendingTime;
}

void VideoDecoder::Accept() {
    if (!impl_->hasPending) return;
    // av_frame_move_ref expects an empty target; without this the old picture's buffers would
    // leak. The move copies no pixels and leaves pending blank for the next receive.
    Ff().av_frame_unref(impl_->current.get());
    Ff().av_frame_move_ref(impl_->current.get(), impl_->pending.get());
    impl_->hasPending = false;
    impl_->hasCurrent = true;
}

bool VideoDecoder::hasCurrent() const {
    return impl_->hasCurrent;
}

bool VideoDecoder::ConvertCurrent(uint8_t* rgba, int width, int height) {
    Impl& d = *impl_;
    if (!d.hasCurrent || !rgba || width < 1 || height < 1) return false;
    const AVFrame* f = d.current.get();
    // sws_getCachedContext returns the old context if sizes and format still match, else frees it
    // and makes another. Ownership is released first, so the old one is not freed twice.
    d.scaler.reset(Ff().sws_getCachedContext(d.scaler.release(), f->width, f->height,
                                             static_cast<AVPixelFormat>(f->format), width, height, AV_PIX_FMT_RGBA,
                                             SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!d.scaler) {
        d.error = "cannot convert the pictures of " + d.Quoted() + " to RGBA";
        return false;
    }
    // Textures keep their rows from the bottom up: write the last row first with a negative stride.
    const int stride = width * 4;
    // `rgba` must hold width × height × 4 bytes. For 2 × 3 pixels the stride is 8: the top row
    // goes to byte 16, the next to 8, the last to 0.
    uint8_t* dst[4] = {rgba + static_cast<size_t>(height - 1) * static_cast<size_t>(stride), nullptr, nullptr, nullptr};
    const int dstStride[4] = {-stride, 0, 0, 0};
    return Ff().sws_scale(d.scaler.get(), f->data, f->linesize, 0, f->height, dst, dstStride) > 0;
}

bool VideoDecoder::Rewind() {
    Impl& d = *impl_;
    if (!d.format || !d.codec) return d.Fail("no video is open");
    // The pending picture belongs to the old position. The current one stays usable, unless the
    // seek fails and reopening frees it.
    Ff().av_frame_unref(d.pending.get());
    d.hasPending = false;
    d.draining = false;
    d.lastTime = -1;
    if (Ff().av_seek_frame(d.format.get(), d.stream, d.startPts, AVSEEK_FLAG_BACKWARD) >= 0) {
        // Drops pictures held from the old position and takes the decoder out of its flushed
        // state, so it accepts packets again after the end was reached.
        Ff().avcodec_flush_buffers(d.codec.get());
        return true;
    }
    std::string path = d.path;
    return Open(path);
}

}  // namespace engine
