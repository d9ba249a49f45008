#pragma once
// Plays a video file into an RGBA frame buffer and, when one is set, into a render texture that the user
// interface shows (the house-ad video views). It follows the engine's usual video player: set `url`,
// Prepare() (or just Play()), wait for `prepareCompleted`, Play(); `loopPointReached` fires at the end of the
// clip, which then stops on its last frame or, with `isLooping`, starts over.
//
// Opening and probing run on a worker thread; everything else, and every notification, happens on the main
// thread from the engine frame (VideoSystem, after Update and the routines), never inside the call that asked
// for it. A player on an inactive object or a disabled player neither advances nor notifies until it is
// enabled again; a preparation started meanwhile still completes in the background. In a lockstep run
// (EngineConfig::lockstep) a preparation is taken over on the first tick of a later frame than the one that
// started it, which waits for it if it is still running: the frame it lands on never depends on the machine.
// A replay of a window run lands it on the frame it landed on when recorded (LandingLog).
//
// Playback follows unscaled real time (each frame's unscaled delta, a hitch counted at most
// Time::maximumDeltaTime): ads play while the game is paused at time scale 0, and a stall delays the clip
// instead of skipping it. Frames are decoded on demand as the position advances; the buffer holds the
// newest frame whose time has come. Headless runs read and decode the real file on the engine's clock.
//
// Failures (no url, missing or unreadable file, a decoding failure in play) are logged and raised as
// `errorReceived` with the reason; the player is then unprepared and stopped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/RenderTexture.h"

namespace engine {

class VideoDecoder;
class VideoPreparation;
class VideoSystem;

class VideoPlayer : public Component {
public:
    // Wider videos are shown scaled down to this width (aspect kept), which bounds the buffer and the
    // conversion cost of every frame.
    static constexpr int kMaxFrameWidth = 1280;

    VideoPlayer();
    ~VideoPlayer() override;

    // A local file path. Changing it resets the player (stopped, unprepared); Prepare() or Play() reads it.
    std::string url;
    bool isLooping = false;
    bool playOnAwake = false;
    // Shown frames are scaled to this texture's size and written into it. Null: only the frame buffer.
    std::shared_ptr<RenderTexture> targetTexture;

    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*> loopPointReached;
    Event<VideoPlayer*, std::string> errorReceived;

    // Opens `url` in the background; prepareCompleted follows in a later frame. Asking again while
    // prepared announces completion again, so a listener added for a rebuild always hears it.
    void Prepare();
    // Starts or resumes playback, preparing first when needed. After the end of the clip it starts over.
    void Play();
    // Holds the position; Play() resumes from it.
    void Pause();
    // Stops and returns to the start; the file stays open, so Play() replays at once.
    void Stop();
    // Frees the pixels of the target texture and of the frame buffer (the view is done with them). Playing
    // on allocates them again with the next frame.
    void ReleaseTarget();

    bool isPrepared() const;
    bool isPreparing() const { return preparation_ != nullptr; }
    // True from Play() (even while still preparing) until Pause(), Stop(), the end of a clip that does not
    // loop, or a failure.
    bool isPlaying() const { return playing_; }

    // Known once prepared (0 before).
    double length() const { return length_; }  // seconds
    int64_t frameCount() const { return frameCount_; }
    double frameRate() const { return frameRate_; }
    int width() const { return width_; }  // the video's own picture size
    int height() const { return height_; }

    double time() const { return time_; }     // playback position, seconds
    int64_t frame() const { return frame_; }  // index of the frame shown; -1 before the first

    // The frame shown: RGBA, rows from the bottom up, frameWidth() × frameHeight() — the target texture's
    // size when one is set, else the video's size (capped at kMaxFrameWidth). Empty before the first frame.
    const std::vector<uint8_t>& currentFrameRGBA() const { return frameBuffer_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class VideoSystem;
    // Called by VideoSystem once a frame with the unscaled frame time.
    void Tick(double deltaSeconds);

    void ResetForUrl();
    void StartPreparation();
    bool PreparationLanded();
    void FinishPreparation();
    void Advance(double deltaSeconds);
    bool ShowUpTo(double seconds);
    bool Present();
    void Fail(const std::string& reason);  // drops the file and stops, then reports
    void Report(const std::string& reason);
    void QueueError(const std::string& reason);

    std::unique_ptr<VideoPreparation> preparation_;
    int64_t preparationFrame_ = 0;     // the frame the preparation was started in
    uint64_t preparationLanding_ = 0;  // its number in the engine's LandingLog, if there is one
    std::unique_ptr<VideoDecoder> decoder_;
    std::string preparedUrl_;
    std::vector<std::string> queuedErrors_;
    bool announcePrepared_ = false;
    bool playing_ = false;
    bool firstTickOfPlay_ = false;  // the frame Play() took effect in shows the start without advancing
    bool needsRewind_ = false;
    bool atEnd_ = false;

    double length_ = 0;
    int64_t frameCount_ = 0;
    double frameRate_ = 0;
    int width_ = 0;
    int height_ = 0;
    double time_ = 0;
    int64_t frame_ = -1;
    double lastFrameTime_ = 0;

    std::vector<uint8_t> frameBuffer_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

}  // namespace engine
