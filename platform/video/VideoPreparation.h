#pragma once
// Opens and probes a video file on a worker thread so that a player's Prepare() never stalls the frame.
// The main thread polls done(); once it holds, Take() hands over the opened decoder (or error() says why it
// failed). Destroying a preparation that is still running cancels the open and waits for the worker, which
// FFmpeg's interrupt check keeps short; nothing outlives it.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/video/VideoDecoder.h"

namespace engine {

class VideoPreparation {
public:
    explicit VideoPreparation(std::string path);
    ~VideoPreparation();
    VideoPreparation(const VideoPreparation&) = delete;
    VideoPreparation& operator=(const VideoPreparation&) = delete;

    const std::string& path() const { return path_; }
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Blocks until done(): the open ends by itself, bounded by what FFmpeg allows a probe.
    void Wait();
    // After done(): the opened decoder, or null when opening failed (see error()).
    std::unique_ptr<VideoDecoder> Take();
    // After done(): why opening failed.
    const std::string& error() const { return error_; }

private:
    void Run();

    std::string path_;
    std::unique_ptr<VideoDecoder> decoder_;
    bool ok_ = false;
    std::string error_;
    std::atomic<bool> done_{false};
    std::thread worker_;  // last: started once every member above exists
};

}  // namespace engine
