#pragma once
// The interface elements of the icon view, set on its template.
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::OrvikAds {

struct IconData {
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::RawImage> Icon;
    engine::Ref<engine::Image> RateStarsFill;
    engine::Ref<engine::Text> RateStarsValue;
    engine::Ref<engine::Button> DownloadBtn;
};

}  // namespace OrvikInteractive::OrvikAds
