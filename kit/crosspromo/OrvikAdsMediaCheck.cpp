/*
 * Decides from the bytes alone whether a media file is complete, and answers with a reason when it
 * is not. Problem loads the file and passes it to ProblemOfBytes, which picks the format by its
 * opening bytes and then applies that format's own test of the end; MP4 files go to Mp4Problem,
 * which walks their boxes.
 */
#include "kit/crosspromo/OrvikAdsMediaCheck.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

namespace OrvikInteractive::OrvikAds {

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
// The length is given explicitly because the text starts with zero bytes; a view made from the
// bare literal would be empty.
constexpr std::string_view kPngEnd{"\0\0\0\0IEND\xae\x42\x60\x82", 12};
constexpr std::string_view kJpegStart{"\xff\xd8\xff", 3};
constexpr std::string_view kJpegEnd{"\xff\xd9", 2};
constexpr std::string_view kEbmlSignature{"\x1a\x45\xdf\xa3", 4};
// Bytes a JPEG writer may put after the end-of-image marker.
constexpr std::size_t kJpegPadding = 64;

// Bytes 00 00 01 00 give 256. The cast to unsigned keeps bytes from 0x80 up from being
// sign-extended into the higher bits.
uint64_t BigEndian(std::string_view bytes) {
    uint64_t value = 0;
    for (char c : bytes) value = value << 8 | static_cast<unsigned char>(c);
    return value;
}

// The top-level boxes of an ISO media file must tile it exactly: a cut-off file ends inside its last box.
std::string Mp4Problem(std::string_view file) {
    bool movie = false;
    std::size_t at = 0;
    while (at < file.size()) {
        if (file.size() - at < 8) return "the video ends inside a box header";
        uint64_t size = BigEndian(file.substr(at, 4));
        const std::string_view type = file.substr(at + 4, 4);
        std::size_t header = 8;
        // A size of 1 says that the real size follows as 64 bits, which makes the header 16 bytes
        // long.
        if (size == 1) {
            if (file.size() - at < 16) return "the video ends inside a box header";
            size = BigEndian(file.substr(at + 8, 8));
            header = 16;
        } else if (size == 0) {
            size = file.size() - at;  // the last box runs to the end of the file
        }
        // The size includes the header, so a smaller one is invalid. This also guarantees that the
        // loop advances.
        if (size < header) return "the video has a malformed box";
        // Compared with what remains rather than by adding to the position, since a huge 64-bit
        // size could overflow the sum.
        if (size > file.size() - at) return "the video is cut off";
        if (type == "moov") movie = true;
        at += static_cast<std::size_t>(size);
    }
    return movie ? std::string() : std::string("the video has no movie box");
}

}  // namespace

std::string OrvikAdsMediaCheck::Problem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the downloaded file";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ProblemOfBytes(bytes);
}

std::string OrvikAdsMediaCheck::ProblemOfBytes(const std::string& bytes) {
    const std::string_view file = bytes;
    if (file.starts_with(kPngSignature))
        return file.ends_with(kPngEnd) ? std::string() : std::string("the PNG image is cut off");
    if (file.starts_with(kJpegStart)) {
        const std::size_t end = file.rfind(kJpegEnd);
        // The end marker must not overlap the start: in FF D8 FF D9 it is found at 2, inside the
        // three opening bytes, and the file is refused.
        const bool whole = end != std::string_view::npos && end >= kJpegStart.size() &&
                           file.size() - end - kJpegEnd.size() <= kJpegPadding;
        return whole ? std::string() : std::string("the JPEG image is cut off");
    }
    if (file.starts_with("GIF87a") || file.starts_with("GIF89a"))
        return file.ends_with('\x3b') ? std::string() : std::string("the GIF image is cut off");
    // The size test comes first because substr throws when the text is shorter than the start
    // position.
    if (file.size() >= 8 && file.substr(4, 4) == "ftyp") return Mp4Problem(file);
    if (file.starts_with(kEbmlSignature)) return {};
    return "not an image or video file (" + std::to_string(file.size()) + " bytes)";
}

}  // namespace OrvikInteractive::OrvikAds
