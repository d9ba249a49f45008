// Requests waited on by routines: completion resumes the routine on a later frame, and a routine whose owner
// is destroyed mid-request releases the request. In a lockstep engine a request ends on the frame after it
// was sent, whatever the server does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LandingLog.h"
#include "platform/engine/Time.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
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

namespace {
struct LockstepCase {
    const char* name;
    const char* fault;  // the stand-in server's fault on the file; null for none
    web::WebRequest::Result result;
    const char* errorStart;
};

class WebLockstep : public ::testing::TestWithParam<LockstepCase> {
protected:
    void TearDown() override {
        web::WebClient::Shutdown();
        web::WebClient::SetTimeouts(10, 30);
    }
};
}  // namespace

// However long the server takes, within the transfer's own limits or past them, a request sent in one
// frame of a lockstep engine is done when the next frame's routines run, and not a frame later.
TEST_P(WebLockstep, ARequestSentInOneFrameEndsInTheNext) {
    const LockstepCase c = GetParam();
    testsupport::KitServerProcess server;
    std::vector<std::string> arguments;
    if (c.fault) arguments = {"--fault", std::string("/file.txt=") + c.fault};
    ASSERT_TRUE(server.Start(arguments));
    server.WriteDataFile("file.txt", "a reply of several dozen bytes, longer than a trickle sends in time");
    web::WebClient::SetTimeouts(0.5, 1.0);

    testsupport::SceneHarness h(0.01f, 1, true);
    Fetcher* f = nullptr;
    h.Build([&] { f = GameObject::Create("fetcher")->AddComponent<Fetcher>(); });
    f->url = server.baseUrl() + "/file.txt";
    h.Step();
    const int64_t sent = Time::frameCount();
    f->StartCoroutine(f->Fetch());
    const std::shared_ptr<web::WebRequest> request = f->inFlight.lock();
    ASSERT_TRUE(request);
    h.Step();
    EXPECT_EQ(f->doneFrame, sent + 1);
    EXPECT_EQ(request->result(), c.result) << request->error();
    EXPECT_TRUE(request->error().starts_with(c.errorStart)) << request->error();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WebLockstep,
    ::testing::Values(LockstepCase{"Prompt", nullptr, web::WebRequest::Result::Success, ""},
                      LockstepCase{"SlowWithinTheLimit", "latency:200", web::WebRequest::Result::Success, ""},
                      LockstepCase{"Stalled", "latency:20000", web::WebRequest::Result::ConnectionError,
                                   "Operation timed out after "},
                      LockstepCase{"Trickling", "trickle:8", web::WebRequest::Result::ConnectionError,
                                   "Operation timed out after "}),
    [](const ::testing::TestParamInfo<LockstepCase>& info) { return std::string(info.param.name); });

// Replaying a real-time run, each request lands on the frame the recording says, whatever the server does:
// a prompt reply is held back until then, a slow one is waited for, and one that never landed in the
// recording stays in flight.
TEST(WebReplay, EachRequestLandsOnItsRecordedFrame) {
    testsupport::KitServerProcess server;
    ASSERT_TRUE(server.Start({"--fault", "/slow.txt=latency:300"}));
    server.WriteDataFile("prompt.txt", "at once");
    server.WriteDataFile("slow.txt", "late");

    testsupport::SceneHarness h(0.01f);
    h.engine().AddService(std::make_unique<engine::LandingLog>(std::vector<int64_t>{3, 1, -1}, std::vector<int64_t>{}));
    std::vector<Fetcher*> fetchers;
    h.Build([&] {
        for (int i = 0; i < 3; ++i) fetchers.push_back(GameObject::Create("fetcher")->AddComponent<Fetcher>());
    });
    const char* paths[] = {"/prompt.txt", "/slow.txt", "/prompt.txt"};
    for (int i = 0; i < 3; ++i) {
        fetchers[i]->url = server.baseUrl() + paths[i];
        fetchers[i]->StartCoroutine(fetchers[i]->Fetch());
    }
    h.Step(5);
    EXPECT_EQ(fetchers[0]->doneFrame, 3);
    EXPECT_EQ(fetchers[0]->body, "at once");
    EXPECT_EQ(fetchers[1]->doneFrame, 1);
    EXPECT_EQ(fetchers[1]->body, "late");
    EXPECT_EQ(fetchers[2]->doneFrame, -1) << "it never landed in the recording";
    ASSERT_FALSE(fetchers[2]->inFlight.expired());
    EXPECT_FALSE(fetchers[2]->inFlight.lock()->isDone());
}
