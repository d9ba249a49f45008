#include "platform/video/VideoSystem.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/video/VideoPlayer.h"

namespace engine {

VideoSystem& VideoSystem::Get() {
    return *Engine::Current().GetOrAddService<VideoSystem>();
}

void VideoSystem::Register(VideoPlayer* player) {
    if (player) players_.emplace_back(player);
}

size_t VideoSystem::playerCount() const {
    size_t n = 0;
    for (auto& p : players_) n += p ? 1 : 0;
    return n;
}

void VideoSystem::OnAnimationUpdate(float) {
    std::erase_if(players_, [](const Ref<VideoPlayer>& p) { return !p; });
    // Video follows real time, not the game's time scale: house ads play while the game is paused. A long
    // stall counts as the engine's longest frame, so the clip is delayed rather than skipped.
    const double delta = std::min(Time::unscaledDeltaTime(), Time::maximumDeltaTime);
    // Players that awaken during this pass (made by a notification handler) join next frame.
    const size_t count = players_.size();
    for (size_t i = 0; i < count; ++i) {
        VideoPlayer* p = players_[i].get();
        if (p && p->isActiveAndEnabled() && p->ReceivesCallbacks()) p->Tick(delta);
    }
}

}  // namespace engine
