#pragma once
// A sound source on a scene object: one clip played (and optionally looped) as its main voice, plus any
// number of one-shots on top, all sent through its mixer group. Fields are plain and set by scene builders;
// changes to volume, pitch, loop, mute, ignoreListenerPause and the group reach the playing voices at the end
// of the frame (and at once on Play). A new clip takes effect on the next Play.
//
// Playback runs on real time, not game time: pausing the game by time scale does not pause sounds (the
// listener's pause does). isPlaying and time() report what the output has actually played so far.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/Component.h"

#include <memory>

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;      // 0..1
    float pitch = 1.0f;       // playback rate, 0..3
    bool mute = false;        // keeps playing, silently
    bool playOnAwake = true;  // plays the clip whenever the source is enabled
    bool ignoreListenerPause = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // null: straight to the output

    ~AudioSource() override;

    // Starts the clip from the beginning (from time() when it was set while stopped); on a paused source it
    // resumes instead. Nothing plays without a clip or while the source is disabled.
    void Play();
    // Stops the clip and every one-shot; time() goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShotClip` once on top of whatever the source plays, at volume × volumeScale.
    void PlayOneShot(AudioClipPtr oneShotClip, float volumeScale = 1.0f);

    // True while the clip or a one-shot is playing and not paused.
    bool isPlaying() const;
    // The clip's playback position in seconds.
    float time() const;
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    bool CanPlay(const char* what) const;
    float pendingTime_ = 0.0f;  // where the next Play starts after SetTime on a stopped source
};

}  // namespace engine
