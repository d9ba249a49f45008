#pragma once
// FFmpeg's entry points, opened with dlopen when the first video is opened rather than linked into the
// program: its libraries and their codec dependencies are most of what the loader would otherwise spend on
// starting the game, which may show no video at all. Private to platform/video.
//
// The libraries are looked up by the major versions of the headers this was built with, so a library of
// another ABI is never used; they stay loaded until the process ends.
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace engine {

#define CLASSDAY_FFMPEG_FUNCTIONS(X)          \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_frame_move_ref)              \
    X(avutil, av_strerror)                    \
    X(avutil, av_log_set_level)               \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)                     \
    X(swscale, sws_freeContext)               \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_flush_buffers)         \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avformat, avformat_alloc_context)       \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_close_input)         \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_guess_frame_rate)          \
    X(avformat, av_read_frame)                \
    X(avformat, av_seek_frame)

class FfmpegLibrary {
public:
    // The loaded entry points, or null with `error` saying what is missing; loaded once, from any thread.
    static const FfmpegLibrary* Get(std::string* error = nullptr);

#define CLASSDAY_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    CLASSDAY_FFMPEG_FUNCTIONS(CLASSDAY_FFMPEG_POINTER)
#undef CLASSDAY_FFMPEG_POINTER
};

}  // namespace engine
