// Reading 16-bit PCM WAV files into an AudioClip. Every length in the file is checked against the bytes
// actually there before it is used, so a cut-off download or a damaged file is refused instead of read past.
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from single bytes, low byte first as RIFF stores it, so neither the host's byte
// order nor alignment matters: 0x34 0x12 reads as 0x1234.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned before shifting; a top byte of 0x80 or more shifted as an
    // int would reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes without looking for a terminator; the caller must have made sure
// they are there.
bool Tag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// ReadFormat fills this only after its last check, so `seen` also promises a non-zero blockAlign.
struct Format {
    bool seen = false;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
};

// Returns an empty string when the format chunk describes 16-bit PCM we can play.
std::string ReadFormat(const uint8_t* p, uint32_t size, Format& f) {
    // The fields common to both formats end at byte 16; the last one, `bits`, starts at 14.
    if (size < 16) return "the format chunk is too short";
    uint16_t tag = U16(p);
    uint16_t channels = U16(p + 2);
    uint32_t rate = U32(p + 4);
    uint32_t byteRate = U32(p + 8);
    uint16_t blockAlign = U16(p + 12);
    uint16_t bits = U16(p + 14);
    if (tag == kFormatExtensible) {
        // The extensible form has its real format code in the first two bytes of the sub-format at
        // offset 24, so the outer tag alone does not settle that it is PCM.
        if (size < 40) return "the extensible format chunk is too short";
        uint16_t validBits = U16(p + 18);
        uint16_t subFormat = U16(p + 24);
        if (subFormat != kFormatPcm) return "the extensible format is not PCM";
        if (validBits != 16) return "only 16-bit samples are supported";
    } else if (tag != kFormatPcm) {
        return "format " + std::to_string(tag) + " is not PCM";
    }
    if (bits != 16) return "only 16-bit samples are supported (this file has " + std::to_string(bits) + ")";
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        return "channel count " + std::to_string(channels) + " is out of range";
    if (rate < static_cast<uint32_t>(AudioClip::kMinFrequency) ||
        rate > static_cast<uint32_t>(AudioClip::kMaxFrequency))
        return "sample rate " + std::to_string(rate) + " is out of range";
    // Two bytes per sample: stereo needs 4. At 44100 Hz the byte rate checked next must then be
    // 176400.
    if (blockAlign != channels * 2u) return "the block size does not match the channels";
    if (byteRate != rate * blockAlign) return "the byte rate does not match the sample rate";
    f.seen = true;
    f.channels = channels;
    f.rate = static_cast<int>(rate);
    f.blockAlign = blockAlign;
    return {};
}

}  // namespace

AudioClipPtr AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name, std::string* error) {
    // Captures `name` by reference, so it must not be called once `name` has been moved into
    // Create.
    auto fail = [&](const std::string& reason) -> AudioClipPtr {
        Log::Error("AudioClip '" + name + "' is not a usable WAV file: " + reason);
        if (error) *error = reason;
        return nullptr;
    };
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    if (n < 12) return fail("the header is truncated");
    if (!Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) return fail("it is not a RIFF/WAVE file");
    // The RIFF size leaves out its own tag and size field, hence the 8. The sum is 64-bit so that
    // a size near 4 GB cannot wrap and pass the test below. Bytes after riffEnd are ignored.
    const uint64_t riffEnd = 8ull + U32(b + 4);
    if (riffEnd > n) return fail("the file is truncated");

    Format format;
    size_t at = 12;
    // Walks the chunks until the data chunk returns a clip; chunks with other tags are skipped by
    // their size.
    while (at + 8 <= riffEnd) {
        const uint8_t* chunk = b + at;
        const uint64_t size = U32(chunk + 4);
        const size_t body = at + 8;
        if (body + size > riffEnd)
            return fail(std::string(Tag(chunk, "data") ? "the data" : "a header") + " chunk is truncated");
        if (Tag(chunk, "fmt ")) {
            if (std::string fault = ReadFormat(b + body, static_cast<uint32_t>(size), format); !fault.empty())
                return fail(fault);
        } else if (Tag(chunk, "data")) {
            // The frame size comes from the format chunk, so the data cannot be checked or decoded
            // before it.
            if (!format.seen) return fail("the data chunk comes before the format chunk");
            if (size == 0) return fail("it has no samples");
            if (size % static_cast<uint64_t>(format.blockAlign) != 0) return fail("the data ends inside a frame");
            std::vector<float> samples(static_cast<size_t>(size / 2));
            const uint8_t* p = b + body;
            // Scales to -1 up to just under 1: -32768 becomes -1.0, 16384 becomes 0.5.
            for (size_t i = 0; i < samples.size(); ++i, p += 2)
                samples[i] = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
            return Create(std::move(name), std::move(samples), format.channels, format.rate);
        }
        // A 5-byte chunk advances by 6. If the last chunk is odd and unpadded, `at` ends one past
        // riffEnd, which is why the next test also asks for at < riffEnd.
        at = body + static_cast<size_t>(size) + (size & 1u);  // chunks are padded to an even length
    }
    // One to seven bytes are left over, too few for a tag and a size.
    if (at < riffEnd && at + 8 > riffEnd) return fail("a chunk header is truncated");
    return fail(format.seen ? "it has no data chunk" : "it has no format chunk");
}

}  // namespace engine
