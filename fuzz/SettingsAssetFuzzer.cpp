// The two settings assets as they are read at start-up: "OrvikInteractive/RozoVuvOze/GDKSettings"
// (GDKSettings::LoadFromText) and "OrvikInteractive/Tandrel/TDSettings" (TDSettings::LoadFromText). The
// first byte picks the asset. A refused text leaves the settings untouched; an accepted one leaves only
// values that pass the loaders' own checks, and reading the result back gives the same settings.
#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/gdk/GDKSettings.h"
#include "kit/mediation/TDSettings.h"
#include "kit/shared/EnumNames.h"
#include "platform/storage/JsonHelpers.h"

using OrvikInteractive::RozoVuvOze::GDKSettings;
using OrvikInteractive::Shared::EnumFromValue;
using OrvikInteractive::Tandrel::TDSettings;

namespace {

template <class E>
bool Known(E value) {
    return EnumFromValue<E>(static_cast<long long>(value)).has_value();
}

template <class Settings>
void CheckReload(const Settings& loaded, const std::string& text) {
    // The loaders read enumerations as names or numbers and write numbers; both must give the same result.
    const std::string written = engine::JsonHelpers::ToJsonText(loaded);
    Settings again;
    fuzzsupport::Require(Settings::LoadFromText(written, again), "written settings do not load", written);
    fuzzsupport::Require(engine::JsonHelpers::ToJsonText(again) == written, "settings do not read back the same", text);
}

void Gdk(const std::string& text) {
    static const std::string before = engine::JsonHelpers::ToJsonText(GDKSettings{});
    GDKSettings settings;
    if (!GDKSettings::LoadFromText(text, settings)) {
        fuzzsupport::Require(engine::JsonHelpers::ToJsonText(settings) == before, "a refused asset changed settings");
        return;
    }
    fuzzsupport::Require(Known(settings.Brand) && Known(settings.Category) && Known(settings.Platform) &&
                             Known(settings.CampaignType) && Known(settings.ReceiveUniversalAds),
                         "an enumeration setting no enumeration knows", text);
    for (const auto& placement : settings.AdPlacement)
        fuzzsupport::Require(Known(placement.PlacementName) && Known(placement.PlacementType),
                             "a placement no enumeration knows", text);
    fuzzsupport::Require(settings.FadeSpeed > 0.0f && settings.DefaultTimeScale >= 0.0f &&
                             settings.PauseTimeScale >= 0.0f && settings.PlayableLevels >= 0 &&
                             settings.TotalPlayers >= 0,
                         "a setting outside its range", text);
    CheckReload(settings, text);
}

void Td(const std::string& text) {
    static const std::string before = engine::JsonHelpers::ToJsonText(TDSettings{});
    TDSettings settings;
    if (!TDSettings::LoadFromText(text, settings)) {
        fuzzsupport::Require(engine::JsonHelpers::ToJsonText(settings) == before, "a refused asset changed settings");
        return;
    }
    fuzzsupport::Require(Known(settings.Brand) && Known(settings.Platform) && Known(settings.BannerSize),
                         "an enumeration setting no enumeration knows", text);
    fuzzsupport::Require(settings.AdDelay >= 0.0f && std::isfinite(settings.AdDelay), "a negative ad delay", text);
    CheckReload(settings, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text = fuzzsupport::Text(data + 1, size - 1);
    if (data[0] & 1)
        Td(text);
    else
        Gdk(text);
    return 0;
}
