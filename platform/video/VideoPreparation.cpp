/*
 * Runs one blocking open on its own thread: the constructor starts it, Run() stores the result and
 * publishes done_, and Take(), Wait() or the destructor joins the worker.
 */
#include "platform/video/VideoPreparation.h"

#include <utility>

namespace engine {

VideoPreparation::VideoPreparation(std::string path)
    : path_(std::move(path)), decoder_(std::make_unique<VideoDecoder>()), worker_([this] { Run(); }) {}

VideoPreparation::~VideoPreparation() {
    // Null once Take() has handed the decoder over.
    if (decoder_) decoder_->Cancel();
    if (worker_.joinable()) worker_.join();
}

void VideoPreparation::Run() {
    // Only this thread touches decoder_, ok_ and error_ until done_ is published.
    ok_ = decoder_->Open(path_);
    if (!ok_) error_ = decoder_->error();
    done_.store(true, std::memory_order_release);
}

void VideoPreparation::Wait() {
    if (worker_.joinable()) worker_.join();
}

std::unique_ptr<VideoDecoder> VideoPreparation::Take() {
    if (!done() || !ok_) return nullptr;
    if (worker_.joinable()) worker_.join();
    // A second Take() then returns null.
    ok_ = false;
    return std::move(decoder_);
}

}  // namespace engine
