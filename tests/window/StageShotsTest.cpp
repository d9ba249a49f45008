// Pictures taken at a stage (--screenshot-at): the request syntax, the hold before the picture, one picture
// per frame, and what is left when the run ends early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/StageShots.h"

namespace {

// Exercises the request parser and the queue that decides when each picture falls due. Req builds
// requests for the queue tests, while Parse runs the command line parser on a list of words. The
// queue tests hand Observe the current stage names and a rising time, so no window or real clock
// takes part. A request returned by Observe counts as done only after Saved has reported on it.
StageShots::Request Req(const std::string& stage, const std::string& file) {
    auto r = StageShots::Parse(stage, file);
    EXPECT_TRUE(r.has_value()) << stage;
    // The failed expectation above is already recorded, so an empty request stands in and an empty
    // optional is not dereferenced.
    return r.value_or(StageShots::Request{});
}

std::optional<int> Parse(std::vector<std::string> args, AppOptions& o) {
    // Slot 0 holds the program name, as in main. It goes in before the pointers are taken, because
    // inserting can move the strings and leave earlier pointers dangling.
    args.insert(args.begin(), "classday");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // Usage and error text is captured and dropped to keep the test output readable. GoogleTest
    // allows one capture per stream at a time, so both are ended before returning.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return code;
}

}  // namespace

// The hold is optional and "+0" equals leaving it out. NaN has a row of its own because every
// ordered comparison with it is false, so a plain range check could let it through.
TEST(StageShotsTest, ParsesAStageWithAnOptionalHold) {
    const struct {
        const char* stage;
        bool ok;
        const char* name;
        double hold;
    } cases[] = {
        {"corridor", true, "corridor", 0.0},
        {"task+1.5", true, "task", 1.5},
        {"SchoolScene+0", true, "SchoolScene", 0},
        {"", false, "", 0},
        {"+2", false, "", 0},
        {"task+", false, "", 0},
        {"task+-1", false, "", 0},
        {"task+1s", false, "", 0},
        {"task+nan", false, "", 0},
        {"task+4000", false, "", 0},
    };
    for (const auto& c : cases) {
        auto r = StageShots::Parse(c.stage, "out.png");
        // This must stop the test on a mismatch, since the lines below dereference the result.
        ASSERT_EQ(r.has_value(), c.ok) << c.stage;
        if (!r) continue;
        EXPECT_EQ(r->stage, c.name) << c.stage;
        EXPECT_DOUBLE_EQ(r->holdSeconds, c.hold) << c.stage;
        EXPECT_EQ(r->file, "out.png");
    }
    EXPECT_FALSE(StageShots::Parse("task", "").has_value()) << "a picture needs a file";
}

TEST(StageShotsTest, WaitsUntilTheStageHasHeldAndStartsAgainWhenItIsLeft) {
    StageShots shots;
    shots.Add(Req("task+1", "task.png"));
    EXPECT_FALSE(shots.Observe({"SchoolScene", "classroom"}, 0.0));
    // The hold counts from this first sight at 1.0, so one second would be up at 2.0; at 1.6 only
    // 0.6 has passed.
    EXPECT_FALSE(shots.Observe({"SchoolScene", "task"}, 1.0));
    EXPECT_FALSE(shots.Observe({"SchoolScene", "task"}, 1.6));
    // A fade covers the screen: the stage is left, and the wait starts over when it comes back.
    EXPECT_FALSE(shots.Observe({"SchoolScene", "fading"}, 1.8));
    // The count restarts at 2.5, so the picture is due at 3.5 and not at 2.0. Reaching the hold
    // exactly is enough.
    EXPECT_FALSE(shots.Observe({"SchoolScene", "task"}, 2.5));
    EXPECT_FALSE(shots.Observe({"SchoolScene", "task"}, 3.4));
    auto due = shots.Observe({"SchoolScene", "task"}, 3.5);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->file, "task.png");
    EXPECT_FALSE(shots.done()) << "not until the picture is saved";
    EXPECT_FALSE(shots.Observe({"task"}, 4.0)) << "each request is taken once";
    shots.Saved(true);
    EXPECT_TRUE(shots.done());
    EXPECT_FALSE(shots.failed());
}

TEST(StageShotsTest, TakesOnePictureAFrameAndReportsWhatWasNeverReached) {
    StageShots shots;
    shots.Add(Req("SchoolScene", "scene.png"));
    shots.Add(Req("corridor", "corridor.png"));
    shots.Add(Req("classroom+2", "classroom.png"));
    // Both the scene and the player's stage are due in the same frame: the window saves one frame per request.
    auto first = shots.Observe({"SchoolScene", "corridor"}, 10.0);
    // Neither request has a hold, so both are due at first sight and the one added first wins. The
    // other waits for the next call.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->file, "scene.png");
    shots.Saved(true);
    auto second = shots.Observe({"SchoolScene", "corridor"}, 10.1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->file, "corridor.png");
    // A failed save still finishes its request: the corridor is not listed as pending below, but
    // the failure is remembered.
    shots.Saved(false);
    // The classroom is first seen at 11.0 and would be due at 13.0, so it is still open when the
    // run ends.
    EXPECT_FALSE(shots.Observe({"SchoolScene", "classroom"}, 11.0));
    EXPECT_FALSE(shots.done());
    EXPECT_TRUE(shots.failed()) << "a picture that could not be written fails the run";
    EXPECT_EQ(shots.Pending(), "classroom+2");
}

TEST(StageShotsTest, TheCommandLineTakesStageAndFilePairs) {
    AppOptions o;
    // An empty result means the program should go on; a value is the exit code to stop with.
    ASSERT_FALSE(Parse({"--screenshot-at", "corridor", "a.png", "--screenshot-at", "task+1.5", "b.png"}, o));
    ASSERT_EQ(o.stageShots.size(), 2u);
    EXPECT_EQ(o.stageShots[0].stage, "corridor");
    EXPECT_EQ(o.stageShots[0].file, "a.png");
    EXPECT_EQ(o.stageShots[1].stage, "task");
    EXPECT_DOUBLE_EQ(o.stageShots[1].holdSeconds, 1.5);
    EXPECT_EQ(o.stageShots[1].file, "b.png");
    // The first list ends before the file name, the second has a hold that is not a number.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--screenshot-at", "corridor"},
                                         std::vector<std::string>{"--screenshot-at", "task+x", "b.png"}}) {
        AppOptions refused;
        auto code = Parse(bad, refused);
        ASSERT_TRUE(code.has_value()) << bad[1];
        EXPECT_NE(*code, 0) << bad[1];
    }
}
