#pragma once
// OrvikAdsMediaCheck tells whether a downloaded house-ad file is a whole image or video before it takes the
// place of the cached copy. A kit server answers some failures with an error text or a proxy's page under
// status 200, and a cut-off body can arrive looking complete; stored, either would pass as fresh for a week
// and show as an empty ad, while the good stale copy it replaced is lost.
//
// Accepted: a PNG ending with its IEND chunk, a JPEG ending (give or take padding) with its end-of-image
// marker, a GIF ending with its trailer, an MP4 or QuickTime file whose top-level boxes fill it exactly and
// include the movie box, and a WebM or Matroska file (only its header is checked). Anything else is refused.
#include <string>

namespace OrvikInteractive::OrvikAds {

class OrvikAdsMediaCheck {
public:
    // "" for a usable file, else why it is not (for the download's failure line).
    static std::string Problem(const std::string& path);
    static std::string ProblemOfBytes(const std::string& bytes);
};

}  // namespace OrvikInteractive::OrvikAds
