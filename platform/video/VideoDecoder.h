#pragma once
// Reads one video file with FFmpeg: opens and probes it, decodes its picture stream frame by frame with a
// one-frame look-ahead, converts the frame on show to RGBA and rewinds to the start. It is what a
// `VideoPlayer` plays from; no FFmpeg type leaves this class.
//
// Threads: a decoder is used by one thread at a time. Open() may run on a worker thread and the decoder may
// then be handed to another; Cancel() is the only call that is safe from another thread at any time (it
// aborts a blocking open or read, which then fails with "cancelled").
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct VideoInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0;    // frames per second; 0 when the file does not say
    double length = 0;       // seconds; 0 when unknown until the end has been read
    int64_t frameCount = 0;  // 0 when unknown
    std::string codecName;
};

class VideoDecoder {
public:
    enum class Status { Frame, End, Error };

    // Pictures larger than this either way are refused as outside input we will not allocate for.
    static constexpr int kMaxDimension = 8192;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens `path`, finds its video stream, opens the decoder and decodes the first frame (so a file that
    // opens but holds no decodable picture fails here). On failure error() says why, naming the file.
    bool Open(const std::string& path);
    void Cancel();

    const VideoInfo& info() const;
    const std::string& path() const;
    const std::string& error() const;

    // Makes sure a decoded frame waits in the look-ahead slot. End: the stream is exhausted.
    Status Peek();
    // Seconds from the start of the stream of the waiting frame (valid after Peek() gave Frame).
    double pendingTime() const;
    // The waiting frame becomes the current one; the slot empties.
    void Accept();
    bool hasCurrent() const;

    // Writes the current frame as RGBA, `width` × `height` (scaled as needed), rows from the bottom up, into
    // `rgba` of width × height × 4 bytes.
    bool ConvertCurrent(uint8_t* rgba, int width, int height);

    // Back to the first frame: seeks, or reopens the file when the container cannot seek.
    bool Rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
