/*
 * Loads the mediation settings, answers questions about them for the current store and overlays
 * them with the kit server's values. The static operations work on the single record behind
 * Instance(), so what one writes the next one reads. A server reply passes through three steps in
 * order: SetMediationDataFromServer sorts the raw records into per-store slots, SetMediationIDs
 * copies those into the fields the getters read, and SetBannerValues takes the banner of the
 * current Platform. The remaining methods check signature and brand ahead of an id fetch.
 */
#include "kit/mediation/TDSettings.h"

#include <memory>
#include <utility>

#include "kit/shared/SettingsAsset.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/storage/JsonHelpers.h"

namespace OrvikInteractive::Tandrel {

using engine::ordered_json;
using Shared::Brands;
using Shared::EnumName;
using Shared::Platforms;

namespace {

constexpr const char* kLogPrefix = "TDSettings: ";

void Warn(const std::string& message) {
    engine::Log::Warning(kLogPrefix + message);
}

template <class E>
void NormaliseEnum(ordered_json& object, const char* member) {
    Shared::SettingsAsset::NormaliseEnum<E>(object, member, "", kLogPrefix);
}

// Strips both ends and leaves inner spaces alone: " ab c\n" gives "ab c" (first = 1, last = 4,
// four characters). Text made up of nothing but white space gives an empty string.
std::string Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of other
// characters stay as they are.
std::string Lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// The result points into `s`, so writing through it changes the settings directly. "UDP" shares
// the Amazon slot: if a reply names both for the same network, the later record wins. Names must
// match exactly, and an unknown one gives null, which makes the caller skip the record.
AdIds* IdsFor(TDSettings& s, std::string_view platform) {
    if (platform == "Google") return &s.Google_IDs;
    if (platform == "Apple") return &s.Apple_IDs;
    if (platform == "Amazon" || platform == "UDP") return &s.Amazon_IDs;
    return nullptr;
}

// Maps a record's network name to the field it fills, or null for a name not listed here, in which
// case the record is dropped.
std::string* IdMember(AdIds& ids, std::string_view network) {
    if (network == "ISKey") return &ids.ISKey;
    if (network == "AdmobAppId") return &ids.AdmobAppId;
    if (network == "FBAppId") return &ids.FBAppId;
    if (network == "GAGameKey") return &ids.GAGameKey;
    if (network == "GASecretKey") return &ids.GASecretKey;
    if (network == "FPGameId") return &ids.FPGameId;
    if (network == "FPAPIKey") return &ids.FPAPIKey;
    return nullptr;
}

}  // namespace

TDSettings& TDSettings::Instance() {
    return Shared::SettingsAsset::Record<TDSettings>::Get(kLogPrefix, [](TDSettings& loaded) {
        // Only the presence of the setting is tested, so a setting that is present but empty still
        // replaces the asset's key.
        if (std::optional<std::string> key = engine::Settings::Get(kAttributionKeySetting))
            loaded.AttributionApiKey = std::move(*key);
    });
}

void TDSettings::ResetInstance() {
    Shared::SettingsAsset::Record<TDSettings>::Reset();
}

bool TDSettings::LoadFromText(std::string_view text, TDSettings& settings) {
    std::optional<ordered_json> parsed = Shared::SettingsAsset::ReadObject(text, kLogPrefix);
    if (!parsed) return false;
    ordered_json& root = *parsed;
    // The enum members are put in order in the JSON itself, before OverwriteFromJson copies it
    // into the record, so that a value naming no member is already gone by then.
    NormaliseEnum<Brands>(root, "Brand");
    NormaliseEnum<Platforms>(root, "Platform");
    NormaliseEnum<BannerSizes>(root, "BannerSize");

    // Reading goes into a copy that starts from the current values: absent members keep them, and
    // the caller's record changes in a single step at the end.
    TDSettings loaded = settings;
    engine::JsonHelpers::OverwriteFromJson(root, loaded);
    // Written as a negated >= so that NaN, for which every comparison is false, is refused along
    // with negative numbers. Zero is allowed. Only this member falls back; the rest of the text
    // still applies.
    if (!(loaded.AdDelay >= 0.0f)) {
        Warn("AdDelay must not be negative; keeping the current value");
        loaded.AdDelay = settings.AdDelay;
    }
    settings = std::move(loaded);
    return true;
}

std::string TDSettings::GetAdmobAppID() {
    const TDSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
        case Platforms::Amazon:
            return s.AdmobIDs_Google.AppID;
        case Platforms::Apple:
            return s.AdmobIDs_Apple.AppID;
        case Platforms::UDP:
            return {};
    }
    // Reached only when Platform holds a number outside the enum, since each member returns above.
    return {};
}

GameAnalyticsIDs TDSettings::GetGameAnalyticsIDs() {
    const TDSettings& s = Instance();
    return s.Platform == Platforms::Apple ? s.GameAnalyticsIDs_Apple : s.GameAnalyticsIDs_Google;
}

// The field can hold a number that is no member, because SetBannerValues casts the server's number
// as it comes. A 7 matches no case and ends at the SMART after the switch.
engine::AdBannerSize TDSettings::GetBannerSize() {
    switch (Instance().BannerSize) {
        case BannerSizes::LARGE:
            return engine::AdBannerSize::LARGE;
        case BannerSizes::RECTANGLE:
            return engine::AdBannerSize::RECTANGLE;
        case BannerSizes::BANNER:
            return engine::AdBannerSize::BANNER;
        case BannerSizes::SMART:
            return engine::AdBannerSize::SMART;
    }
    return engine::AdBannerSize::SMART;
}

engine::AdBannerPosition TDSettings::GetBannerPosition() {
    return Instance().BannerPosition == kBannerTop ? engine::AdBannerPosition::TOP : engine::AdBannerPosition::BOTTOM;
}

// A store without a record keeps its key, and of two records for one store the later wins.
void TDSettings::OverrideMediationKeys(const std::vector<Shared::MediationData>& data) {
    TDSettings& s = Instance();
    for (const Shared::MediationData& entry : data) {
        if (entry.Platform == "Google")
            s.MEDKEY_Google = entry.MediationKey;
        else if (entry.Platform == "Amazon")
            s.MEDKEY_Amazon = entry.MediationKey;
        else if (entry.Platform == "Apple")
            s.MEDKEY_Apple = entry.MediationKey;
    }
}

void TDSettings::SetMediationDataFromServer(const std::vector<BannerData>& bannerData,
                                            const std::vector<AdIdData>& adIdData) {
    // The slots are emptied first, so nothing from an earlier reply survives in a store that the
    // new reply leaves out.
    TDSettings& s = Instance();
    s.banner_Google = {};
    s.banner_Apple = {};
    s.banner_Amazon = {};
    for (const BannerData& banner : bannerData) {
        if (banner.Platform == "Google")
            s.banner_Google = banner;
        else if (banner.Platform == "Apple")
            s.banner_Apple = banner;
        else if (banner.Platform == "Amazon")
            s.banner_Amazon = banner;
    }

    s.Google_IDs = {};
    s.Amazon_IDs = {};
    s.Apple_IDs = {};
    for (const AdIdData& id : adIdData) {
        AdIds* ids = IdsFor(s, id.Platform);
        if (!ids) continue;
        if (std::string* member = IdMember(*ids, id.Network)) *member = id.AdKey;
    }
    // Both calls read the slots filled above, so they have to come after the two loops.
    SetMediationIDs();
    SetBannerValues();
}

// The per-store fields are copied unconditionally: a store whose slot is empty ends up with an
// empty key, replacing the asset's. The Facebook and FramePlay ids differ, as an empty slot leaves
// them unchanged.
void TDSettings::SetMediationIDs() {
    TDSettings& s = Instance();
    s.MEDKEY_Google = Trimmed(s.Google_IDs.ISKey);
    s.MEDKEY_Amazon = Trimmed(s.Amazon_IDs.ISKey);
    s.MEDKEY_Apple = Trimmed(s.Apple_IDs.ISKey);
    s.AdmobIDs_Google = AdMobIDs(Trimmed(s.Google_IDs.AdmobAppId));
    s.AdmobIDs_Amazon = AdMobIDs(Trimmed(s.Amazon_IDs.AdmobAppId));
    s.AdmobIDs_Apple = AdMobIDs(Trimmed(s.Apple_IDs.AdmobAppId));
    // The social-network and further-partner ids are one per game: the last store that has one wins.
    for (const AdIds* ids : {&s.Google_IDs, &s.Amazon_IDs, &s.Apple_IDs}) {
        if (!ids->FBAppId.empty()) s.Facebook_AppID = Trimmed(ids->FBAppId);
        // Game id and API key are taken together from one store, so a pair never mixes two stores'
        // values.
        if (!ids->FPGameId.empty()) {
            s.FramePlay_GameID = Trimmed(ids->FPGameId);
            s.FramePlay_APIKey = Trimmed(ids->FPAPIKey);
        }
    }
    s.GameAnalyticsIDs_Google = GameAnalyticsIDs(Trimmed(s.Google_IDs.GAGameKey), Trimmed(s.Google_IDs.GASecretKey));
    s.GameAnalyticsIDs_Amazon = GameAnalyticsIDs(Trimmed(s.Amazon_IDs.GAGameKey), Trimmed(s.Amazon_IDs.GASecretKey));
    s.GameAnalyticsIDs_Apple = GameAnalyticsIDs(Trimmed(s.Apple_IDs.GAGameKey), Trimmed(s.Apple_IDs.GASecretKey));
}

void TDSettings::SetBannerValues() {
    TDSettings& s = Instance();
    // Stays null when Platform is a number outside the enum, hence the null test after the switch.
    const BannerData* banner = nullptr;
    switch (s.Platform) {
        case Platforms::Amazon:
            banner = &s.banner_Amazon;
            break;
        case Platforms::Apple:
            banner = &s.banner_Apple;
            break;
        case Platforms::Google:
            banner = &s.banner_Google;
            break;
        // UDP keeps the banner it has, although its ids share the Amazon slot.
        case Platforms::UDP:
            return;
    }
    // A store the server sent no banner record for keeps the shipped banner rather than a zeroed one.
    if (!banner || banner->Platform.empty()) return;
    // Neither number is checked here; GetBannerSize and GetBannerPosition map unknown ones to
    // SMART and bottom when asked.
    s.BannerSize = static_cast<BannerSizes>(banner->BannerSize);
    s.BannerPosition = banner->BannerPosition;
}

// One store's key is enough.
bool TDSettings::CanSyncMediationKey() const {
    return !MEDKEY_Google.empty() || !MEDKEY_Amazon.empty() || !MEDKEY_Apple.empty();
}

// The signature is tested first, and failing there leaves `error` as it was. Success does not
// clear it either, so it may still hold the message of an earlier brand failure.
bool TDSettings::CanGetIDs() {
    if (UserSignature.empty() ||
        !Shared::SettingsAsset::SignatureLengthFits(UserSignature, kMinSignatureLength, kMaxSignatureLength))
        return false;
    std::string message;
    if (ValidateBrand(Brand, message)) return true;
    if (!message.empty()) error = message;
    return false;
}

// Only the length is judged, not the content. An empty signature counts as given and gets the
// "valid" message, while nullopt gets the "provide" one. On success errorMessage is left
// untouched.
bool TDSettings::ValidateSignature(std::optional<std::string_view> signature, std::string& errorMessage) const {
    if (!signature) {
        errorMessage = kNoSignatureMessage;
        return false;
    }
    if (!Shared::SettingsAsset::SignatureLengthFits(*signature, kMinSignatureLength, kMaxSignatureLength)) {
        errorMessage = kInvalidSignatureMessage;
        return false;
    }
    return true;
}

// Looks for the brand's name anywhere in the application identifier. Only the name is lowered, so
// the identifier has to carry it in lower case. An empty identifier fails with the message.
bool TDSettings::ValidateBrand(Brands brand, std::string& errorMessage) const {
    const std::string_view name = EnumName(brand);
    if (name.empty()) return false;  // no brand the kit knows: nothing to tell the developer
    const std::string& identifier = engine::Application::identifier();
    bool valid = !identifier.empty() && identifier.find(Lower(name)) != std::string::npos;
    if (!valid && !identifier.empty()) {
        // These two brands are also accepted under a second name; the others must appear under
        // their own.
        if (brand == Brands::Tarnwick) valid = identifier.find("quillhaven") != std::string::npos;
        if (brand == Brands::Brisdune) valid = identifier.find("marrowdale") != std::string::npos;
    }
    if (!valid) errorMessage = kWrongBrandMessage;
    return valid;
}

}  // namespace OrvikInteractive::Tandrel
