/*
 * Keeps a tree of groups in a flat list and a map from parameter names to group volumes. Groups
 * are handed out as shared pointers that own the whole mixer, while the tree and the parameters
 * use plain pointers into the list. Setting, clearing and first exposing a parameter go through
 * one function, so the value reported is the one the group accepted.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

// The master must be the first entry: AddGroup takes the front of the list as the default parent.
AudioMixer::AudioMixer(Token, std::string name) : name_(std::move(name)) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, kMaster, nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::make_shared<AudioMixer>(Token{}, std::move(name));
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(AudioMixerParameterUnit unit) {
    auto mixer = Create("SoundMixer");
    auto music = mixer->AddGroup("Music");
    auto sfx = mixer->AddGroup("SFX");
    // 0 dB and a factor of 1 both leave the sound as it is; 0 in the linear unit would mute both
    // groups.
    const float unchanged = unit == AudioMixerParameterUnit::Decibels ? 0.0f : 1.0f;
    mixer->ExposeParameter("MusicVolume", music.get(), unit, unchanged);
    mixer->ExposeParameter("SFXVolume", sfx.get(), unit, unchanged);
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* group) {
    if (!group) return nullptr;
    // The aliasing constructor points at the group but shares ownership of the mixer. It needs a
    // mixer already held by a shared_ptr, which is how Create makes it.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), group);
}

// Compares addresses only, so null or another mixer's group gives null. A match comes back as this
// mixer's own non-const pointer.
AudioMixerGroup* AudioMixer::Own(const AudioMixerGroup* group) const {
    for (auto& g : groups_)
        if (g.get() == group) return g.get();
    return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName, const AudioMixerGroup* parent) {
    AudioMixerGroup* p = parent ? Own(parent) : groups_.front().get();
    // Names are unique in the whole mixer, not just below one parent, since FindGroup searches by
    // bare name.
    if (!p || groupName.empty() || FindGroup(groupName)) {
        Log::Error("AudioMixer '" + name_ + "': cannot add group '" + groupName + "'");
        return nullptr;
    }
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, std::move(groupName), p));
    return Share(groups_.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view groupName) {
    for (auto& g : groups_)
        if (g->name() == groupName) return Share(g.get());
    return nullptr;
}

std::string AudioMixer::PathOf(const AudioMixerGroup* group) const {
    std::string path = group->name();
    // Climbs to the master, putting each parent in front: "SFX" becomes "Master/SFX".
    for (const AudioMixerGroup* p = group->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_) {
        std::string path = PathOf(g.get());
        // A match must begin at a path step: "Music" fits "Master/Music" because a slash stands
        // before it, while "usic" does not.
        bool match =
            subPath.empty() || path == subPath ||
            (path.size() > subPath.size() && path.ends_with(subPath) && path[path.size() - subPath.size() - 1] == '/');
        if (match) out.push_back(Share(g.get()));
    }
    return out;
}

// Reads the value back after setting it, because the group clamps: 30 dB is stored and reported as
// 20.
void AudioMixer::Apply(Exposed& e, float value) {
    if (e.unit == AudioMixerParameterUnit::Decibels) {
        e.group->SetVolumeDecibels(value);
        e.value = e.group->volumeDecibels();
    } else {
        e.group->SetLinearGain(value);
        e.value = e.group->linearGain();
    }
}

bool AudioMixer::ExposeParameter(std::string parameterName, const AudioMixerGroup* group, AudioMixerParameterUnit unit,
                                 float defaultValue) {
    AudioMixerGroup* g = Own(group);
    // A null group fails here too, as Own finds no entry for it.
    if (!g || parameterName.empty() || exposed_.count(parameterName) || !std::isfinite(defaultValue)) {
        Log::Error("AudioMixer '" + name_ + "': cannot expose parameter '" + parameterName + "'");
        return false;
    }
    Exposed e{g, unit, defaultValue, defaultValue};
    Apply(e, defaultValue);
    // Keeps the clamped default, so ClearFloat later restores the same value that GetFloat reports
    // now.
    e.defaultValue = e.value;
    exposed_.emplace(std::move(parameterName), e);
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameterName, float value) {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = exposed_.find(parameterName);
    if (it == exposed_.end()) return false;
    if (!std::isfinite(value)) {
        Log::Warning("AudioMixer '" + name_ + "': parameter '" + std::string(parameterName) +
                     "' was given a value that is not a number; kept");
        return false;
    }
    Apply(it->second, value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& value) const {
    auto it = exposed_.find(parameterName);
    if (it == exposed_.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameterName) {
    auto it = exposed_.find(parameterName);
    if (it == exposed_.end()) return false;
    Apply(it->second, it->second.defaultValue);
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, e] : exposed_) names.push_back(name);
    return names;
}

}  // namespace engine
