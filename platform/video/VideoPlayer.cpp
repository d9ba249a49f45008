/*
 * Drives one clip from request to last frame. Prepare() and Play() only record what is wanted and
 * start a background open; Tick() later reports queued errors, adopts the opened decoder,
 * announces it and moves playback on. Advance() adds time, ShowUpTo() pulls the frames that have
 * come due and Present() converts the newest into the buffer and texture. The decoder is played
 * from only while preparedUrl_ equals url, and a frame_ of -1 means the current run has taken no
 * frame yet.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/LandingLog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPreparation.h"
#include "platform/video/VideoSystem.h"

namespace engine {

namespace {
// Frame times and positions are sums of float frame deltas; a frame due "now" must not wait a frame more.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Awake() {
    VideoSystem::Get().Register(this);
    if (playOnAwake) Play();
}

void VideoPlayer::OnDestroy() {
    // Stop a running open now rather than when the component is freed.
    preparation_.reset();
    decoder_.reset();
    playing_ = false;
}

// Turns false as soon as url is edited, though the old decoder stays open until the next
// Prepare(), Play() or Tick() resets it.
bool VideoPlayer::isPrepared() const {
    return decoder_ != nullptr && preparedUrl_ == url;
}

void VideoPlayer::ResetForUrl() {
    preparation_.reset();
    decoder_.reset();
    preparedUrl_.clear();
    announcePrepared_ = playing_ = firstTickOfPlay_ = needsRewind_ = atEnd_ = false;
    length_ = frameRate_ = time_ = lastFrameTime_ = 0;
    frameCount_ = 0;
    width_ = height_ = 0;
    frame_ = -1;
}

void VideoPlayer::Prepare() {
    if ((preparation_ && preparation_->path() != url) || (decoder_ && preparedUrl_ != url)) ResetForUrl();
    if (decoder_) {
        announcePrepared_ = true;
        return;
    }
    if (!preparation_) StartPreparation();
}

void VideoPlayer::StartPreparation() {
    if (url.empty()) {
        QueueError("no video file given (url is empty)");
        return;
    }
    try {
        preparation_ = std::make_unique<VideoPreparation>(url);
        preparationFrame_ = Time::frameCount();
        if (LandingLog* log = LandingLog::Current()) preparationLanding_ = log->Begin(LandingLog::Kind::Video);
    } catch (const std::system_error& e) {
        QueueError("cannot start preparing \"" + url + "\": " + e.what());
    }
}

void VideoPlayer::Play() {
    if ((preparation_ && preparation_->path() != url) || (decoder_ && preparedUrl_ != url)) ResetForUrl();
    if (!decoder_) {
        if (!preparation_) StartPreparation();
        // Set even when the open could not start; Tick() clears it when it reports the queued
        // error.
        playing_ = firstTickOfPlay_ = true;
        return;
    }
    if (playing_) return;
    if (atEnd_) {
        atEnd_ = false;
        needsRewind_ = true;
        time_ = 0;
        frame_ = -1;
    }
    playing_ = firstTickOfPlay_ = true;
}

void VideoPlayer::Pause() {
    playing_ = firstTickOfPlay_ = false;
}

void VideoPlayer::Stop() {
    playing_ = firstTickOfPlay_ = atEnd_ = false;
    time_ = 0;
    frame_ = -1;
    if (decoder_) needsRewind_ = true;
}

void VideoPlayer::ReleaseTarget() {
    if (targetTexture) targetTexture->Release();
    frameBuffer_.clear();
    frameBuffer_.shrink_to_fit();
    frameWidth_ = frameHeight_ = 0;
}

void VideoPlayer::QueueError(const std::string& reason) {
    queuedErrors_.push_back(reason);
}

void VideoPlayer::Fail(const std::string& reason) {
    preparation_.reset();
    decoder_.reset();
    preparedUrl_.clear();
    announcePrepared_ = playing_ = firstTickOfPlay_ = needsRewind_ = atEnd_ = false;
    Report(reason);
}

void VideoPlayer::Report(const std::string& reason) {
    std::string message = "VideoPlayer on \"" + (gameObject() ? gameObject()->name : std::string()) + "\": " + reason;
    Log::Warning(message);
    errorReceived.Invoke(this, message);
}

// Decides whether this tick may take the preparation over. Replay goes by the recorded frame and
// lockstep by the frame count, so both block on a worker that is behind; otherwise done() decides,
// and the frame is logged if there is a log.
bool VideoPlayer::PreparationLanded() {
    LandingLog* log = LandingLog::Current();
    if (log && log->replaying()) {
        const std::optional<int64_t> due = log->Due(LandingLog::Kind::Video, preparationLanding_);
        if (!due || Time::frameCount() < *due) return false;
        preparation_->Wait();
        return true;
    }
    if (Engine::HasCurrent() && Engine::Current().lockstep()) {
        // Started in frame 10, it lands in frame 11 at the earliest, even if the worker finished
        // at once.
        if (Time::frameCount() <= preparationFrame_) return false;
        preparation_->Wait();
        return true;
    }
    if (!preparation_->done()) return false;
    if (log) log->Landed(LandingLog::Kind::Video, preparationLanding_, Time::frameCount());
    return true;
}

void VideoPlayer::FinishPreparation() {
    std::unique_ptr<VideoPreparation> done = std::move(preparation_);
    decoder_ = done->Take();
    if (!decoder_) {
        Fail(done->error());
        return;
    }
    const VideoInfo& info = decoder_->info();
    preparedUrl_ = done->path();
    length_ = info.length;
    frameCount_ = info.frameCount;
    frameRate_ = info.frameRate;
    width_ = info.width;
    height_ = info.height;
    time_ = lastFrameTime_ = 0;
    frame_ = -1;
    needsRewind_ = atEnd_ = false;
    announcePrepared_ = true;
}

void VideoPlayer::Tick(double deltaSeconds) {
    if ((preparation_ && preparation_->path() != url) || (decoder_ && preparedUrl_ != url)) ResetForUrl();
    if (!queuedErrors_.empty()) {
        std::vector<std::string> errors;
        // Swapped out first, so a handler that queues another error does not change the list being
        // walked; the new one waits for the next tick.
        errors.swap(queuedErrors_);
        // Only requests that could not start are queued; whatever was asked since stays in force.
        if (!decoder_ && !preparation_) playing_ = firstTickOfPlay_ = false;
        for (auto& e : errors) Report(e);
    }
    if (preparation_ && PreparationLanded()) FinishPreparation();
    if (announcePrepared_ && decoder_) {
        // Cleared before the call, so a handler that calls Prepare() again gets its announcement
        // next tick.
        announcePrepared_ = false;
        prepareCompleted.Invoke(this);
    }
    // A handler may have paused, stopped or pointed the player elsewhere.
    if (!playing_ || !isPrepared()) return;
    const double step = firstTickOfPlay_ ? 0.0 : deltaSeconds;
    firstTickOfPlay_ = false;
    Advance(step);
}

void VideoPlayer::Advance(double deltaSeconds) {
    if (needsRewind_) {
        needsRewind_ = false;
        if (!decoder_->Rewind()) return Fail(decoder_->error());
        time_ = 0;
        frame_ = -1;
    }
    time_ += deltaSeconds;
    if (!ShowUpTo(length_ > 0 ? std::min(time_, length_) : time_)) return;
    // With no stated length this returns until ShowUpTo() has met the end of the stream and set
    // length_.
    if (length_ <= 0 || time_ + kTimeEpsilon < length_) return;

    if (isLooping) {
        // Time past the end goes into the next round: a 10 s clip at 10.02 s restarts at 0.02 s. A
        // 0.1 s clip at 0.35 s leaves 0.25, which fmod cuts to 0.05, and loopPointReached still
        // fires once.
        double carry = time_ - length_;
        if (carry >= length_) carry = std::fmod(carry, length_);
        if (!decoder_->Rewind()) return Fail(decoder_->error());
        frame_ = -1;
        // The end test accepts a time up to kTimeEpsilon short of length_, which makes carry
        // slightly negative.
        time_ = std::max(0.0, carry);
        if (!ShowUpTo(time_)) return;
    } else {
        // The last frame stays on screen; Play() starts over from here.
        time_ = length_;
        playing_ = false;
        atEnd_ = true;
    }
    loopPointReached.Invoke(this);
}

// Takes every frame due by `seconds` but converts only the last. With frames at 0, 0.04, 0.08 and
// 0.12 s, a call for 0.1 accepts up to 0.08 and leaves 0.12 waiting. False means Fail() has run
// and the decoder is gone, so callers must return at once.
bool VideoPlayer::ShowUpTo(double seconds) {
    bool advanced = false;
    for (;;) {
        const VideoDecoder::Status status = decoder_->Peek();
        if (status == VideoDecoder::Status::Error) {
            Fail(decoder_->error());
            return false;
        }
        // An end before any frame is a failure; otherwise a missing length becomes known here: a
        // last frame at 9.96 s and 25 fps give 10 s.
        if (status == VideoDecoder::Status::End) {
            if (frame_ < 0) {
                Fail("\"" + preparedUrl_ + "\" holds no decodable picture");
                return false;
            }
            // Containers that do not state a duration end after their last frame.
            if (length_ <= 0) length_ = lastFrameTime_ + (frameRate_ > 0 ? 1.0 / frameRate_ : 1.0 / 25.0);
            break;
        }
        const double due = decoder_->pendingTime();
        // The first frame is taken whatever its time, so a stream starting late still shows a
        // picture at once.
        if (frame_ >= 0 && due > seconds + kTimeEpsilon) break;
        decoder_->Accept();
        ++frame_;
        lastFrameTime_ = due;
        advanced = true;
    }
    return !advanced || Present();
}

bool VideoPlayer::Present() {
    int w = 0, h = 0;
    if (targetTexture) {
        w = targetTexture->width();
        h = targetTexture->height();
    } else {
        w = std::min(width_, kMaxFrameWidth);
        // A 1920 × 1080 video becomes 1280 × 720; the lower bound of 1 keeps a very flat picture
        // from rounding to no rows.
        h = w == width_ ? height_
                        : std::max(1, static_cast<int>(std::lround(static_cast<double>(height_) * w / width_)));
    }
    frameBuffer_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    frameWidth_ = w;
    frameHeight_ = h;
    if (!decoder_->ConvertCurrent(frameBuffer_.data(), w, h)) {
        Fail(decoder_->error());
        return false;
    }
    if (targetTexture) targetTexture->Write(frameBuffer_.data(), frameBuffer_.size());
    return true;
}

}  // namespace engine
