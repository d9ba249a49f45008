#pragma once
// The fourteen house-ad view templates: the seven kinds, each laid out for a landscape and a portrait
// screen, registered under "OrvikInteractive/Tandrel/OrvikAds/Prefabs/<Landscape|Portrait>/<Name>".
//
// Each template is an overlay canvas drawn above the game (full-screen kinds above the others) that carries
// the kind's view component on its root, with the view's element bundle wired to the widgets. The video
// kinds also carry a video player on the root whose render texture the picture shows. Only the widgets of
// an ad take the pointer, so the game stays playable around an icon, banner, video or native card.
#include <string>

namespace OrvikInteractive::OrvikAds {

class OrvikAdsTemplates {
public:
    static constexpr const char* kLandscape = "Landscape";
    static constexpr const char* kPortrait = "Portrait";

    // Registers all fourteen; repeated calls register nothing new.
    static void RegisterAll();
    static std::string PathOf(const char* orientation, const char* name);
};

}  // namespace OrvikInteractive::OrvikAds
