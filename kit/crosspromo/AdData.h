#pragma once
// The catalogue entry of one promoted game: what the house-ad views show of it and which of its files the
// rotation uses next. The three counters are positions in the game's own link lists; they belong to the
// game, so every ad kind that uses a list moves the same counter on (see OrvikAds::AdRequestHandler).
#include <optional>
#include <string>
#include <vector>

namespace OrvikInteractive::OrvikAds {

struct AdData {
    int project = 0;
    // None when the server has no message for the game (as opposed to an empty list).
    std::optional<std::vector<std::string>> promoMessage;
    std::string name;
    std::string iconFileLink;
    int interstitialFileCounter = -1;
    std::vector<std::string> interstitialFileLink;
    int videoFileCounter = -1;
    std::vector<std::string> videoFileLink;
    int interstitialVideoCounter = -1;
    std::vector<std::string> interstitialVideoLink;
    std::string downloadLink;
};

}  // namespace OrvikInteractive::OrvikAds
