/*
 * Decodes a generated one-second clip and checks frame count, timing, rewinding and cancelling.
 * Peek reports the pending frame, Accept makes it current and ConvertCurrent writes its pixels, so
 * the calls come in that order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/video/VideoDecoder.h"
#include "tests/platform/video/ClipFolder.h"

using namespace engine;
using videotest::ClipFolder;

namespace {

class VideoDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the tests can
        // count on having a clip.
        if (!ClipFolder::ToolAvailable()) GTEST_SKIP() << "the ffmpeg command-line tool is not installed";
        clip = folder.Make("clip.mp4", "testsrc=size=96x64:rate=25", 1);
        ASSERT_FALSE(clip.empty()) << "ffmpeg could not make a clip with " << ClipFolder::Encoder();
    }
    ClipFolder folder;
    std::string clip;
};

TEST_F(VideoDecoderTest, DecodesEveryFrameInOrderAndRewindsToTheSame) {
    VideoDecoder d;
    ASSERT_TRUE(d.Open(clip)) << d.error();
    EXPECT_EQ(d.info().frameCount, 25);
    EXPECT_NEAR(d.info().length, 1.0, 1e-6);
    // Four bytes per pixel: 96 * 64 * 4 = 24576.
    std::vector<uint8_t> first(96 * 64 * 4), again(first.size());

    std::vector<double> times;
    while (d.Peek() == VideoDecoder::Status::Frame) {
        times.push_back(d.pendingTime());
        d.Accept();
        // Only the first frame's pixels are kept, to compare with those after the rewind.
        if (times.size() == 1) {
            ASSERT_TRUE(d.ConvertCurrent(first.data(), 96, 64));
        }
    }
    EXPECT_EQ(d.Peek(), VideoDecoder::Status::End) << "and stays at the end";
    ASSERT_EQ(times.size(), 25u);
    EXPECT_DOUBLE_EQ(times.front(), 0.0);
    // At 25 frames per second neighbours are 1 / 25 = 0.04 s apart.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.04, 1e-6) << "frame " << i;

    ASSERT_TRUE(d.Rewind()) << d.error();
    ASSERT_EQ(d.Peek(), VideoDecoder::Status::Frame);
    EXPECT_DOUBLE_EQ(d.pendingTime(), 0.0);
    d.Accept();
    ASSERT_TRUE(d.ConvertCurrent(again.data(), 96, 64));
    EXPECT_EQ(again, first);
}

TEST_F(VideoDecoderTest, CancelledOpenFailsAndSaysSo) {
    VideoDecoder d;
    // A cancel made before Open must still count, so Open may not clear it.
    d.Cancel();
    EXPECT_FALSE(d.Open(clip));
    EXPECT_NE(d.error().find("cancelled"), std::string::npos) << d.error();
    EXPECT_EQ(d.Peek(), VideoDecoder::Status::Error) << "nothing is left open";
}

}  // namespace
