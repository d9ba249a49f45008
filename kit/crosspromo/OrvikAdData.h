#pragma once
// The interface elements of the banner, interstitial, interstitial-video and native views, set on their
// templates. A view uses only some of them; the others may stay empty.
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::OrvikAds {

struct OrvikAdData {
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> PromoText;
    engine::Ref<engine::RawImage> Icon;
    engine::Ref<engine::RawImage> AdBG;  // the same picture as AdImage, behind it
    engine::Ref<engine::RawImage> AdImage;
    engine::Ref<engine::Image> RateStarsFill;
    engine::Ref<engine::Text> RateStarsValue;
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::Image> CloseFill;
    engine::Ref<engine::Button> DownloadBtn;
};

}  // namespace OrvikInteractive::OrvikAds
