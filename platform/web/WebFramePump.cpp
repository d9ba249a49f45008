/*
 * Chooses at each frame start how web transfers may complete, and shuts the client down with the
 * pump.
 */
#include "platform/web/WebFramePump.h"

#include "platform/engine/LandingLog.h"
#include "platform/web/WebClient.h"

namespace web {

WebFramePump::~WebFramePump() {
    WebClient::Shutdown();
}

void WebFramePump::OnFrameStart() {
    // Replay is tested first, so it wins over lockstep when both hold.
    if (const engine::LandingLog* log = engine::LandingLog::Current(); log && log->replaying())
        WebClient::PumpScheduled(*log);
    else if (engine::Engine::HasCurrent() && engine::Engine::Current().lockstep())
        WebClient::Join();
    else
        WebClient::Poll();
}

void WebFramePump::EnsureRunning() {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().GetOrAddService<WebFramePump>();
}

}  // namespace web
