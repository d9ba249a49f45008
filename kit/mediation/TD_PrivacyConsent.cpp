/*
 * Control runs from InitializePrivacy through the region coroutine to InitializeConsent, which
 * ends in either ShowConsent or HideConsent. HideConsent is the one place here that starts the
 * mediation, so it also runs when no dialog was ever shown. The steps share Region and the stored
 * decision, and that decision must be settled before HideConsent because the mediation reads it
 * when it starts the ad SDK.
 */
#include "kit/mediation/TD_PrivacyConsent.h"

#include <memory>
#include <optional>
#include <string>

#include "kit/mediation/ConsentDialogue.h"
#include "kit/mediation/ConsentDialogueTemplates.h"
#include "kit/mediation/GoogleServiceResponse.h"
#include "kit/mediation/Tandrel.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebSettings.h"

namespace OrvikInteractive::Tandrel {

using Shared::SharedUtils;

void TD_PrivacyConsent::InitializePrivacy() {
    // Only a missing key is written, so a decision from an earlier run survives each start.
    if (!engine::PlayerPrefs::HasKey(SharedUtils::kConsentKey))
        engine::PlayerPrefs::SetInt(SharedUtils::kConsentKey, kConsentUndecided);
    StartCoroutine(DetectRegionViaGoogleService());
}

// Success and failure both set Region and then reach InitializeConsent, so a failed check delays
// the start but does not block it.
engine::Routine TD_PrivacyConsent::DetectRegionViaGoogleService() {
    auto request = web::WebRequest::Get(RegionCheckUrl());
    request->Send();
    co_await engine::WaitFor(request);

    if (request->result() == web::WebRequest::Result::Success) {
        std::optional<GoogleServiceResponse> response =
            GoogleServiceResponse::FromJson(request->downloadHandler().text());
        if (!response)
            Region = EEARegionStatus::Unknown;
        else
            Region = response->IsFromEEA() ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA;
        SharedUtils::ShowMessage_TD(kRegionStatusMessage + Shared::EnumText(Region));
    } else {
        SharedUtils::ShowMessage_TD(kRegionErrorMessage + request->error());
        Region = EEARegionStatus::Unknown;
    }
    // Region holds all that is needed from the reply, so the request is released before the next
    // step, which may go on to start the mediation.
    request.reset();
    InitializeConsent();
}

void TD_PrivacyConsent::InitializeConsent() {
    ConsentDialogueTemplates::RegisterIfMissing();
    const char* path =
        SharedUtils::GameOrientation() == Shared::Orientation::Portrait ? kPortraitTemplate : kLandscapeTemplate;
    // The two dialog fields are set together, and only when the object carries a ConsentDialogue.
    // A repeated call keeps the existing dialog, even if the orientation has changed since.
    if (!consentDialogueObject) {
        engine::GameObject* dialog = engine::Resources::Instantiate(path, transform());
        ConsentDialogue* component = dialog ? dialog->GetComponent<ConsentDialogue>() : nullptr;
        if (component) {
            consentDialogueObject = dialog;
            consentDialogue = component;
            component->SetConsentComponent(this);
        } else {
            // Without a dialog nobody can be asked: the stored decision (undecided counts as refused) stands.
            engine::Log::Error(std::string("TD_PrivacyConsent: the consent dialog template \"") + path +
                               "\" gave no dialog; continuing with the stored consent");
            if (dialog) engine::Destroy(dialog);
        }
    }
    // This call may write the stored decision, so it stands on its own line ahead of the test.
    // With NotInEEA and a stored 2 it stores 1 and returns false, and HideConsent then starts the
    // mediation with consent given. A stored 0 stays 0.
    const bool required = isConsentRequired();
    if (required && consentDialogue &&
        engine::PlayerPrefs::GetInt(SharedUtils::kConsentKey, kConsentUndecided) == kConsentUndecided) {
        ShowConsent();
    } else {
        HideConsent();
    }
}

bool TD_PrivacyConsent::isConsentRequired() {
    if (Region != EEARegionStatus::NotInEEA) return true;
    if (engine::PlayerPrefs::GetInt(SharedUtils::kConsentKey, kConsentUndecided) == kConsentUndecided)
        engine::PlayerPrefs::SetInt(SharedUtils::kConsentKey, kConsentGiven);
    return false;
}

void TD_PrivacyConsent::ShowConsent() {
    if (consentDialogueObject) consentDialogueObject->SetActive(true);
    // At 0.001, ten real seconds advance game time by 0.01 seconds. The ad delay in Tandrel counts
    // real time and keeps running meanwhile.
    engine::Time::SetTimeScale(kDialogTimeScale);
}

void TD_PrivacyConsent::HideConsent() {
    if (consentDialogueObject) consentDialogueObject->SetActive(false);
    engine::Time::SetTimeScale(kDefaultTimeScale);
    // The facade on the same object is preferred, with the singleton as the fallback. The
    // IsInitialized test lets the dialog be opened and closed again later without another start.
    Tandrel* mediation = GetComponent<Tandrel>();
    if (!mediation) mediation = Tandrel::Instance();
    if (mediation && !mediation->IsInitialized) mediation->StartMediation();
}

std::string TD_PrivacyConsent::RegionCheckUrl() {
    // A base already set by the app wins, and the setting is read only when there is none.
    if (!web::WebSettings::HasBase(kAdServiceBase)) {
        if (std::optional<std::string> base = engine::Settings::Get(kAdServiceSetting))
            web::WebSettings::SetBase(kAdServiceBase, *base);
    }
    return web::WebSettings::Url(kAdServiceBase, kRegionPath);
}

}  // namespace OrvikInteractive::Tandrel
