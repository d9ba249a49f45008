/*
 * Makes clips either from samples in hand, checked before the object exists, or from a render
 * function that runs when the samples are first read. Both ways end in a shared const clip, or in
 * null with the reason logged. For a deferred clip the first reader claims the function, renders
 * without holding the lock, publishes the samples and wakes any other readers. LoadOnDemand joins
 * the two: it takes the shape from the start of the file and leaves a full Load to the render
 * function.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {

// The frame count is taken from data_, since the parameter has been moved from by then; this
// relies on data_ being declared before frames_. The channel count must not be 0, which Create
// checks first. 96000 samples in 2 channels make 48000 frames.
AudioClip::AudioClip(Token, std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(interleaved)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int64_t>(data_.size() / static_cast<size_t>(channels))) {}

// The frame count is taken as given here; Realize later holds the rendered samples to it.
AudioClip::AudioClip(Token, std::string name, int channels, int frequency, int64_t frames,
                     std::function<std::vector<float>()> render)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(frames),
      ready_(false),
      render_(std::move(render)) {}

namespace {

// An empty result means the shape is usable. The callers run each further check only while no
// fault is known, so the first one found is the one logged.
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
    // Calling an empty function would throw in Realize, so it is refused up front.
    if (fault.empty() && !render) fault = "nothing makes its samples";
    if (!fault.empty()) {
        Log::Error("AudioClip '" + name + "' not made: " + fault);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), channels, frequency, frames, std::move(render));
}

void AudioClip::Realize() const {
    std::function<std::vector<float>()> render;
    {
        std::unique_lock lock(renderMutex_);
        // A later reader sleeps here until the samples are published. The render function must
        // therefore not read this clip's own data(), or it would wait for itself.
        if (claimed_) {
            rendered_.wait(lock, [this] { return ready(); });
            return;
        }
        claimed_ = true;
        // Moved out so that it runs with the mutex free and whatever it captured is released when
        // this call ends.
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
    const size_t expected = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    bool sound = samples.size() == expected;
    // Stops at the first sample that is not finite; a wrong count skips the loop altogether.
    for (size_t i = 0; sound && i < samples.size(); ++i) sound = std::isfinite(samples[i]);
    if (!sound) {
        Log::Error("AudioClip '" + name_ + "': its samples came out wrong (" + std::to_string(samples.size()) + " of " +
                   std::to_string(expected) + ", or not finite); it plays as silence");
        // Silence of the full length keeps frames_ true and every index Sample() may be given for
        // those frames valid.
        samples.assign(expected, 0.0f);
    }
    {
        std::lock_guard lock(renderMutex_);
        data_ = std::move(samples);
        // Pairs with the acquire load in ready(): a thread that sees true also sees the samples
        // without locking, so data_ has to be filled first. Setting it under the mutex keeps a
        // waiter from missing the wake-up between its check and its sleep.
        ready_.store(true, std::memory_order_release);
    }
    rendered_.notify_all();
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> interleaved, int channels, int frequency) {
    std::string fault = ShapeFault(channels, frequency);
    if (fault.empty() && interleaved.empty()) fault = "it has no samples";
    // Evaluated only when the shape passed, so the remainder is never taken by 0 channels.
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

AudioClipPtr AudioClip::LoadOnDemand(const std::string& resourcePath) {
    const std::optional<std::string> file = Resources::ResolvePath(resourcePath);
    if (!file) {
        Log::Error("AudioClip '" + resourcePath + "' not found; it stays silent");
        return nullptr;
    }
    // Writers put the data chunk right after the format; a few kilobytes cover any extra header chunks.
    constexpr std::streamsize kHeaderBytes = 4096;
    std::vector<uint8_t> header(static_cast<size_t>(kHeaderBytes));
    std::ifstream in(*file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), kHeaderBytes);
    // A short file ends the read early, and gcount tells how much arrived: 300 bytes leave a
    // 300-byte header. A file that did not open leaves none, which WavShapeOf refuses as
    // truncated.
    header.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    std::string fault;
    const std::optional<WavShape> shape = WavShapeOf(header, &fault);
    if (!shape) {
        Log::Error("AudioClip '" + resourcePath + "' is not a usable WAV file: " + fault + "; it stays silent");
        return nullptr;
    }
    const size_t expected = static_cast<size_t>(shape->frames) * static_cast<size_t>(shape->channels);
    // The function holds only copies of the path and the expected count, so it can run long after
    // this call, on whichever thread reads first.
    return CreateDeferred(resourcePath, shape->channels, shape->frequency, shape->frames, [resourcePath, expected] {
        // A refusal is logged by FromWav (or here) and the clip's own check turns it into silence.
        const AudioClipPtr whole = Load(resourcePath);
        // An empty result never matches the expected count, which is above 0, so Realize fills in
        // silence.
        if (!whole) return std::vector<float>{};
        if (whole->data().size() != expected)
            Log::Error("AudioClip '" + resourcePath + "' changed its length since it was opened");
        return whole->data();
    });
}

}  // namespace engine
