/*
 * Keeps one Voice per sound being played and turns it into output samples. Play and PlayOneShot
 * copy a source's settings into a new Voice, OnRender refreshes that copy once a frame, and the
 * backend moves positions on by calling Mix, which writes samples, or Advance, which only counts
 * frames. A voice that ends is flagged finished, moved by ReapLocked to released_, and destroyed
 * in OnFrameStart. Voices, listener state and mix format are shared under mutex_, while sources_
 * is used without it and so belongs to the game's thread.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

// std::clamp lets NaN through, because each of its comparisons with NaN is false, so values set by
// game code pass through here before they are clamped.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Room is reserved up front so that moving voices between the two lists need not allocate during a
// Mix, as long as they stay within kMaxVoices. The mix format is read back from the backend rather
// than taken from the request.
AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {
    voices_.reserve(kMaxVoices);
    released_.reserve(kMaxVoices);
    backend_->Open(requestedRate_, requestedChannels_, *this);
    mixRate_ = backend_->sampleRate();
    mixChannels_ = backend_->channels();
}

AudioSystem::~AudioSystem() {
    // The device thread must be gone before the voices it mixes.
    if (backend_) backend_->Close();
}

AudioSystem& AudioSystem::Get() {
    return *Engine::Current().GetOrAddService<AudioSystem>();
}

bool AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend, int sampleRate, int channels) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    if (backend->pullsSamples()) {
        // Voices started on an output that never read their clips: read them here, not on the device's thread.
        std::vector<AudioClipPtr> clips;
        {
            // Only the clip pointers are copied under the lock; data() may take long and runs
            // after it is released, so the current output is not held up.
            std::lock_guard lock(mutex_);
            for (const Voice& v : voices_) clips.push_back(v.clip);
        }
        for (const AudioClipPtr& clip : clips) clip->data();
    }
    // The old output closes before the new one opens, so the two never draw from the same voices
    // at once.
    backend_->Close();
    if (backend->Open(sampleRate, channels, *this)) {
        backend_ = std::move(backend);
        requestedRate_ = sampleRate;
        requestedChannels_ = channels;
    } else {
        Log::Error(std::string("Audio output '") + backend->name() + "' could not be opened; keeping '" +
                   backend_->name() + "'");
        // The requested format is stored only after a successful open, so these are still the
        // values the previous backend was opened with. If it will not open again, the null backend
        // takes its place.
        if (!backend_->Open(requestedRate_, requestedChannels_, *this)) {
            backend_ = std::make_unique<NullAudioBackend>();
            backend_->Open(requestedRate_, requestedChannels_, *this);
        }
        std::lock_guard lock(mutex_);
        mixRate_ = backend_->sampleRate();
        mixChannels_ = backend_->channels();
        return false;
    }
    std::lock_guard lock(mutex_);
    mixRate_ = backend_->sampleRate();
    mixChannels_ = backend_->channels();
    return true;
}

int AudioSystem::sampleRate() const {
    std::lock_guard lock(mutex_);
    return mixRate_;
}

int AudioSystem::channels() const {
    std::lock_guard lock(mutex_);
    return mixChannels_;
}

// ---------------------------------------------------------------- mixing

bool AudioSystem::Held(const Voice& v) const {
    // A voice's own pause always holds it; ignoreListenerPause exempts it from the listener's
    // pause only.
    return v.paused || (listenerPaused_ && !v.ignoreListenerPause);
}

// Adds one voice to `out` by linear interpolation, where `step` is the number of clip frames per
// output frame. At position 10.25 the sample is frame 10 plus a quarter of the way to frame 11.
// The caller holds mutex_ and has cleared the buffer.
void AudioSystem::Render(Voice& v, float* out, int frames, int channels, double step, float gain) const {
    const AudioClip& clip = *v.clip;
    const int64_t length = clip.samples();
    const int clipChannels = clip.channels();
    // A deferred clip still being made plays as silence; its playback moves on all the same.
    const bool audible = gain != 0.0f && clip.ready();
    for (int i = 0; i < frames; ++i) {
        if (v.position >= static_cast<double>(length)) {
            if (!v.loop) {
                v.finished = true;
                return;
            }
            // fmod keeps the overshoot, so the loop has no timing jump: with 100 frames, position
            // 100.5 becomes 0.5.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
        const int64_t i0 = static_cast<int64_t>(v.position);
        // The last frame blends into frame 0 when looping and into itself otherwise, so nothing is
        // read past the end.
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        float* frame = out + static_cast<ptrdiff_t>(i) * channels;
        if (audible) {
            for (int c = 0; c < channels; ++c) {
                float s;
                if (clipChannels == 1 || (channels == 1 && clipChannels == 2)) {
                    // Mono goes to every output channel; stereo folds down to a mono output.
                    s = 0.0f;
                    for (int k = 0; k < clipChannels; ++k) {
                        const float a = clip.Sample(i0, k), b = clip.Sample(i1, k);
                        s += a + (b - a) * frac;
                    }
                    s /= static_cast<float>(clipChannels);
                } else {
                    // Output channels beyond the clip's repeat its last channel, and clip channels
                    // beyond the output's are dropped.
                    const int k = std::min(c, clipChannels - 1);
                    const float a = clip.Sample(i0, k), b = clip.Sample(i1, k);
                    s = a + (b - a) * frac;
                }
                frame[c] += s * gain;
            }
        }
        v.position += step;
    }
    // A voice that reaches its end exactly with the block is flagged now, so the reap after this
    // block takes it instead of the next one.
    if (!v.loop && v.position >= static_cast<double>(length)) v.finished = true;
}

void AudioSystem::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard lock(mutex_);
    const int channels = mixChannels_;
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * channels, 0.0f);
    for (Voice& v : voices_) {
        if (v.finished || Held(v)) continue;
        // A 44100 Hz clip at pitch 1 in a 48000 Hz mix gives 0.91875 clip frames per output frame;
        // pitch 2 doubles that.
        const double step = static_cast<double>(v.pitch) * v.clip->frequency() / mixRate_;
        // Pitch 0 freezes the voice where it is without finishing it.
        if (step <= 0.0) continue;
        // A muted voice is still rendered with gain 0, because Render is what moves its position
        // on.
        float gain = v.mute ? 0.0f : v.volume * v.scale * listenerVolume_;
        if (v.group) gain *= v.group->EffectiveGain();
        Render(v, out, frames, channels, step, gain);
    }
    // Limiting comes after all voices are summed: two at 0.7 add up to 1.4 and leave as 1.0.
    for (ptrdiff_t i = 0, n = static_cast<ptrdiff_t>(frames) * channels; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    ReapLocked();
}

// Moves voices as far as Mix would for the same number of frames, but in one step and without
// reading samples. One step may span several loops: position 2500 in a 1000-frame clip wraps to
// 500.
void AudioSystem::Advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.finished || Held(v)) continue;
        const double step = static_cast<double>(v.pitch) * v.clip->frequency() / mixRate_;
        if (step <= 0.0) continue;
        const double length = static_cast<double>(v.clip->samples());
        v.position += step * static_cast<double>(frames);
        if (v.position >= length) {
            if (v.loop)
                v.position = std::fmod(v.position, length);
            else
                v.finished = true;
        }
    }
    ReapLocked();
}

// The caller holds mutex_. Erasing shifts later voices down, so Voice pointers taken earlier must
// not be used afterwards.
void AudioSystem::ReapLocked() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->finished) {
            released_.push_back(std::move(*it));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- frame

void AudioSystem::OnFrameStart() {
    // Runs before mutex_ is taken, because the backend may call back into Mix or Advance, which
    // lock it themselves.
    backend_->Update(Time::unscaledDeltaTime());
    // Declared outside the locked block so the voices, with their clip and group references, are
    // destroyed after the mutex is released. The swap leaves released_ without capacity, hence the
    // new reserve.
    std::vector<Voice> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(released_);
        released_.reserve(kMaxVoices);
    }
}

void AudioSystem::OnRender() {
    // Entries whose object is gone are dropped first, so the loop below reads fields only through
    // live references.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        for (auto& ref : sources_) {
            const AudioSource* s = ref.get();
            if (s == v.source) {
                ApplySettings(*s, v);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- listener

bool AudioSystem::listenerPaused() const {
    std::lock_guard lock(mutex_);
    return listenerPaused_;
}

void AudioSystem::SetListenerPaused(bool paused) {
    std::lock_guard lock(mutex_);
    listenerPaused_ = paused;
}

float AudioSystem::listenerVolume() const {
    std::lock_guard lock(mutex_);
    return listenerVolume_;
}

void AudioSystem::SetListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    // A non-finite value leaves the current volume in place.
    listenerVolume_ = std::clamp(Finite(volume, listenerVolume_), 0.0f, 1.0f);
}

size_t AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

// ---------------------------------------------------------------- sources

void AudioSystem::Register(AudioSource* source) {
    for (auto& s : sources_)
        if (s.get() == source) return;
    sources_.emplace_back(source);
}

void AudioSystem::ApplySettings(const AudioSource& s, Voice& v) const {
    v.volume = std::clamp(Finite(s.volume, 1.0f), 0.0f, 1.0f);
    v.pitch = std::clamp(Finite(s.pitch, 1.0f), 0.0f, 3.0f);
    v.mute = s.mute;
    v.ignoreListenerPause = s.ignoreListenerPause;
    v.group = s.outputAudioMixerGroup;
    // One-shots keep loop at false, so they end even when their source loops.
    if (!v.oneShot) v.loop = s.loop;
}

AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.source == &source && !v.oneShot && !v.finished) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.source == &source && !v.oneShot && !v.finished) return &v;
    return nullptr;
}

void AudioSystem::Play(AudioSource& source) {
    Register(&source);
    // A clip read on demand is read here, on the game's thread, rather than by the mixer on the device's.
    if (source.clip && backend_->pullsSamples()) source.clip->data();
    std::lock_guard lock(mutex_);
    Voice* main = MainVoice(source);
    // Resuming needs the same clip; if the clip was changed during the pause, the old voice is
    // finished and the new clip starts.
    if (main && main->paused && main->clip == source.clip) {
        main->paused = false;
        ApplySettings(source, *main);
        return;
    }
    if (main) main->finished = true;
    // Without a clip, Play still ends the previous main voice.
    if (!source.clip) {
        ReapLocked();
        return;
    }
    Voice v;
    v.source = &source;
    v.clip = source.clip;
    // Seconds become clip frames, limited to the last frame: 2.5 s at 44100 Hz starts at 110250.
    // The pending time is used once, so the Play after this one starts at 0.
    v.position = std::clamp(static_cast<double>(source.pendingTime_) * source.clip->frequency(), 0.0,
                            static_cast<double>(source.clip->samples() - 1));
    v.serial = nextSerial_++;
    ApplySettings(source, v);
    source.pendingTime_ = 0.0f;
    ReapLocked();
    voices_.push_back(std::move(v));
}

// `clip` must not be null. The voice limit is checked here only; Play adds its voice regardless.
void AudioSystem::PlayOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    Register(&source);
    if (backend_->pullsSamples()) clip->data();
    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        // The lowest serial is the oldest, whichever source it belongs to: of one-shots 12 and 30,
        // 12 gives way. Main voices are never displaced, so if they fill the list the new sound is
        // dropped.
        Voice* oldest = nullptr;
        for (Voice& v : voices_)
            if (v.oneShot && (!oldest || v.serial < oldest->serial)) oldest = &v;
        if (!oldest) {
            Log::Warning("PlayOneShot: all " + std::to_string(kMaxVoices) + " voices are busy; '" + clip->name() +
                         "' not played");
            return;
        }
        oldest->finished = true;
        ReapLocked();
    }
    Voice v;
    v.source = &source;
    v.oneShot = true;
    v.clip = std::move(clip);
    // The scale has no upper limit, so 2 doubles the volume; negative values become 0 and
    // non-finite ones 1.
    v.scale = std::max(0.0f, Finite(volumeScale, 1.0f));
    v.serial = nextSerial_++;
    ApplySettings(source, v);
    voices_.push_back(std::move(v));
}

void AudioSystem::Stop(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == &source) v.finished = true;
    ReapLocked();
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == &source) v.paused = paused;
}

// The listener's pause is not considered, so a source held only by it still counts as playing.
bool AudioSystem::IsPlaying(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.source == &source && !v.finished && !v.paused) return true;
    return false;
}

bool AudioSystem::Position(const AudioSource& source, double& seconds) const {
    std::lock_guard lock(mutex_);
    const Voice* v = MainVoice(source);
    if (!v) return false;
    // Position counts clip frames, so pitch does not enter: frame 22050 of a 44100 Hz clip is 0.5
    // s.
    seconds = v->position / v->clip->frequency();
    return true;
}

bool AudioSystem::Seek(const AudioSource& source, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = MainVoice(source);
    if (!v) return false;
    v->position = std::clamp(seconds * v->clip->frequency(), 0.0, static_cast<double>(v->clip->samples() - 1));
    return true;
}

// Voices know their source only by address, so they must end here before another source can be
// created at the same address and be taken for their owner.
void AudioSystem::Remove(const AudioSource* source) {
    std::erase_if(sources_, [source](const Ref<AudioSource>& s) { return !s || s.get() == source; });
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source) v.finished = true;
    ReapLocked();
}

}  // namespace engine
