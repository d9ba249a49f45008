/*
 * Keeps the request count and the optional handler in one ReviewState service of the current
 * engine, so every function here needs a running engine.
 */
#include "platform/services/ReviewRequest.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
struct ReviewState {
    int count = 0;
    std::function<void()> handler;
};
ReviewState& State() {
    return *Engine::Current().GetOrAddService<ReviewState>();
}
}  // namespace

void ReviewRequest::RequestReview() {
    ReviewState& state = State();
    ++state.count;
    Log::Info(std::string(kLogMessage) + " (" + std::to_string(state.count) + " in this run)");
    // Runs last, so a handler that reads requestCount() already sees this request included.
    if (state.handler) state.handler();
}

int ReviewRequest::requestCount() {
    return State().count;
}

void ReviewRequest::SetHandler(std::function<void()> handler) {
    State().handler = std::move(handler);
}

}  // namespace engine
