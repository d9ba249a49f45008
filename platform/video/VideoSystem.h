#pragma once
// The engine service that runs the video players. Once a frame, after Update and the routines (so a Play()
// from either shows its first frame in the same frame's render), it hands each enabled player on an active
// object the frame's unscaled time: finished preparations are taken over, notifications raised and playback
// advanced, all on the main thread. Players register themselves when they awake; removed ones drop out.
#include <cstddef>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace engine {

class VideoPlayer;

class VideoSystem : public IEngineSystem {
public:
    // The service of the running engine, made on first use.
    static VideoSystem& Get();

    void Register(VideoPlayer* player);
    void OnAnimationUpdate(float deltaSeconds) override;

    // Players registered and not yet removed.
    size_t playerCount() const;

private:
    std::vector<Ref<VideoPlayer>> players_;
};

}  // namespace engine
