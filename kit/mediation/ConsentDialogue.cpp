/*
 * Fills in the consent dialog and carries out its buttons. SetConsentComponent has to run first,
 * since it stores the owner that the other handlers consult and writes the brand into the texts.
 * After that the privacy box drives which buttons can be used, and both accepting and closing end
 * in the owner's HideConsent. Widgets and owner are checked before use, so a template may leave
 * some of them out.
 */
#include "kit/mediation/ConsentDialogue.h"

#include "kit/mediation/TDSettings.h"
#include "kit/mediation/TD_PrivacyConsent.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace OrvikInteractive::Tandrel {

using Shared::Brands;

void ConsentDialogue::SetConsentComponent(TD_PrivacyConsent* privacy) {
    privacyConsent = privacy;
    if (ConsentToggle) ConsentToggle->SetIsOn(true);
    const Brands brand = TDSettings::GetBrand();
    if (PrivacyText) PrivacyText->text = PrivacyTextFor(brand);
    if (ConsentText) ConsentText->text = ConsentTextFor(brand);
}

void ConsentDialogue::CheckConsentStatus() {
    const bool accepted = PrivacyToggle && PrivacyToggle->isOn();
    if (AcceptButton) AcceptButton->interactable = accepted;
    // Unknown counts as required here, because only NotInEEA waives consent. Without an owner
    // nothing is required, and the close button keeps its state.
    const bool consentRequired = privacyConsent && privacyConsent->Region != EEARegionStatus::NotInEEA;
    if (consentRequired && CloseButton) CloseButton->interactable = accepted;
}

void ConsentDialogue::AcceptConsentStatus() {
    const bool consent = ConsentToggle && ConsentToggle->isOn();
    // Stored before HideConsent, so that whatever the hiding sets off can already read the answer.
    // A dialog without a consent box stores a refusal.
    engine::PlayerPrefs::SetInt(Shared::SharedUtils::kConsentKey,
                                consent ? TD_PrivacyConsent::kConsentGiven : TD_PrivacyConsent::kConsentRefused);
    if (privacyConsent) privacyConsent->HideConsent();
}

void ConsentDialogue::CloseConsentDialogue() {
    if (privacyConsent) privacyConsent->HideConsent();
}

void ConsentDialogue::OpenPrivacyURL() {
    engine::Application::OpenURL(PrivacyPolicyURL(TDSettings::GetBrand()));
}

std::string ConsentDialogue::PrivacyTextFor(Brands brand) {
    return "I accept <color=#000080ff>" + Shared::EnumText(brand) + "'s</color> Privacy Policy.";
}

std::string ConsentDialogue::ConsentTextFor(Brands brand) {
    return "I consent to " + Shared::EnumText(brand) +
           "'s use of my data to optimize the services offered to me and to show me relevant ads.";
}

std::string ConsentDialogue::PrivacyPolicyURL(Brands brand) {
    switch (brand) {
        case Brands::Tarnwick:
            return "https://www.tarnwick.com/privacy-policy";
        case Brands::Brisdune:
            return "https://www.brisdune.com/privacy-policy";
        case Brands::Quelmark:
            return "https://www.quelmark.com/privacy-policy";
        case Brands::Pellgrove:
            return "https://www.pellgrove.com/privacy-policy";
    }
    // Reached only by a value that matches none of the cases, such as a number cast to Brands.
    return "https://www.pellgrove.com/privacy-policy";
}

}  // namespace OrvikInteractive::Tandrel
