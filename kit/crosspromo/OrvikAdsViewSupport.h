#pragma once
// What the seven house-ad views have in common: the made-up rating, showing a text or a texture on an
// element that may be missing from a template, the single binding of a button, and opening the store page
// with its tap report.
#include <memory>
#include <string>
#include <string_view>

#include "kit/shared/Enumerations.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAdsViewSupport {
public:
    static void SetAppRating(engine::Image* fill, engine::Text* value);
    static void SetText(engine::Text* label, std::string_view text);
    static void SetTexture(engine::RawImage* image, std::shared_ptr<engine::Texture> texture);

    // Binds `member` to the button's click exactly once however often a view is rebuilt in place, so one
    // tap opens the store page once and reports one click.
    template <class T>
    static void BindOnce(engine::Button* button, T* owner, void (T::*member)()) {
        if (!button) return;
        button->onClick.RemoveListener(owner, member);
        button->onClick.AddListener(owner, member);
    }

    // Opens the store address (through the application's vetted opener) and reports the tap.
    static void OpenStorePage(const std::string& appURL, Shared::AdTypes reportedKind, const std::string& appName);
};

}  // namespace OrvikInteractive::OrvikAds
