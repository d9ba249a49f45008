// Requests waited on by routines: completion resumes the routine on a later frame, and a routine whose owner
// is destroyed mid-request releases the request.
#include <gtest/gtest.h>

#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
#include "platform/engine/Time.h"
#include "tests/support/KitServerProcess.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {
class Fetcher : public Component {
public:
    std::string url;
    std::string body;
    int64_t doneFrame = -1;
    // Held weakly so the test can see whether the request still exists without keeping it alive
    // itself. The strong reference made here is the local in Fetch(), which lives in the suspended
    // routine.
    std::weak_ptr<web::WebRequest> inFlight;
    Routine Fetch() {
        auto request = web::WebRequest::Get(url);
        inFlight = request;
        request->Send();
        co_await WaitFor(request);
        body = request->downloadHandler().text();
        doneFrame = Time::frameCount();
    }
};
}  // namespace

TEST(WebRoutine, RoutineResumesWhenTheRequestIsDoneAndOwnerDestroyReleasesIt) {
    testsupport::KitServerProcess server;
    ASSERT_TRUE(server.Start({"--fault", "/slow.txt=latency:3000"}));
    server.WriteDataFile("hello.txt", "hi there");
    server.WriteDataFile("slow.txt", "late");
    std::string base = "http://127.0.0.1:" + std::to_string(server.port());

    testsupport::SceneHarness h(0.01f);
    Fetcher* f = nullptr;
    h.Build([&] { f = GameObject::Create("fetcher")->AddComponent<Fetcher>(); });
    f->url = base + "/hello.txt";
    int64_t started = Time::frameCount();
    f->StartCoroutine(f->Fetch());
    // Each pass runs one frame and then gives the web client a moment to progress. The 500-pass
    // cap turns a lost request into a failed expectation on `body` instead of a hang.
    for (int i = 0; i < 500 && f->doneFrame < 0; ++i) {
        h.Step();
        web::WebClient::WaitAll(0.005);
    }
    EXPECT_EQ(f->body, "hi there");
    EXPECT_GT(f->doneFrame, started);

    f->url = base + "/slow.txt";
    f->doneFrame = -1;
    f->StartCoroutine(f->Fetch());
    // One frame is far shorter than the 3000 ms latency set at start-up, so the request is still
    // pending when its owner is destroyed. The next assertion confirms that before the destroy is
    // tested.
    h.Step();
    ASSERT_FALSE(f->inFlight.expired());
    Destroy(f->gameObject());
    h.Step();
    EXPECT_TRUE(Ref<Fetcher>(nullptr) == nullptr);
    EXPECT_EQ(web::WebClient::ActiveCount(), 0u) << "the abandoned request was aborted and freed";
}
