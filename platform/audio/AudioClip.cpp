/*
 * Builds clips either from finished samples or from a render function that runs later, and checks
 * the shape before constructing anything. A deferred clip is queued for the background renderer at
 * once, but whichever thread first calls Realize claims the render and the others wait for it. The
 * samples are published through the ready flag, after which they are no longer written.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/audio/ClipRenderQueue.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {

// Create has already ruled out zero channels, so the division holds: 6 samples in 2 channels make
// 3 frames. data_ is declared before frames_ and is therefore filled before its size is read.
AudioClip::AudioClip(Token, std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(interleaved)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int64_t>(data_.size() / static_cast<size_t>(channels))) {}

// ready_ must be set to false here, because its default of true is meant for clips that arrive
// with their samples.
AudioClip::AudioClip(Token, std::string name, int channels, int frequency, int64_t frames,
                     std::function<std::vector<float>()> render)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(frames),
      ready_(false),
      render_(std::move(render)) {}

namespace {

// An empty result means the shape is usable; both factories rely on that and add their own tests
// only while no fault is found.
std::string ShapeFault(int channels, int frequency) {
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        return "channel count " + std::to_string(channels) + " is out of range";
    if (frequency < AudioClip::kMinFrequency || frequency > AudioClip::kMaxFrequency)
        return "sample rate " + std::to_string(frequency) + " is out of range";
    return {};
}

}  // namespace

AudioClipPtr AudioClip::CreateDeferred(std::string name, int channels, int frequency, int64_t frames,
                                       std::function<std::vector<float>()> render) {
    std::string fault = ShapeFault(channels, frequency);
    if (fault.empty() && frames <= 0) fault = "it has no samples";
    if (fault.empty() && !render) fault = "nothing makes its samples";
    if (!fault.empty()) {
        Log::Error("AudioClip '" + name + "' not made: " + fault);
        return nullptr;
    }
    auto clip =
        std::make_shared<const AudioClip>(Token{}, std::move(name), channels, frequency, frames, std::move(render));
    ClipRenderQueue::Shared().Enqueue(clip);
    return clip;
}

void AudioClip::Realize() const {
    std::function<std::vector<float>()> render;
    {
        std::unique_lock lock(renderMutex_);
        // A claim is never given back, so the render function runs at most once. Later callers
        // sleep until the samples are published, and a caller that comes after that returns at
        // once.
        if (claimed_) {
            rendered_.wait(lock, [this] { return ready(); });
            return;
        }
        claimed_ = true;
        // Taken out under the lock but run outside it, so other readers can reach the wait above
        // during a long render.
        render = std::move(render_);
        render_ = nullptr;
    }
    std::vector<float> samples;
    try {
        samples = render();
    } catch (const std::exception&) {
        // Left as it is, every later reader would wait for samples that never come.
        samples.clear();
    }
    // A stereo clip of 100 frames must yield exactly 200 samples; Sample() indexes by that layout
    // without a bounds check.
    const size_t expected = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    bool sound = samples.size() == expected;
    for (size_t i = 0; sound && i < samples.size(); ++i) sound = std::isfinite(samples[i]);
    if (!sound) {
        Log::Error("AudioClip '" + name_ + "': its samples came out wrong (" + std::to_string(samples.size()) + " of " +
                   std::to_string(expected) + ", or not finite); it plays as silence");
        samples.assign(expected, 0.0f);
    }
    {
        std::lock_guard lock(renderMutex_);
        // The samples go in before the release store, which pairs with the acquire load in
        // ready(). Holding the mutex keeps a waiter from missing the notification between testing
        // ready() and falling asleep.
        data_ = std::move(samples);
        ready_.store(true, std::memory_order_release);
    }
    rendered_.notify_all();
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> interleaved, int channels, int frequency) {
    std::string fault = ShapeFault(channels, frequency);
    if (fault.empty() && interleaved.empty()) fault = "it has no samples";
    // Evaluated only when ShapeFault found nothing, which keeps a zero channel count out of the
    // remainder.
    if (fault.empty() && interleaved.size() % static_cast<size_t>(channels) != 0)
        fault = "the samples are not whole frames";
    if (fault.empty() && !std::all_of(interleaved.begin(), interleaved.end(), [](float s) { return std::isfinite(s); }))
        fault = "a sample is not a finite number";
    if (!fault.empty()) {
        Log::Error("AudioClip '" + name + "' not made: " + fault);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), std::move(interleaved), channels, frequency);
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
    auto bytes = Resources::LoadBytes(resourcePath);
    if (!bytes) {
        Log::Error("AudioClip '" + resourcePath + "' not found");
        return nullptr;
    }
    return FromWav(*bytes, resourcePath);
}

}  // namespace engine
