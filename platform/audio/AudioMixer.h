#pragma once
// A mixer asset: a tree of groups under "Master" and named float parameters exposed to code, each bound to one
// group's volume. The game's audio controller sets "MusicVolume" and "SFXVolume"; sources send to the
// mixer's groups through their outputAudioMixerGroup.
//
// A parameter is in decibels by default, as in the editor the game was authored in (0 dB is unchanged,
// -80 dB and below is silence, at most +20 dB); one exposed with the Linear unit takes a plain factor (0 is
// silence, 1 unchanged), for scenes whose volume sliders run from 0 to 1.
//
// Mixers are shared (std::shared_ptr); a group handed out keeps its mixer alive.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace engine {

enum class AudioMixerParameterUnit { Decibels, Linear };

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
    struct Token {};

public:
    static constexpr const char* kMaster = "Master";

    // A mixer with only its "Master" group.
    static std::shared_ptr<AudioMixer> Create(std::string name);
    // The game's mixer: "Master" with "Music" and "SFX" below it, exposing "MusicVolume" and "SFXVolume" in
    // the given unit on those two groups.
    static std::shared_ptr<AudioMixer> CreateDefault(AudioMixerParameterUnit unit = AudioMixerParameterUnit::Decibels);

    AudioMixer(Token, std::string name);

    const std::string& name() const { return name_; }
    std::shared_ptr<AudioMixerGroup> master() { return FindGroup(kMaster); }
    // A new group below `parent` (the master when null); null when the name is taken or the parent is not a
    // group of this mixer.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName, const AudioMixerGroup* parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view groupName);
    // Groups whose path from the master ("Master/Music") ends with `subPath`; every group for "".
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);

    // Binds `parameterName` to the volume of `group` and sets it to `defaultValue`. False when the name is
    // already exposed or the group is not this mixer's.
    bool ExposeParameter(std::string parameterName, const AudioMixerGroup* group,
                         AudioMixerParameterUnit unit = AudioMixerParameterUnit::Decibels, float defaultValue = 0.0f);
    // False for a name that is not exposed or a value that is not finite (logged; the value stays).
    bool SetFloat(std::string_view parameterName, float value);
    // False (and `value` untouched) for a name that is not exposed.
    bool GetFloat(std::string_view parameterName, float& value) const;
    // Back to the exposed default; false for an unknown name.
    bool ClearFloat(std::string_view parameterName);
    std::vector<std::string> exposedParameters() const;

private:
    struct Exposed {
        AudioMixerGroup* group;
        AudioMixerParameterUnit unit;
        float defaultValue;
        float value;
    };
    std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* group);
    AudioMixerGroup* Own(const AudioMixerGroup* group) const;
    std::string PathOf(const AudioMixerGroup* group) const;
    void Apply(Exposed& e, float value);

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // stable addresses: voices point at groups
    std::map<std::string, Exposed, std::less<>> exposed_;
};

}  // namespace engine
