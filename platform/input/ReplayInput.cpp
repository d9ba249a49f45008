/*
 * Replays recorded frames in order, then leaves the frame untouched.
 */
#include "platform/input/ReplayInput.h"

namespace engine {

void ReplayInput::Sample(InputFrame& frame) {
    if (next_ < samples_.size()) frame = samples_[next_++];
}

}  // namespace engine
