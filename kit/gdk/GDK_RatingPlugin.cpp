/*
 * Forwards review requests to the platform service and keeps the event in an engine service added
 * on first use, so subscribers and raisers share one.
 */
#include "kit/gdk/GDK_RatingPlugin.h"

#include "platform/engine/Engine.h"
#include "platform/services/ReviewRequest.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {
struct RatingEvents {
    engine::Event<> rateUsPressed;
};
}  // namespace

void GDK_RatingPlugin::RequestReview() {
    engine::ReviewRequest::RequestReview();
}

engine::Event<>& GDK_RatingPlugin::OnRateUsPressed() {
    return engine::Engine::Current().GetOrAddService<RatingEvents>()->rateUsPressed;
}

}  // namespace OrvikInteractive::RozoVuvOze
