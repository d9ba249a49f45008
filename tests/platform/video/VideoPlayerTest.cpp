/*
 * Runs a VideoPlayer inside a stepped scene and checks the pictures, positions and events that
 * come out of it. The clips are made once with the ffmpeg tool and shared, while each test gets
 * its own SceneHarness. A test builds a player, attaches counters to its events and steps frames
 * until the background preparation has landed. From there on it counts steps, because the position
 * follows the harness's frame time and not the real clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "platform/engine/Time.h"
#include "platform/render/RenderTexture.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoSystem.h"
#include "tests/platform/video/ClipFolder.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;
using videotest::ClipFolder;

namespace {

constexpr float kFrame = 0.05f;  // two engine frames for each frame of the 10 fps clips

struct Clips {
    ClipFolder folder;
    std::string testsrc;  // 2 s, 160 × 90, 10 fps, a moving pattern
    std::string halves;   // 1 s, 160 × 90: blue upper half, red lower half
    std::string wide;     // 0.4 s, 2560 × 144
    std::string problem;  // why the clips are missing
};

// Makes the clips on first use only. The static c exists before the lambda fills it, and a failure
// stays in problem, so later tests skip with the same reason instead of running ffmpeg again.
Clips& SharedClips() {
    static Clips c;
    static const bool made = [] {
        if (!ClipFolder::ToolAvailable()) {
            c.problem = "the ffmpeg command-line tool is not installed (scripts/setup installs it)";
            return false;
        }
        c.testsrc = c.folder.Make("testsrc.mp4", "testsrc=size=160x90:rate=10", 2);
        // The picture starts all red and the box then paints rows 0 to 44 of 90 blue, so the
        // colours meet in the middle and an upside-down copy can be told from a correct one.
        c.halves = c.folder.Make("halves.mp4", "color=c=red:size=160x90:rate=10", 1,
                                 "drawbox=x=0:y=0:w=160:h=45:color=blue:t=fill");
        // 0.4 s at 5 fps is two pictures, enough for tests that look only at this clip's size.
        c.wide = c.folder.Make("wide.mp4", "testsrc=size=2560x144:rate=5", 0.4);
        if (c.testsrc.empty() || c.halves.empty() || c.wide.empty())
            c.problem = "ffmpeg could not make the test clips with " + ClipFolder::Encoder();
        return c.problem.empty();
    }();
    (void)made;
    return c;
}

// What a player has told its listeners.
struct Notes {
    int prepared = 0, loops = 0, errors = 0;
    std::string lastError;
    // The handlers capture this, so a Notes has to stay at its address for as long as the player
    // can raise events.
    explicit Notes(VideoPlayer* p) {
        p->prepareCompleted.Add(this, 1, [this](VideoPlayer*) { ++prepared; });
        p->loopPointReached.Add(this, 2, [this](VideoPlayer*) { ++loops; });
        p->errorReceived.Add(this, 3, [this](VideoPlayer*, std::string m) {
            ++errors;
            lastError = std::move(m);
        });
    }
};

class VideoPlayerTest : public ::testing::Test {
protected:
    // Skipping returns before the harness is made, and GoogleTest then leaves out the test body,
    // so no body runs with a null h.
    void SetUp() override {
        if (!SharedClips().problem.empty()) GTEST_SKIP() << SharedClips().problem;
        h = std::make_unique<SceneHarness>(kFrame);
    }

    const Clips& clips() { return SharedClips(); }

    // Both the url and setup are applied inside Build, so options such as playOnAwake are set
    // before the first step. The pointer is borrowed from the scene and must not be used after
    // h.reset().
    VideoPlayer* MakePlayer(const std::string& url, const std::function<void(VideoPlayer&)>& setup = {}) {
        VideoPlayer* p = nullptr;
        h->Build([&] {
            p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
            p->url = url;
            if (setup) setup(*p);
        });
        return p;
    }

    // Preparing runs on a worker in real time, so frames go on (with a breath of real time) until it has
    // reported back.
    bool StepUntil(const std::function<bool()>& done) {
        // The limit is in real time because the worker is. A preparation that never reports back
        // fails the test after 20 s instead of hanging it.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before stepping, so one that already holds costs no frame and
        // leaves later step counts exact.
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            h->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Prepared(VideoPlayer* p) {
        p->Prepare();
        // Waits for the state and not for an event, so a file that fails to open shows up here as
        // a false after the full wait.
        return StepUntil([p] { return p->isPrepared(); });
    }
    // Prepared, then playing with the first frame on show at position 0.
    bool Started(VideoPlayer* p) {
        if (!Prepared(p)) return false;
        p->Play();
        // This step puts frame 0 up without moving the clock. After it, n more steps mean a
        // position of n × 0.05 s, which the numbers in the tests below build on.
        h->Step();
        return p->frame() == 0;
    }

    std::unique_ptr<SceneHarness> h;
};

TEST_F(VideoPlayerTest, PrepareProbesTheFileAndAnnouncesInALaterFrame) {
    VideoPlayer* p = MakePlayer(clips().testsrc);
    Notes n(p);
    p->Prepare();
    EXPECT_EQ(n.prepared, 0) << "never from inside the call";
    ASSERT_TRUE(StepUntil([&] { return n.prepared > 0; }));
    EXPECT_EQ(n.prepared, 1);
    EXPECT_TRUE(p->isPrepared());
    EXPECT_NEAR(p->length(), 2.0, 0.05);
    // 2 s at 10 fps.
    EXPECT_EQ(p->frameCount(), 20);
    EXPECT_NEAR(p->frameRate(), 10.0, 1e-6);
    EXPECT_EQ(p->width(), 160);
    EXPECT_EQ(p->height(), 90);
    // -1 means that no picture has been shown yet; preparing alone does not put one up.
    EXPECT_EQ(p->frame(), -1);
    EXPECT_FALSE(p->isPlaying());

    // A view rebuilt with the same file listens again and must hear it again.
    p->Prepare();
    // Even with the file already open, the event waits for the next frame and is not raised inside
    // Prepare().
    EXPECT_EQ(n.prepared, 1);
    h->Step();
    EXPECT_EQ(n.prepared, 2);
}

TEST_F(VideoPlayerTest, PlaysOnUnscaledTimeAndReachesTheEndOnce) {
    VideoPlayer* p = MakePlayer(clips().testsrc);
    Notes n(p);
    ASSERT_TRUE(Prepared(p));
    // With a scale of 0 the scaled clock stands still, so any progress below must come from
    // unscaled time.
    Time::SetTimeScale(0.0f);  // the game is paused behind an ad
    h->Step();
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    h->Step();
    ASSERT_EQ(p->frame(), 0);
    EXPECT_DOUBLE_EQ(p->time(), 0.0);

    struct Mark {
        int steps;  // since the first frame
        int64_t frame;
    };
    int stepped = 0;
    // The frame is the position times 10, rounded down: 1 step is 0.05 s and still frame 0, 2
    // steps are 0.1 s and frame 1, 7 are 0.35 s and frame 3, 39 are 1.95 s and frame 19.
    for (Mark m : {Mark{1, 0}, Mark{2, 1}, Mark{7, 3}, Mark{39, 19}}) {
        // The marks count from the first frame, so only the difference is stepped: 1, 1, 5 and
        // then 32.
        h->Step(m.steps - stepped);
        stepped = m.steps;
        SCOPED_TRACE("after " + std::to_string(m.steps) + " frames");
        EXPECT_EQ(p->frame(), m.frame);
        EXPECT_NEAR(p->time(), m.steps * kFrame, 1e-4);
        EXPECT_EQ(n.loops, 0);
    }
    // The 40th step reaches 40 × 0.05 = 2.0 s, the length of the clip.
    h->Step();
    EXPECT_EQ(n.loops, 1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frame(), 19) << "the last frame stays";
    // Another second of frames must neither report the end again nor push the time beyond 2.0 s.
    h->Step(20);
    EXPECT_EQ(n.loops, 1);
    EXPECT_NEAR(p->time(), 2.0, 1e-4);
    EXPECT_EQ(n.errors, 0);
}

TEST_F(VideoPlayerTest, LoopingStartsOverAndReportsEachPass) {
    VideoPlayer* p = MakePlayer(clips().testsrc, [](VideoPlayer& v) { v.isLooping = true; });
    Notes n(p);
    ASSERT_TRUE(Started(p));
    // 40 steps are exactly one pass, so the position wraps to 0 and the first picture is back in
    // the same step that reports the loop.
    h->Step(40);
    EXPECT_EQ(n.loops, 1);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->frame(), 0);
    EXPECT_NEAR(p->time(), 0.0, 1e-4);
    // 25 steps into the second pass is 1.25 s, which is frame 12; the 15 after that complete its
    // 40.
    h->Step(25);
    EXPECT_EQ(p->frame(), 12);
    h->Step(15);
    EXPECT_EQ(n.loops, 2);
}

TEST_F(VideoPlayerTest, FrameBufferShowsTheCurrentPicture) {
    VideoPlayer* p = MakePlayer(clips().testsrc);
    ASSERT_TRUE(Started(p));
    // Kept as a copy, so it still holds the first picture once the player has moved on.
    const std::vector<uint8_t> first = p->currentFrameRGBA();
    ASSERT_EQ(first.size(), 160u * 90u * 4u);
    EXPECT_EQ(p->frameWidth(), 160);
    EXPECT_EQ(p->frameHeight(), 90);
    // A buffer of nothing but zeros would have the right size too, so this shows that a picture
    // was really written.
    EXPECT_NE(std::count(first.begin(), first.end(), 0), static_cast<std::ptrdiff_t>(first.size()));
    h->Step(10);
    EXPECT_EQ(p->frame(), 5);
    EXPECT_NE(p->currentFrameRGBA(), first);

    // Very wide sources are shown scaled down, keeping their aspect.
    VideoPlayer* wide = MakePlayer(clips().wide);
    ASSERT_TRUE(Started(wide));
    EXPECT_EQ(wide->width(), 2560);
    // The width is halved from 2560 to 1280, and the height with it from 144 to 72.
    EXPECT_EQ(wide->frameWidth(), VideoPlayer::kMaxFrameWidth);
    EXPECT_EQ(wide->frameHeight(), 72);
    EXPECT_EQ(wide->currentFrameRGBA().size(), 1280u * 72u * 4u);
}

TEST_F(VideoPlayerTest, TargetTextureGetsUprightFramesAndCanBeReleased) {
    // 32 × 18 has the same 16:9 shape as the 160 × 90 clip. The player takes its frame size from
    // the target, as the checks on frameWidth and frameHeight show.
    auto tex = std::make_shared<RenderTexture>(32, 18);
    VideoPlayer* p = MakePlayer(clips().halves, [&](VideoPlayer& v) { v.targetTexture = tex; });
    const uint64_t before = tex->version();
    ASSERT_TRUE(Started(p));
    ASSERT_TRUE(tex->IsCreated());
    EXPECT_GT(tex->version(), before);
    EXPECT_EQ(p->frameWidth(), 32);
    EXPECT_EQ(p->frameHeight(), 18);

    // Rows run from the bottom up: the first row is the red lower half, the last the blue upper half.
    const uint8_t* bottom = tex->data() + 16 * 4;
    // Row 17 is the last of 18, so the pixel is 17 × 32 + 16 = 560 and its first byte 2240.
    const uint8_t* top = tex->data() + (17 * 32 + 16) * 4;
    // Video coding and colour conversion do not return pure red and blue exactly, hence the wide
    // margins; alpha is not coded and must be exactly 255.
    EXPECT_GT(bottom[0], 200);
    EXPECT_LT(bottom[2], 60);
    EXPECT_LT(top[0], 60);
    EXPECT_GT(top[2], 200);
    EXPECT_EQ(top[3], 255);

    p->ReleaseTarget();
    EXPECT_FALSE(tex->IsCreated());
    EXPECT_TRUE(p->currentFrameRGBA().empty());
    // Two steps reach 0.1 s and so frame 1. After one step frame 0 would still be current and no
    // new picture would be due.
    h->Step(2);  // the next frame is due
    EXPECT_TRUE(tex->IsCreated()) << "playing on allocates again";
}

TEST_F(VideoPlayerTest, StopOrTheEndThenPlayReplaysFromTheStart) {
    VideoPlayer* p = MakePlayer(clips().testsrc);
    Notes n(p);
    ASSERT_TRUE(Started(p));
    const std::vector<uint8_t> first = p->currentFrameRGBA();
    // Stops at 1.0 s, halfway through, so there is a position to throw away.
    h->Step(20);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frame(), -1);
    EXPECT_DOUBLE_EQ(p->time(), 0.0);
    EXPECT_TRUE(p->isPrepared()) << "the file stays open";
    h->Step(3);
    EXPECT_EQ(p->frame(), -1);

    p->Play();
    h->Step();
    EXPECT_EQ(p->frame(), 0);
    // Equal bytes show that decoding really went back to the start, not just the counters.
    EXPECT_EQ(p->currentFrameRGBA(), first);
    h->Step(40);
    EXPECT_EQ(n.loops, 1);

    // At the end a plain Play() is the replay.
    p->Play();
    h->Step();
    EXPECT_EQ(p->frame(), 0);
    EXPECT_DOUBLE_EQ(p->time(), 0.0);
    EXPECT_EQ(p->currentFrameRGBA(), first);
    h->Step(40);
    EXPECT_EQ(n.loops, 2);
}

TEST_F(VideoPlayerTest, PauseAndInactiveObjectsHoldThePosition) {
    VideoPlayer* p = MakePlayer(clips().testsrc);
    Notes n(p);
    ASSERT_TRUE(Started(p));
    h->Step(10);
    p->Pause();
    h->Step(10);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_NEAR(p->time(), 0.5, 1e-4);
    EXPECT_EQ(p->frame(), 5);
    p->Play();
    // The first step after Play() does not move the clock, so five steps add 4 × 0.05 = 0.2 s to
    // 0.5 s.
    h->Step(5);  // the first frame resumes where it was
    EXPECT_NEAR(p->time(), 0.7, 1e-4);
    EXPECT_EQ(p->frame(), 7);

    p->gameObject()->SetActive(false);
    h->Step(100);  // well past the end
    EXPECT_NEAR(p->time(), 0.7, 1e-4);
    EXPECT_EQ(n.loops, 0);
    p->gameObject()->SetActive(true);
    // Unlike Play() after a pause, reactivating costs no extra frame: the first step already adds
    // 0.05 s to 0.7 s.
    h->Step();
    EXPECT_NEAR(p->time(), 0.75, 1e-4);
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(VideoPlayerTest, PlayWithoutPrepareOrOnAwakeStartsOnceReady) {
    VideoPlayer* asked = MakePlayer(clips().testsrc);
    Notes n(asked);
    asked->Play();
    // isPlaying() answers true as soon as playing is asked for, before there is anything to show.
    EXPECT_TRUE(asked->isPlaying());
    EXPECT_FALSE(asked->isPrepared());
    VideoPlayer* awake = MakePlayer(clips().testsrc, [](VideoPlayer& v) { v.playOnAwake = true; });
    VideoPlayer* idle = MakePlayer(clips().testsrc);

    ASSERT_TRUE(StepUntil([&] { return asked->frame() >= 0; }));
    EXPECT_EQ(n.prepared, 1);
    EXPECT_EQ(asked->frame(), 0);
    EXPECT_DOUBLE_EQ(asked->time(), 0.0) << "the time spent preparing does not count";
    EXPECT_TRUE(awake->isPlaying());
    // Each player prepares on its own, so awake may be ready before or after asked and gets its
    // own wait.
    ASSERT_TRUE(StepUntil([&] { return awake->frame() >= 0; }));
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_FALSE(idle->isPreparing()) << "playOnAwake is off by default";
}

TEST_F(VideoPlayerTest, BadFilesAndUrlsAreReportedAndTheRecoveryWorks) {
    const ClipFolder& f = clips().folder;
    std::string half;
    {
        std::ifstream in(clips().testsrc, std::ios::binary);
        half.assign(std::istreambuf_iterator<char>(in), {});
        // The first half of a real clip begins just as a good file does, so its opening bytes
        // alone do not give it away.
        half.resize(half.size() / 2);
    }
    struct Case {
        const char* name;
        std::string url;
        const char* says;
    } cases[] = {
        {"missing file", f.PathFor("absent.mp4"), "No such file"},
        {"text file", f.Write("garbage.mp4", std::string(4000, 'x') + "this is not a video\n"), "garbage.mp4"},
        {"empty file", f.Write("empty.mp4", ""), "empty.mp4"},
        {"cut in half", f.Write("half.mp4", half), "half.mp4"},
        {"directory", f.PathFor(""), "cannot open"},
        {"no url", "", "url is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoPlayer* p = MakePlayer(c.url);
        Notes n(p);
        p->Play();
        ASSERT_TRUE(StepUntil([&] { return n.errors > 0; }));
        // Five more frames give a second report of the same failure the chance to show up.
        h->Step(5);
        EXPECT_EQ(n.errors, 1);
        EXPECT_EQ(n.prepared, 0);
        EXPECT_FALSE(p->isPrepared());
        EXPECT_FALSE(p->isPlaying());
        EXPECT_NE(n.lastError.find("VideoPlayer"), std::string::npos) << n.lastError;
        EXPECT_NE(n.lastError.find(c.says), std::string::npos) << n.lastError;
        EXPECT_TRUE(h->log().Contains(n.lastError));
        RecordProperty(c.name, n.lastError);

        // The same player is used again, so the failed attempt must not leave it stuck; the error
        // count staying at 1 shows that the old failure is not repeated.
        p->url = clips().testsrc;
        EXPECT_TRUE(Prepared(p)) << "a good file afterwards plays";
        EXPECT_EQ(n.errors, 1);
    }
}

TEST_F(VideoPlayerTest, DestroyedOrRepointedMidPrepareIsSafe) {
    int heard = 0;
    for (int i = 0; i < 8; ++i) {
        VideoPlayer* p = MakePlayer(clips().testsrc);
        // The listener is keyed on heard, which outlives the players, so a late announcement would
        // be counted and not lost.
        p->prepareCompleted.Add(&heard, 1, [&](VideoPlayer*) { ++heard; });
        p->Prepare();
        Destroy(p->gameObject());
        if (i % 2) h->Step();  // half are removed at once, half after their worker may have finished
    }
    // Lets the pending removals and the workers' results go through before checking that nobody
    // was called and that the system holds no player.
    h->Step(3);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(VideoSystem::Get().playerCount(), 0u);

    VideoPlayer* p = MakePlayer(clips().testsrc);
    Notes n(p);
    p->Prepare();
    // The first file may still be opening here. Its result has to be dropped, and the width of
    // 2560 below proves that the second file won.
    p->url = clips().wide;
    p->Prepare();
    ASSERT_TRUE(StepUntil([&] { return n.prepared > 0; }));
    h->Step(3);
    EXPECT_EQ(n.prepared, 1) << "only the file asked for last";
    EXPECT_EQ(p->width(), 2560);

    // Pointing a prepared player elsewhere leaves it unprepared and stopped.
    p->Play();
    h->Step();
    p->url = clips().testsrc;
    h->Step();
    EXPECT_FALSE(p->isPrepared());
    EXPECT_FALSE(p->isPlaying());
}

// Asks its player to prepare from Update, before the video pass of the same frame runs.
class PrepareInUpdate : public Component {
public:
    Ref<VideoPlayer> player;
    // Keeps it to one request, since Update runs again in the second step and repeated Prepare()
    // calls can announce again.
    bool asked = false;
    void Update() override {
        if (asked || !player) return;
        asked = true;
        player->Prepare();
    }
};

// In lockstep the preparation lands on the first video pass of a frame after the one that asked for it,
// however long the worker takes: before a frame's pass (between frames) or during it (in Update) alike. A
// bad file's error lands the same way.
TEST_F(VideoPlayerTest, InLockstepAPreparationLandsOnTheNextFrame) {
    // The harness from SetUp has to be gone before the next is made. The assignment alone would
    // build the new one first, and two would then share the engine's global state.
    h.reset();
    h = std::make_unique<SceneHarness>(kFrame, 1, true);
    VideoPlayer* between = MakePlayer(clips().testsrc);
    VideoPlayer* missing = MakePlayer(clips().folder.PathFor("absent.mp4"));
    VideoPlayer* inUpdate = MakePlayer(clips().wide);
    Notes b(between), m(missing), u(inUpdate);
    between->Prepare();
    missing->Prepare();
    // The player is assigned inside Build, so it is in place when the first Update runs during the
    // next step.
    h->Build([&] { GameObject::Create("asker")->AddComponent<PrepareInUpdate>()->player = inUpdate; });
    // between and missing were asked before this frame, so both land in its video pass. inUpdate
    // is asked during the frame and has to wait for the next one.
    h->Step();
    EXPECT_EQ(b.prepared, 1);
    EXPECT_EQ(m.errors, 1);
    EXPECT_EQ(u.prepared, 0) << "asked for in this very frame";
    EXPECT_TRUE(inUpdate->isPreparing());
    h->Step();
    EXPECT_EQ(u.prepared, 1);
    EXPECT_EQ(inUpdate->width(), 2560);
}

TEST_F(VideoPlayerTest, EngineShutdownMidPrepareOrPlayIsSafe) {
    VideoPlayer* p = MakePlayer(clips().testsrc);
    p->Prepare();
    h.reset();  // while the worker is opening the file

    h = std::make_unique<SceneHarness>(kFrame);
    // The test keeps no reference to the texture, so letting go of it is part of the shutdown too.
    p = MakePlayer(clips().testsrc, [](VideoPlayer& v) { v.targetTexture = std::make_shared<RenderTexture>(16, 9); });
    ASSERT_TRUE(Started(p));
    h->Step(3);
    h.reset();
    // Getting this far without a crash or a hang is the result.
    SUCCEED();
}

}  // namespace
