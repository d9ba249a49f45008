#pragma once
// SharedUtils is the toolbox the game development kit, the ad mediation layer and the cross-promotion
// system share: the project's identity as the running game knows it (copied from the kit settings by
// GDKSettings::OverrideSharedData at start-up and again after the kit server answered), the kit's log
// operations with their two prefixes, the error-word test for the kit server's replies, the orientation and
// consent queries, the store page of a game, and the project-meta file of the development tooling.
//
// The state is plain static data written on the main thread during start-up and read afterwards.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/shared/Enumerations.h"
#include "kit/shared/ProjectMeta.h"
#include "platform/engine/PerEngine.h"

namespace OrvikInteractive::Shared {

class SharedUtils {
public:
    enum class SyncTypes {
        Project = 0,
        Icon = 1,
        Interstitial = 2,
        Placements = 3,
        IdFetch = 4,
        NetworkData = 5,
        Video = 6,
        CPId = 7,
        InterstitialVideo = 8,
    };

    // Project identity and switches. -1: no id assigned on the kit server.
    static inline engine::PerEngine<int> ProjectID{-1};
    static inline engine::PerEngine<std::string> Signature;
    static inline engine::PerEngine<bool> EnableLogs{false};
    static inline engine::PerEngine<bool> TestAds{false};
    static inline engine::PerEngine<Brands> Brand{Brands::Pellgrove};
    static inline engine::PerEngine<Platforms> Platform{Platforms::Google};
    static inline engine::PerEngine<ProjectCategory> Category{ProjectCategory::Arcade};

    static constexpr std::string_view kGdkLogPrefix = "RozoVuvOze: ";
    static constexpr std::string_view kTdLogPrefix = "Brannock: ";

    // The stores' own app links; each ends where the game's id is appended.
    static constexpr std::string_view kGooglePlayDetailsPrefix = "market://details?id=";
    static constexpr std::string_view kAppleAppStorePrefix = "itms-apps://itunes.apple.com/app/id";
    static constexpr std::string_view kAmazonAppStorePrefix = "amzn://apps/android?p=";

    static constexpr const char* kConsentKey = "ConsentGiven";
    // Where the development tooling keeps the project-meta file: the project folder is the parent of this
    // folder (the resource folder unless the setting says otherwise).
    static constexpr const char* kApplicationDataPathSetting = "kit.applicationDataPath";
    static constexpr const char* kProjectSettingsFolder = "/ProjectSettings";
    static constexpr const char* kProjectMetaFileName = "ProjectMeta.asset";

    // All six print at the information level and only while EnableLogs is set; the names document intent.
    static void ShowMessage_GDK(std::string_view message);
    static void ShowWarning_GDK(std::string_view message);
    static void ShowError_GDK(std::string_view message);
    static void ShowMessage_TD(std::string_view message);
    static void ShowWarning_TD(std::string_view message);
    static void ShowError_TD(std::string_view message);

    // The kit server answers failures with a text holding "failed", "sorry", "invalid" or "mismatch" (any
    // case). `ignore` drops "failed", for replies that may carry it legitimately (the placement LevelFailed).
    static bool HasError_GDK(std::string_view query, bool ignore);
    static bool HasError_TD(std::string_view query);
    // A reply's lines, split at each '\n' and kept as they are (empty ones and '\r' included); a text without a
    // line break is one line.
    static std::vector<std::string_view> SplitLines(std::string_view text);

    static int GetProjectId() { return ProjectID; }
    static Platforms GetCurrentPlatform() { return Platform; }
    static Orientation GameOrientation();
    // True exactly when the key-value store holds the integer 1 under "ConsentGiven".
    static bool GDPRConsent();

    // Opens the store page of `appID` for the current Platform; UDP has no store page and opens nothing.
    static void OpenAppURL(std::string_view appID);
    // The address OpenAppURL opens, or nullopt for UDP (and for a value outside the enumeration).
    static std::optional<std::string> StorePageURL(Platforms platform, std::string_view appID);

    static std::string GetSavePath();
    // The project-meta file's record, or nullopt when there is none (or it cannot be read as one: logged).
    static std::optional<ProjectMeta> GetMeta();
    // Whether the project-meta file lists `syncType` for `platform` (exact names), in the house-ad list when
    // `isInterstitial`, else in the project list. The entry's own IsSynced flag is not consulted.
    static bool IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial);
};

template <>
struct EnumTable<SharedUtils::SyncTypes> {
    using S = SharedUtils::SyncTypes;
    static constexpr std::array<EnumMember<S>, 9> members{{
        {"Project", S::Project},
        {"Icon", S::Icon},
        {"Interstitial", S::Interstitial},
        {"Placements", S::Placements},
        {"IdFetch", S::IdFetch},
        {"NetworkData", S::NetworkData},
        {"Video", S::Video},
        {"CPId", S::CPId},
        {"InterstitialVideo", S::InterstitialVideo},
    }};
};

}  // namespace OrvikInteractive::Shared
