#pragma once
// An input backend that gives back recorded samples, one per frame, in order; past the end, nothing is held.
// A recording keeps each frame's whole sample (InputSystem::current), the on-screen controls of a window
// merged in: those the game raises itself are merged again on top, which changes nothing.
#include <cstddef>
#include <vector>

#include "platform/input/InputFrame.h"

namespace engine {

class ReplayInput : public IInputBackend {
public:
    explicit ReplayInput(std::vector<InputFrame> samples) : samples_(std::move(samples)) {}
    void Sample(InputFrame& frame) override;

private:
    std::vector<InputFrame> samples_;
    std::size_t next_ = 0;
};

}  // namespace engine
