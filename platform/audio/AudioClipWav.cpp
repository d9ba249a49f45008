// Reading and writing 16-bit PCM WAV files. Every length in a file is checked against the bytes actually
// there before it is used, so a cut-off or damaged file is refused instead of read past.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
// This tag only says that the real format stands further on, in the sub-format field.
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built from single bytes, low byte first, so the result depends neither on the host's byte order
// nor on the pointer's alignment.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would run into
// the sign bit.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes, so the caller must have checked that they are there, and the
// trailing space in "fmt " counts.
bool Tag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    // Set only after every check in ReadFormat has passed.
    bool seen = false;
    int channels = 0;
    int rate = 0;
    // Bytes in one frame across all channels, e.g. 4 for stereo.
    int blockAlign = 0;
};

// Returns an empty string when the format chunk describes 16-bit PCM we can play.
std::string ReadFormat(const uint8_t* p, uint32_t size, Format& f) {
    // The fields read below end at byte 16. ScanWav has already made sure that the chunk's whole
    // size lies inside the buffer.
    if (size < 16) return "the format chunk is too short";
    uint16_t tag = U16(p);
    uint16_t channels = U16(p + 2);
    uint32_t rate = U32(p + 4);
    uint32_t byteRate = U32(p + 8);
    uint16_t blockAlign = U16(p + 12);
    uint16_t bits = U16(p + 14);
    if (tag == kFormatExtensible) {
        // Has to come before the reads at offsets 18 and 24, which lie beyond the plain 16-byte
        // chunk.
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
    // Compared unsigned and before the cast to int, so a huge rate is refused instead of turning
    // negative.
    if (rate < static_cast<uint32_t>(AudioClip::kMinFrequency) ||
        rate > static_cast<uint32_t>(AudioClip::kMaxFrequency))
        return "sample rate " + std::to_string(rate) + " is out of range";
    // Two bytes per sample, so 6 channels need 12. Passing this also means the block size is not
    // 0, and ScanWav and WavShapeOf can divide by it.
    if (blockAlign != channels * 2u) return "the block size does not match the channels";
    // For 44100 Hz stereo this is 44100 * 4 = 176400. With the rate and channel limits above, the
    // product fits easily in 32 bits.
    if (byteRate != rate * blockAlign) return "the byte rate does not match the sample rate";
    f.seen = true;
    f.channels = channels;
    f.rate = static_cast<int>(rate);
    f.blockAlign = blockAlign;
    return {};
}

// Where a file's samples are and what they are. With `headerOnly` the bytes may be a prefix of the file: the
// data chunk only has to begin in them, so a clip's length can be learnt without reading its samples.
struct Layout {
    Format format;
    // Offset of the first sample byte from the start of the file. It and the size mean something
    // only when ScanWav reported no fault.
    size_t dataAt = 0;
    uint64_t dataSize = 0;
};

// Walks the chunks in file order and returns the fault as text, empty on success. In a plain file
// the format chunk starts at 12, the data chunk at 36 and the samples at 44. The walk ends at the
// first data chunk, so nothing after it is looked at.
std::string ScanWav(std::span<const uint8_t> bytes, bool headerOnly, Layout& layout) {
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    if (n < 12) return "the header is truncated";
    if (!Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) return "it is not a RIFF/WAVE file";
    // The stored size leaves out the tag and the size field itself, hence the 8. The sum is
    // 64-bit, so a size near the 32-bit limit does not wrap.
    const uint64_t riffEnd = 8ull + U32(b + 4);
    if (riffEnd > n && !headerOnly) return "the file is truncated";
    // Bytes after the end of the RIFF chunk are ignored.
    const uint64_t scanEnd = std::min<uint64_t>(riffEnd, n);
    size_t at = 12;
    while (at + 8 <= scanEnd) {
        const uint8_t* chunk = b + at;
        const uint64_t size = U32(chunk + 4);
        const size_t body = at + 8;
        const bool data = Tag(chunk, "data");
        // No chunk may pass the RIFF end in either mode. It may pass the end of the buffer only if
        // it is the data chunk of a header-only scan.
        if (body + size > riffEnd || (body + size > n && !(headerOnly && data)))
            return std::string(data ? "the data" : "a header") + " chunk is truncated";
        if (Tag(chunk, "fmt ")) {
            if (std::string fault = ReadFormat(b + body, static_cast<uint32_t>(size), layout.format); !fault.empty())
                return fault;
        } else if (data) {
            if (!layout.format.seen) return "the data chunk comes before the format chunk";
            if (size == 0) return "it has no samples";
            // With 4-byte stereo frames, 10 bytes of data are refused because half a frame would
            // be left over.
            if (size % static_cast<uint64_t>(layout.format.blockAlign) != 0) return "the data ends inside a frame";
            layout.dataAt = body;
            layout.dataSize = size;
            return {};
        }
        // An odd chunk is followed by one pad byte its size does not count: a body at 44 with size
        // 5 puts the next chunk at 50.
        at = body + static_cast<size_t>(size) + (size & 1u);  // chunks are padded to an even length
    }
    // Here the prefix ran out, not the file, so the scan cannot claim that the data chunk is
    // absent.
    if (headerOnly && riffEnd > n) return "its data chunk does not begin near the start";
    // One to seven bytes remain, too few for a chunk's tag and size.
    if (at < riffEnd && at + 8 > riffEnd) return "a chunk header is truncated";
    return layout.format.seen ? "it has no data chunk" : "it has no format chunk";
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so U32 reads the same value back.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

AudioClipPtr AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name, std::string* error) {
    Layout layout;
    if (std::string fault = ScanWav(bytes, false, layout); !fault.empty()) {
        Log::Error("AudioClip '" + name + "' is not a usable WAV file: " + fault);
        if (error) *error = fault;
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(layout.dataSize / 2));
    const uint8_t* p = bytes.data() + layout.dataAt;
    // The cast to int16_t brings back the sign: 0x8000 becomes -32768 and so -1.0, while the
    // largest value, 32767, ends just below 1.0.
    for (size_t i = 0; i < samples.size(); ++i, p += 2)
        samples[i] = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    return Create(std::move(name), std::move(samples), layout.format.channels, layout.format.rate);
}

// Logs nothing itself; the fault goes back through error, and LoadOnDemand logs it with the path.
std::optional<AudioClip::WavShape> AudioClip::WavShapeOf(std::span<const uint8_t> header, std::string* error) {
    Layout layout;
    if (std::string fault = ScanWav(header, true, layout); !fault.empty()) {
        if (error) *error = fault;
        return std::nullopt;
    }
    // 4000 data bytes in 4-byte frames give 1000 frames. The division is exact because ScanWav
    // refused partial frames.
    return WavShape{layout.format.channels, layout.format.rate,
                    static_cast<int64_t>(layout.dataSize / static_cast<uint64_t>(layout.format.blockAlign))};
}

std::vector<uint8_t> AudioClip::ToWav() const {
    // On a deferred clip that is not ready this makes the samples first, or waits for the thread
    // making them.
    const std::vector<float>& samples = data();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // After the size field come 4 bytes for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header, 36 in all. With the first 8 bytes that makes the 44 reserved above.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<uint16_t>(channels_));
    PutU32(out, static_cast<uint32_t>(frequency_));
    PutU32(out, static_cast<uint32_t>(frequency_ * channels_ * 2));
    PutU16(out, static_cast<uint16_t>(channels_ * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float sample : samples) {
        // Rounded, so a file read back and written again gives the same bytes.
        const float scaled = std::round(std::clamp(sample, -1.0f, 1.0f) * 32768.0f);
        // 0.5 is stored as 16384 and -1.0 as -32768, but 1.0 scales to 32768, one more than
        // int16_t holds, so it is clamped to 32767.
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f))));
    }
    return out;
}

}  // namespace engine
