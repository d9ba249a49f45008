#pragma once
// Drives the web client from the frame loop: finished transfers complete at the start of each frame, on the
// main thread, before any routine checks whether its request is done. Sending a request while an engine runs
// adds the pump to that engine. A lockstep engine joins the transfers in flight instead of polling them.
#include "platform/engine/Engine.h"

namespace web {

class WebFramePump : public engine::IEngineSystem {
public:
    // The run is over: transfers still in flight are aborted, which also removes their part files, so a
    // game that quits mid-download leaves nothing half-written behind.
    ~WebFramePump() override;
    void OnFrameStart() override;
    static void EnsureRunning();
};

}  // namespace web
