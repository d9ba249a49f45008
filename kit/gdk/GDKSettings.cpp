/*
 * Loads, serves and checks the one settings record. LoadFromText turns asset text into a checked
 * copy and commits it only at the end, while the getters and Override methods work on the record
 * behind Instance(). Changes made there are seen by later getters, but SharedUtils holds its own
 * copies, which OverrideSharedData must refresh. The Verify methods put a message on top of the
 * Validate rules, testing for an empty input first because several of those rules accept one.
 */
#include "kit/gdk/GDKSettings.h"

#include <cmath>
#include <memory>
#include <utility>

#include "kit/shared/SettingsAsset.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/Log.h"
#include "platform/storage/JsonHelpers.h"

namespace OrvikInteractive::RozoVuvOze {

using engine::ordered_json;
using Shared::Brands;
using Shared::EnumName;
using Shared::Platforms;

namespace {

constexpr const char* kLogPrefix = "GDKSettings: ";

void Warn(const std::string& message) {
    engine::Log::Warning(kLogPrefix + message);
}

template <class E>
bool NormaliseEnum(ordered_json& object, const char* member, const std::string& where) {
    return Shared::SettingsAsset::NormaliseEnum<E>(object, member, where, kLogPrefix);
}

// Rebuilds the placement array with only the usable entries, so one bad entry does not cost the
// rest. A missing or non-array member is left as it is.
void NormalisePlacements(ordered_json& root) {
    auto it = root.find("AdPlacement");
    if (it == root.end() || !it->is_array()) return;
    ordered_json kept = ordered_json::array();
    for (size_t i = 0; i < it->size(); ++i) {
        ordered_json entry = (*it)[i];
        // The index is the position in the source array, so a warning about the third entry says
        // AdPlacement[2] even if an earlier one was dropped.
        const std::string label = "AdPlacement[" + std::to_string(i) + "]";
        const std::string where = label + ".";
        if (!entry.is_object()) {
            Warn(label + " is not an object; entry dropped");
            continue;
        }
        bool named = NormaliseEnum<Shared::PlacementNames>(entry, "PlacementName", where);
        bool typed = NormaliseEnum<Shared::PlacementTypes>(entry, "PlacementType", where);
        // The name's presence is tested separately, since an entry without one could otherwise
        // pass as the struct's default, MainMenu.
        if (!named || !typed || !entry.contains("PlacementName")) {
            Warn(label + " has no valid placement name or type; entry dropped");
            continue;
        }
        kept.push_back(std::move(entry));
    }
    *it = std::move(kept);
}

// Values a reader could not work with (a fade that never ends, a negative time scale) keep the previous one.
template <class T, class Valid>
void KeepValid(T& loaded, const T& previous, const char* member, Valid valid) {
    if (valid(loaded)) return;
    Warn(std::string(member) + " is out of range; keeping the current value");
    loaded = previous;
}

// Matches anywhere in the path and by exact case: "Icons/BlankIcon" counts, "Icons/blank" does
// not.
bool ContainsBlank(std::string_view name) {
    return name.find("Blank") != std::string_view::npos;
}

// The link of the store this build is for, among one per store; UDP has none.
std::optional<std::string> StoreLink(std::string GDKSettings::*google, std::string GDKSettings::*apple,
                                     std::string GDKSettings::*amazon) {
    const GDKSettings& s = GDKSettings::Instance();
    switch (s.Platform) {
        case Platforms::Google:
            return s.*google;
        case Platforms::Apple:
            return s.*apple;
        case Platforms::Amazon:
            return s.*amazon;
        case Platforms::UDP:
            return std::nullopt;
    }
    // Reached only when Platform holds a value that no case names; it is then treated like UDP.
    return std::nullopt;
}

}  // namespace

GDKSettings& GDKSettings::Instance() {
    return Shared::SettingsAsset::Record<GDKSettings>::Get(kLogPrefix);
}

void GDKSettings::ResetInstance() {
    Shared::SettingsAsset::Record<GDKSettings>::Reset();
}

bool GDKSettings::LoadFromText(std::string_view text, GDKSettings& settings) {
    std::optional<ordered_json> parsed = Shared::SettingsAsset::ReadObject(text, kLogPrefix);
    if (!parsed) return false;
    ordered_json& root = *parsed;
    // Enumerations are normalised before the overwrite reads them. The results are ignored here
    // because a bad value costs only its own member, whereas in a placement it costs the whole
    // entry.
    NormaliseEnum<Brands>(root, "Brand", "");
    NormaliseEnum<Shared::ProjectCategory>(root, "Category", "");
    NormaliseEnum<Platforms>(root, "Platform", "");
    NormaliseEnum<::OrvikInteractive::RozoVuvOze::CampaignType>(root, "CampaignType", "");
    NormaliseEnum<::OrvikInteractive::RozoVuvOze::CampaignType>(root, "ReceiveUniversalAds", "");
    NormalisePlacements(root);

    // Working on a copy keeps the old values at hand for KeepValid and leaves the caller's
    // settings whole until the final move.
    GDKSettings loaded = settings;
    engine::JsonHelpers::OverwriteFromJson(root, loaded);
    // Speed must be above zero, while the time scales and counts below may be zero. A FadeSpeed of
    // 0 read over the default leaves 1.5 in place.
    KeepValid(loaded.FadeSpeed, settings.FadeSpeed, "FadeSpeed", [](float v) { return v > 0.0f; });
    KeepValid(loaded.DefaultTimeScale, settings.DefaultTimeScale, "DefaultTimeScale",
              [](float v) { return v >= 0.0f; });
    KeepValid(loaded.PauseTimeScale, settings.PauseTimeScale, "PauseTimeScale", [](float v) { return v >= 0.0f; });
    KeepValid(loaded.PlayableLevels, settings.PlayableLevels, "PlayableLevels", [](int v) { return v >= 0; });
    KeepValid(loaded.TotalPlayers, settings.TotalPlayers, "TotalPlayers", [](int v) { return v >= 0; });
    settings = std::move(loaded);
    return true;
}

// A link that was never filled in comes back as the text "Not Fetched", so the result is not
// always a URL.
std::string GDKSettings::GetRateUsURL() {
    return StoreLink(&GDKSettings::RateUs_Google, &GDKSettings::RateUs_Apple, &GDKSettings::RateUs_Amazon)
        .value_or(kUdpRateUs);
}

std::optional<std::string> GDKSettings::GetMoreGamesURL() {
    return StoreLink(&GDKSettings::MoreGames_Google, &GDKSettings::MoreGames_Apple, &GDKSettings::MoreGames_Amazon);
}

// Returns a copy, which stays valid after OverridePlacements replaces the list.
std::optional<AdPlacements> GDKSettings::GetPlacementByName(Shared::PlacementNames placementName) {
    for (const AdPlacements& placement : Instance().AdPlacement)
        if (placement.PlacementName == placementName) return placement;
    return std::nullopt;
}

void GDKSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets, bool enableCrosspromo,
                                          bool enableLogs, ::OrvikInteractive::RozoVuvOze::CampaignType campaignType,
                                          ::OrvikInteractive::RozoVuvOze::CampaignType campaignOverride) {
    // The log and test-ad switches reach SharedUtils only when OverrideSharedData runs after this.
    GDKSettings& s = Instance();
    s.EnableTestAds = enableTestAds;
    s.EnableAdvertisements = enableAdvertismenets;
    s.EnableCrossPromo = enableCrosspromo;
    s.EnableLogs = enableLogs;
    s.CampaignType = campaignType;
    s.ReceiveUniversalAds = campaignOverride;
}

void GDKSettings::OverridePlacements(std::vector<AdPlacements> placements) {
    Instance().AdPlacement = std::move(placements);
}

void GDKSettings::OverrideSharedData() {
    const GDKSettings& s = Instance();
    Shared::SharedUtils::ProjectID = s.ProjectID;
    Shared::SharedUtils::Signature = s.UserSignature;
    Shared::SharedUtils::EnableLogs = s.EnableLogs;
    Shared::SharedUtils::TestAds = s.EnableTestAds;
    Shared::SharedUtils::Brand = s.Brand;
    // Only the published value changes; the settings keep UDP, so GetPlatform and StoreLink still
    // see it.
    Shared::SharedUtils::Platform = s.Platform == Platforms::UDP ? Platforms::Google : s.Platform;
    Shared::SharedUtils::Category = s.Category;
}

void GDKSettings::SetTotalPlayers(int PlayersCount) {
    Instance().TotalPlayers = PlayersCount;
}

// Replaces any links the asset shipped. AppleID must be set beforehand, because an empty one
// leaves just the bare prefix; "123" gives a link ending in "id123".
void GDKSettings::SetRateUsURLs() {
    GDKSettings& s = Instance();
    const std::string& identifier = engine::Application::identifier();
    s.RateUs_Google = std::string(kRateUsGooglePrefix) + identifier;
    s.RateUs_Amazon = std::string(kRateUsAmazonPrefix) + identifier;
    s.RateUs_Apple = std::string(kRateUsApplePrefix) + s.AppleID;
}

bool GDKSettings::ValidateSignature(std::string_view signature, std::string& errorMessage) {
    // An empty signature is split off to get its own message. On success errorMessage is left
    // untouched, unlike in ValidateAppleID, which clears it.
    if (signature.empty()) {
        errorMessage = "Please provide your user signature !";
        return false;
    }
    if (!Shared::SettingsAsset::SignatureLengthFits(signature, kMinSignatureLength, kMaxSignatureLength)) {
        errorMessage = "Please provide a valid user signature !";
        return false;
    }
    return true;
}

bool GDKSettings::ValidateBundleIdentifier(Brands brand, std::string& errorMessage) {
    if (IsBundleIDValid(brand, engine::Application::identifier())) return true;
    errorMessage = "Please enter a valid bundle identifier in PlayerSettings !";
    return false;
}

bool GDKSettings::IsBundleIDValid() {
    return IsBundleIDValid(Instance().Brand, engine::Application::identifier());
}

bool GDKSettings::IsBundleIDValid(Brands brand, std::string_view identifier) {
    std::string_view name = EnumName(brand);
    // An empty name would be found in every identifier, so a brand without a name must fail here.
    if (name.empty() || identifier.empty()) return false;
    std::string lowered;
    // Lowers ASCII letters only, independent of locale. The identifier is not lowered: Pellgrove
    // matches "com.pellgrove.racer" but not "com.Pellgrove.racer".
    for (char c : name) lowered.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return identifier.find(lowered) != std::string_view::npos;
}

bool GDKSettings::ValidateAppleID(std::string_view ID, std::string& msg) {
    if (!ID.empty()) {
        msg.clear();
        return true;
    }
    msg =
        "Please enter this game's Apple ID in the native services plug-in's settings, under Application Settings > "
        "iOS > Store Identifier";
    return false;
}

bool GDKSettings::VerifyIcon(std::string_view icon, std::string& msg) {
    // ValidateIcon accepts an empty path, so a missing icon has to be caught here first.
    if (icon.empty()) {
        msg = "Please copy this game's Icon in Assets/_Meta/Icon";
        return false;
    }
    if (!ValidateIcon(icon)) {
        msg = "Please delete Blank file and copy this game's Icon in Assets/_Meta/Icon";
        return false;
    }
    return true;
}

bool GDKSettings::ValidateIcon(std::string_view icon) {
    return icon.empty() || !ContainsBlank(icon);
}

bool GDKSettings::VerifyStatements(std::string_view statement, std::string& msg) {
    if (!statement.empty()) return true;
    msg = "Promo text statement cannot be empty !";
    return false;
}

bool GDKSettings::VerifyInterstitialAds(const std::vector<std::string>& Interstitial, std::string& msg) {
    if (Interstitial.empty()) {
        msg = "Please copy this game's Interstitial Ads in Assets/_Meta/Interstitial";
        return false;
    }
    if (!ValidateInterstitial(Interstitial)) {
        msg = "Please delete Blank files and copy this game's Interstitial Ads in Assets/_Meta/Interstitial";
        return false;
    }
    return true;
}

// Empty entries are skipped and an empty list passes; VerifyInterstitialAds rejects the empty list
// itself before calling this.
bool GDKSettings::ValidateInterstitial(const std::vector<std::string>& Interstitials) {
    for (const std::string& entry : Interstitials)
        if (!entry.empty() && ContainsBlank(entry)) return false;
    return true;
}

namespace {
// Shared by the interstitial-video and video checks, so both give the same messages. The empty
// list is refused first because ValidateVideo would accept it.
bool VerifyVideoList(const std::vector<std::string>& videos, std::string& msg) {
    if (videos.empty()) {
        msg = "Please copy this game's Video in Assets/_Meta/Video";
        return false;
    }
    if (!GDKSettings::ValidateVideo(videos)) {
        msg = "Please delete Blank files and copy this game's Video in Assets/_Meta/Video";
        return false;
    }
    return true;
}
}  // namespace

bool GDKSettings::VerifyInterstitialVideoAds(const std::vector<std::string>& Video, std::string& msg) {
    return VerifyVideoList(Video, msg);
}

bool GDKSettings::VerifyVideoAds(const std::vector<std::string>& Video, std::string& msg) {
    return VerifyVideoList(Video, msg);
}

// One empty entry fails the whole list, whereas ValidateInterstitial skips such entries.
bool GDKSettings::ValidateVideo(const std::vector<std::string>& Videos) {
    for (const std::string& entry : Videos)
        if (entry.empty()) return false;
    return true;
}

bool GDKSettings::ValidateInterstitialVideo(const std::vector<std::string>& Videos) {
    return ValidateVideo(Videos);
}

}  // namespace OrvikInteractive::RozoVuvOze
