#pragma once
// GDK_RatingPlugin is the kit's side of the store-review plug-in: it asks the store for its in-app review
// prompt, and carries the plug-in's rate-us-pressed event, which whoever presents a rating dialog raises
// when the player chose to rate (the stores themselves never say). The event belongs to the running engine,
// so each test engine starts without subscribers.
#include "platform/engine/Event.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_RatingPlugin {
public:
    static void RequestReview();
    // Needs a running engine.
    static engine::Event<>& OnRateUsPressed();
};

}  // namespace OrvikInteractive::RozoVuvOze
