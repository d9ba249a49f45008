/*
 * Tests reading and writing WAV files in memory. The Wav struct builds a small file byte by byte
 * from its fields, and tests damage it either by changing fields before it is written or by
 * editing the finished bytes. FromWav must decode the good forms and refuse each damaged one with
 * a matching reason. ToWav output is read back, and WavShapeOf must give the same shape from a
 * prefix of the file. Byte offsets in the tests rely on the default layout: "fmt " at 12, "data"
 * at 36, samples at 44.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Writes a WAV file the way encoders do; fields can be spoilt afterwards.
struct Wav {
    // The defaults describe mono 16-bit PCM; format 1 is the PCM tag.
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 8000;
    // Chosen for exact results when divided by 32768: 0, 0.5, -1 and 32767/32768, the last being
    // the largest value 16 bits can reach.
    std::vector<int16_t> samples{0, 16384, -32768, 32767};
    bool extensible = false;
    bool oddChunkFirst = false;  // an odd-sized LIST chunk with its pad byte before "fmt "

    // With the defaults the result is 52 bytes: a 12-byte RIFF header, 24 for the format chunk, 8
    // for the data chunk's header and 8 for four samples.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b;
        // WAV numbers are little-endian, so the low byte goes first; u32 is built from two such
        // halves, low half first.
        auto u16 = [&](uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
        auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
        auto tag = [&](const char* t) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
        };
        tag("RIFF");
        u32(0);  // patched below
        tag("WAVE");
        if (oddChunkFirst) {
            tag("LIST");
            // The size says 3 although 4 bytes follow: RIFF pads chunks to an even length without
            // counting the pad. A reader that skips just 3 bytes would look for "fmt " one byte
            // too early.
            u32(3);
            for (uint8_t c : {'a', 'b', 'c', '\0'}) b.push_back(c);
        }
        tag("fmt ");
        // The extensible form adds 24 bytes to the basic 16: a 2-byte extension size and the 22
        // bytes it announces.
        u32(extensible ? 40 : 16);
        // 0xFFFE says that the real format is found in the extension, where it is written below.
        u16(extensible ? 0xFFFE : format);
        u16(channels);
        u32(rate);
        // Bytes per second, then bytes per frame: 8000 * 1 * 16 / 8 = 16000 and 1 * 16 / 8 = 2 by
        // default.
        u32(rate * channels * bits / 8);
        u16(channels * bits / 8);
        u16(bits);
        if (extensible) {
            u16(22);
            u16(bits);  // valid bits
            u32(0);     // channel mask
            u16(format);
            // Fills the 16-byte subformat field, whose first two bytes are the format just
            // written.
            for (int i = 0; i < 14; ++i) b.push_back(0);
        }
        tag("data");
        // Samples are written as two bytes each whatever bits says, so changing bits alters the
        // header and not the data.
        u32(static_cast<uint32_t>(samples.size() * 2));
        for (int16_t s : samples) u16(static_cast<uint16_t>(s));
        // The RIFF size leaves out the tag and the size field itself: 52 - 8 = 44 for the default
        // file.
        uint32_t riff = static_cast<uint32_t>(b.size() - 8);
        std::memcpy(b.data() + 4, &riff, 4);
        return b;
    }
};

}  // namespace

TEST(AudioClipWav, Reads16BitPcmInItsCommonForms) {
    testsupport::SceneHarness h;
    for (bool extensible : {false, true}) {
        for (bool odd : {false, true}) {
            SCOPED_TRACE(std::string(extensible ? "extensible" : "plain") + (odd ? ", odd chunk first" : ""));
            Wav w;
            w.extensible = extensible;
            w.oddChunkFirst = odd;
            std::string error;
            auto clip = AudioClip::FromWav(w.Bytes(), "beep", &error);
            ASSERT_NE(clip, nullptr) << error;
            EXPECT_EQ(clip->name(), "beep");
            EXPECT_EQ(clip->samples(), 4);
            EXPECT_EQ(clip->frequency(), 8000);
            EXPECT_FLOAT_EQ(clip->length(), 4.0f / 8000.0f);
            EXPECT_EQ(clip->data(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
        }
    }
    Wav stereo;
    // The same four samples now make two frames, so frame 1, channel 0 is the third one, -32768,
    // which reads as -1.
    stereo.channels = 2;
    auto clip = AudioClip::FromWav(stereo.Bytes());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f);
}

TEST(AudioClipWav, RefusesDamagedOrUnsupportedFiles) {
    testsupport::SceneHarness h;
    const std::vector<uint8_t> good = Wav{}.Bytes();
    auto cut = [&](size_t n) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    };
    // Changes fields before writing, so the sizes derived from them still agree; patched, below,
    // changes one finished byte and leaves everything else as it was.
    auto spoilt = [](auto change) {
        Wav w;
        change(w);
        return w.Bytes();
    };
    auto patched = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    std::vector<uint8_t> dataFirst(good.begin(), good.begin() + 12);  // "data" before "fmt "
    // Moves the data chunk, from byte 36 on, ahead of the format chunk at 12 to 36. The total
    // length is the same, so the RIFF size still holds and the order is the single fault.
    for (size_t i = 36; i < good.size(); ++i) dataFirst.push_back(good[i]);
    for (size_t i = 12; i < 36; ++i) dataFirst.push_back(good[i]);
    std::vector<uint8_t> riffSaysLess = good;  // the RIFF size stops inside the data chunk
    // 44 becomes 40, so the RIFF data ends at byte 48 while the data chunk runs to 52.
    riffSaysLess[4] = static_cast<uint8_t>(riffSaysLess[4] - 4);
    std::vector<uint8_t> noData = cut(36);
    // 36 - 8 = 28 matches the shortened file; otherwise it would be refused as truncated, not for
    // its missing data chunk.
    noData[4] = 28;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Each entry carries the reason expected for it. Byte 32, patched in the block size case, is
    // the low byte of the bytes-per-frame field: 4 is wrong for mono 16-bit, where it is 2.
    const Case cases[] = {
        {"empty", {}, "header is truncated"},
        {"header cut short", cut(10), "header is truncated"},
        {"format chunk cut short", cut(30), "truncated"},
        {"data chunk cut short", cut(good.size() - 3), "truncated"},
        {"RIFF size stops inside the data", riffSaysLess, "data chunk is truncated"},
        {"not RIFF", patched(0, 'X'), "not a RIFF/WAVE file"},
        {"8-bit", spoilt([](Wav& w) { w.bits = 8; }), "only 16-bit"},
        {"float samples", spoilt([](Wav& w) { w.format = 3; }), "not PCM"},
        {"extensible float", spoilt([](Wav& w) { w.extensible = true, w.format = 3; }), "not PCM"},
        {"no channels", spoilt([](Wav& w) { w.channels = 0; }), "channel count"},
        {"rate out of range", spoilt([](Wav& w) { w.rate = 10; }), "sample rate"},
        {"block size lies", patched(32, 4), "block size"},
        {"half a frame of data", spoilt([](Wav& w) {
             // Three samples are 6 bytes, one and a half stereo frames of 4 bytes.
             w.channels = 2, w.samples = {1, 2, 3};
         }),
         "inside a frame"},
        {"no samples", spoilt([](Wav& w) { w.samples.clear(); }), "no samples"},
        {"data before format", dataFirst, "before the format chunk"},
        {"no data chunk", noData, "no data chunk"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(k.bytes, "bad", &error), nullptr);
        // Matching the reason shows that the intended check refused the file, not an earlier one.
        EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(h.log().Contains("AudioClip 'bad' is not a usable WAV file"));
}

TEST(AudioClipWav, WrittenFilesReadBackAndTheirShapeIsKnownFromTheHeaderAlone) {
    testsupport::SceneHarness h;
    // Six interleaved samples in two channels make the 3 frames expected below.
    AudioClipPtr clip = AudioClip::Create("x", {0.0f, 0.5f, -0.25f, 1.0f, -1.0f, 0.123f}, 2, 22050);
    const std::vector<uint8_t> file = clip->ToWav();
    AudioClipPtr back = AudioClip::FromWav(file, "back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    ASSERT_EQ(back->data().size(), clip->data().size());
    // One 16-bit step of tolerance: 1.0 itself does not fit, as the largest sample is 32767/32768.
    for (size_t i = 0; i < clip->data().size(); ++i) EXPECT_NEAR(back->data()[i], clip->data()[i], 1.0f / 32768.0f);
    EXPECT_EQ(back->ToWav(), file) << "a second pass changes nothing";

    // The header alone, with none of the samples or with a few, tells the shape; FromWav's refusals hold.
    for (size_t prefix : {size_t{44}, size_t{47}, file.size()}) {
        SCOPED_TRACE(prefix);
        // 44 bytes end right after the data chunk's header, 47 stop in the middle of a sample, and
        // the last prefix is the whole file. The frame count therefore comes from the declared
        // data size, 12 bytes / 4 per frame = 3, not from the bytes present.
        auto shape = AudioClip::WavShapeOf(std::span(file).first(prefix));
        ASSERT_TRUE(shape.has_value());
        EXPECT_EQ(shape->channels, 2);
        EXPECT_EQ(shape->frequency, 22050);
        EXPECT_EQ(shape->frames, 3);
    }
    std::string error;
    // 40 bytes include the "data" tag at 36 but stop before its size, so no frame count can be
    // given.
    EXPECT_FALSE(AudioClip::WavShapeOf(std::span(file).first(40), &error));
    EXPECT_NE(error.find("data chunk does not begin"), std::string::npos) << error;
    Wav eightBit;
    eightBit.bits = 8;
    EXPECT_FALSE(AudioClip::WavShapeOf(eightBit.Bytes(), &error));
    EXPECT_NE(error.find("only 16-bit"), std::string::npos) << error;
}

TEST(AudioClip, CreateRefusesSamplesItCannotPlay) {
    testsupport::SceneHarness h;
    // Refused in turn: three samples that do not fill two-channel frames, no samples, a NaN, a
    // rate of 100 and nine channels. The last call shows that a sound clip with whole frames is
    // still accepted.
    EXPECT_EQ(AudioClip::Create("x", {0.0f, 0.1f, 0.2f}, 2, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {}, 1, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {0.0f, std::nanf("")}, 1, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {0.0f}, 1, 100), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {0.0f}, 9, 8000), nullptr);
    EXPECT_NE(AudioClip::Create("x", {0.0f, 0.1f}, 2, 8000), nullptr);
}
