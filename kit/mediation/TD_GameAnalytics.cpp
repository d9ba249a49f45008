/*
 * Forwards scene, level and house-ad events to the analytics SDK and writes a matching log message
 * for each. InitializeAnalytics must come first: it instantiates the template object, starts the
 * SDK with the configured keys and sets ready_, which the event methods themselves do not consult.
 * Scene and level calls become progression events, while both house-ad calls meet in
 * CrossPromoEvent, which builds one colon-separated design event id.
 */
#include "kit/mediation/TD_GameAnalytics.h"

#include "kit/mediation/TDSettings.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/Sdk.h"

namespace OrvikInteractive::Tandrel {

using engine::ProgressionStatus;
using Shared::EnumText;
using Shared::SharedUtils;

// Can be called again: once ready_ is set a repeat only logs. After a missing template or a failed
// instantiation ready_ stays false, so a later call tries again, and an analyticsObject that
// already exists is reused.
void TD_GameAnalytics::InitializeAnalytics() {
    SharedUtils::ShowMessage_TD(kSettingUp);
    if (ready_) return;
    if (!engine::Resources::HasTemplate(sdkTemplatePath)) {
        SharedUtils::ShowError_TD("GameAnalytics template object not found: " + *sdkTemplatePath);
        return;
    }
    if (!analyticsObject) analyticsObject = engine::Resources::Instantiate(sdkTemplatePath, transform());
    if (!analyticsObject) return;
    const GameAnalyticsIDs keys = TDSettings::GetGameAnalyticsIDs();
    engine::IAnalyticsSdk& sdk = engine::Sdk::analytics();
    // An SDK that is already running keeps the keys it was started with, and this component still
    // counts as ready.
    if (!sdk.isInitialized()) sdk.Initialize(keys.GameKey, keys.SecretKey);
    ready_ = true;
}

void TD_GameAnalytics::SceneLoadEvent(const std::string& LevelName) {
    engine::Sdk::analytics().AddProgressionEvent(ProgressionStatus::Start, LevelName);
    SharedUtils::ShowMessage_TD("GameAnalytics: Scene Started -> Scene Name : " + LevelName);
}

// Sends the index as a second progression part. For "Forest" and 3 the SDK gets Start, "Forest",
// "3", and the log ends in "Forest | Level : 3".
void TD_GameAnalytics::SceneLoadEvent(const std::string& LevelName, int LevelIndex) {
    const std::string level = std::to_string(LevelIndex);
    engine::Sdk::analytics().AddProgressionEvent(ProgressionStatus::Start, LevelName, level);
    SharedUtils::ShowMessage_TD("GameAnalytics: Scene Started -> Scene Name : " + LevelName + kLevelSeparator + level);
}

void TD_GameAnalytics::LevelStartEvent(const std::string& LevelIndex) {
    engine::Sdk::analytics().AddProgressionEvent(ProgressionStatus::Start, LevelIndex);
    SharedUtils::ShowMessage_TD("GameAnalytics: Level Start -> Level : " + LevelIndex);
}

void TD_GameAnalytics::LevelWinEvent(const std::string& LevelIndex) {
    engine::Sdk::analytics().AddProgressionEvent(ProgressionStatus::Complete, LevelIndex);
    SharedUtils::ShowMessage_TD("GameAnalytics: Level Win -> Level : " + LevelIndex);
}

void TD_GameAnalytics::LevelFailedEvent(const std::string& LevelIndex) {
    engine::Sdk::analytics().AddProgressionEvent(ProgressionStatus::Fail, LevelIndex);
    SharedUtils::ShowMessage_TD("GameAnalytics: Level Fail -> Level : " + LevelIndex);
}

void TD_GameAnalytics::CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName) {
    CrossPromoEvent(false, adType, ApplicationName);
}

void TD_GameAnalytics::CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName) {
    CrossPromoEvent(true, adType, ApplicationName);
}

void TD_GameAnalytics::CrossPromoEvent(bool clicked, Shared::AdTypes adType, const std::string& ApplicationName) {
    const Shared::Platforms platform = SharedUtils::Platform;
    engine::Sdk::analytics().AddDesignEvent(DesignEventId(clicked, platform, adType, ApplicationName));
    SharedUtils::ShowMessage_TD("GameAnalytics: OrvikAds [" + EnumText(adType) +
                                "] : " + (clicked ? "Clicked" : "Displayed") +
                                " -> Application Name : " + ApplicationName + " Platform: " + EnumText(platform));
}

// The application name comes last, so a colon inside it cannot shift the click state, platform or
// ad type to another position.
std::string TD_GameAnalytics::DesignEventId(bool clicked, Shared::Platforms platform, Shared::AdTypes adType,
                                            const std::string& ApplicationName) {
    return std::string(clicked ? "OrvikAds:Clicked:" : "OrvikAds:Displayed:") + EnumText(platform) + ":" +
           EnumText(adType) + ":" + ApplicationName;
}

// Must run before InitializeAnalytics, which gives up when the template is unknown. A template
// registered earlier under the same name is kept.
void TD_GameAnalytics::RegisterSdkTemplateIfMissing() {
    if (engine::Resources::HasTemplate(kSdkTemplate)) return;
    // The local analytics SDK needs no scene presence; the holder object marks where a real SDK's
    // components would sit.
    engine::Resources::RegisterTemplate(kSdkTemplate, [](engine::GameObject&) {});
}

}  // namespace OrvikInteractive::Tandrel
