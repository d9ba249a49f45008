// The kit server's mediation-data reply ("/em/fetchServerAdIds.php": a banner-record line and an ad-id
// line), as Tandrel applies it to the mediation settings. A reply the facade refuses must leave the
// settings as they were; whatever is applied, the banner position and size the SDK is asked for are ones
// it can show.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/mediation/TDSettings.h"
#include "kit/mediation/Tandrel.h"
#include "kit/shared/SharedUtils.h"
#include "platform/storage/JsonHelpers.h"

using namespace OrvikInteractive::Tandrel;
using OrvikInteractive::Shared::SharedUtils;

namespace {
const TDSettings* shipped = nullptr;
const std::string* shippedText = nullptr;

// The members a reply may replace, as text.
std::string Snapshot(const TDSettings& s) {
    return engine::JsonHelpers::ToJsonText(s) + engine::JsonHelpers::ToJsonText(s.Google_IDs) +
           engine::JsonHelpers::ToJsonText(s.Apple_IDs) + engine::JsonHelpers::ToJsonText(s.Amazon_IDs) +
           engine::JsonHelpers::ToJsonText(s.banner_Google) + engine::JsonHelpers::ToJsonText(s.banner_Apple) +
           engine::JsonHelpers::ToJsonText(s.banner_Amazon);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    shipped = new TDSettings(TDSettings::Instance());
    shippedText = new std::string(Snapshot(*shipped));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDSettings::Instance() = *shipped;
    SharedUtils::EnableLogs = true;
    const std::string reply = fuzzsupport::Text(data, size);

    const bool startSdk = Tandrel::ApplyMediationDataReply(reply);

    if (!startSdk)
        fuzzsupport::Require(Snapshot(TDSettings::Instance()) == *shippedText, "a refused reply changed settings");
    const engine::AdBannerSize banner = TDSettings::GetBannerSize();
    fuzzsupport::Require(banner == engine::AdBannerSize::LARGE || banner == engine::AdBannerSize::RECTANGLE ||
                             banner == engine::AdBannerSize::BANNER || banner == engine::AdBannerSize::SMART,
                         "a banner size the SDK does not know");
    const engine::AdBannerPosition position = TDSettings::GetBannerPosition();
    fuzzsupport::Require(position == engine::AdBannerPosition::TOP || position == engine::AdBannerPosition::BOTTOM,
                         "a banner position the SDK does not know");
    return 0;
}
