#pragma once
// The ear of the scene. Its static pause and volume act on the whole output: while paused, every source holds
// its position except those with ignoreListenerPause (menu clicks, music meant to go on); volume scales
// everything that is heard. The component itself carries no behaviour: sounds are not placed in space.
#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float value);  // clamped to 0..1
};

}  // namespace engine
