#pragma once
// ReviewRequest asks the store for its in-app review prompt. The stores decide themselves whether the prompt
// appears, and never tell the app whether the player rated, so the request has no result. On the desktop
// nothing opens: the request is logged and counted, which is what the kit's review rules are tested by.
#include <functional>

namespace engine {

class ReviewRequest {
public:
    static constexpr const char* kLogMessage = "Review: in-app review requested";

    static void RequestReview();
    // Requests made in the running engine.
    static int requestCount();
    // Called on each request after it is counted (a window presenter, a test); nullptr removes it.
    static void SetHandler(std::function<void()> handler);
};

}  // namespace engine
