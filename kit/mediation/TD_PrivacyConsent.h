#pragma once
// TD_PrivacyConsent settles the player's data-use consent before any paid ad is requested. It asks the ad
// service whether the player is in the European Economic Area, shows the consent dialog when consent is
// required and not yet decided, keeps the decision in the key-value store under "ConsentGiven" (2
// undecided, 1 given, 0 refused), and once the dialog is closed or not needed starts the mediation
// (Tandrel::StartMediation). The mediation facade adds it to its own object and calls InitializePrivacy();
// the main menu can show the same dialog again later.
//
// Consent is treated as required unless the service says the player is outside the EEA: a failed or
// unreadable region check leaves the region Unknown, which the service itself groups with the EEA, so an
// undecided player is asked rather than recorded as consenting. Outside the EEA an undecided player is
// recorded as consenting, but a refusal once given is kept.
//
// The ad service's address is the web base "adservice"; when the app has not set it, the setting "web.adservice"
// supplies it.
#include "kit/mediation/EEARegionStatus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
}

namespace OrvikInteractive::Tandrel {

class ConsentDialogue;

class TD_PrivacyConsent : public engine::Component {
public:
    static constexpr const char* kRegionPath = "/getconfig/pubvendors";
    static constexpr const char* kAdServiceBase = "adservice";
    static constexpr const char* kAdServiceSetting = "web.adservice";
    static constexpr const char* kLandscapeTemplate =
        "OrvikInteractive/Tandrel/Privacy/Prefabs/Consent-Dialogue (Landscape)";
    static constexpr const char* kPortraitTemplate =
        "OrvikInteractive/Tandrel/Privacy/Prefabs/Consent-Dialogue (Portrait)";
    static constexpr const char* kRegionStatusMessage = "Region Status : ";
    static constexpr const char* kRegionErrorMessage =
        "Region Status : Validate EEA region status via Google service error: ";
    static constexpr float kDialogTimeScale = 0.001f;
    static constexpr float kDefaultTimeScale = 1.0f;
    static constexpr int kConsentRefused = 0;
    static constexpr int kConsentGiven = 1;
    static constexpr int kConsentUndecided = 2;

    EEARegionStatus Region = EEARegionStatus::Unknown;
    engine::Ref<engine::GameObject> consentDialogueObject;
    engine::Ref<ConsentDialogue> consentDialogue;

    // Marks an absent decision as undecided and starts the region check.
    void InitializePrivacy();
    engine::Routine DetectRegionViaGoogleService();
    // Builds the dialog for the screen's orientation and shows it when the player must still decide.
    void InitializeConsent();
    // True unless the player is known to be outside the EEA. Outside it, an undecided player is recorded
    // as consenting (an explicit refusal stays).
    bool isConsentRequired();
    // Shows the dialog and slows game time while it is open.
    void ShowConsent();
    // Hides the dialog, restores game time and starts the mediation if it has not started yet.
    void HideConsent();

    // The region check's address: the web base "adservice", else the setting "web.adservice".
    static std::string RegionCheckUrl();
};

}  // namespace OrvikInteractive::Tandrel
