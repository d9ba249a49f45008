#pragma once
// ConsentDialogue is the component of the consent dialog: two check boxes (accepting the brand's privacy
// policy, consenting to the use of data for ads) with their texts, an accept button and a close button. The
// dialog templates (ConsentDialogueTemplates) build the widgets and bind them to the operations below;
// TD_PrivacyConsent instantiates a template and hands itself over with SetConsentComponent.
//
// Accepting stores the consent box's state under "ConsentGiven"; closing stores nothing. Either way the
// owner hides the dialog and the mediation starts if it has not yet.
#include <string>

#include "kit/shared/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace OrvikInteractive::Tandrel {

class TD_PrivacyConsent;

class ConsentDialogue : public engine::Component {
public:
    engine::Ref<engine::Toggle> PrivacyToggle;
    engine::Ref<engine::Text> PrivacyText;
    engine::Ref<engine::Toggle> ConsentToggle;
    engine::Ref<engine::Text> ConsentText;
    engine::Ref<engine::Button> AcceptButton;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<TD_PrivacyConsent> privacyConsent;

    // Remembers the owner, ticks the consent box and writes both texts with the mediation settings' brand.
    void SetConsentComponent(TD_PrivacyConsent* privacy);
    // The privacy box's handler: the accept button, and where consent is required also the close button,
    // can be used only while the privacy policy is accepted.
    void CheckConsentStatus();
    void AcceptConsentStatus();
    void CloseConsentDialogue();
    void OpenPrivacyURL();

    static std::string PrivacyTextFor(Shared::Brands brand);
    static std::string ConsentTextFor(Shared::Brands brand);
    static std::string PrivacyPolicyURL(Shared::Brands brand);
};

}  // namespace OrvikInteractive::Tandrel
