// The consent step against the stand-in server's region check: who is asked, what is stored for every region
// and stored decision, and the dialog itself, operated through the pointer as a player would.
#include "kit/mediation/TD_PrivacyConsent.h"

#include <gtest/gtest.h>

#include "kit/gdk/FadeSystem.h"
#include "kit/mediation/ConsentDialogue.h"
#include "platform/app/Application.h"
#include "platform/app/RecordingUrlOpener.h"
#include "platform/app/Screen.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/web/WebClient.h"
#include "tests/kit/mediation/ConsentServerTest.h"

namespace {

using OrvikInteractive::Tandrel::ConsentDialogue;
using OrvikInteractive::Tandrel::EEARegionStatus;
using OrvikInteractive::Tandrel::Tandrel;
using OrvikInteractive::Tandrel::TD_PrivacyConsent;

// Lies outside the stored decisions 0, 1 and 2, so as the default of GetInt it tells a missing key
// from every stored value.
constexpr int kAbsent = -1;

// Runs the consent step against the server that each test starts for itself. The stored decision
// is 0 for a refusal, 1 for consent and 2 for a player who has not decided yet.
class PrivacyConsentTest : public mediationtest::ServerTest {
protected:
    // A fresh facade whose consent step has run up to its decision.
    TD_PrivacyConsent* RunConsentStep(int stored) {
        // CreateTandrel returns the living facade if there is one, so the old one has to go first
        // or its state would carry over. The step lets the destruction take effect before the new
        // facade is made.
        if (Tandrel* old = Tandrel::Instance()) {
            engine::Destroy(old->gameObject());
            harness.Step();
        }
        // An earlier run that ended with the dialog open leaves the game at 0.001, which would
        // spoil the check for runs where nobody is asked.
        engine::Time::SetTimeScale(1.0f);
        if (stored == kAbsent)
            engine::PlayerPrefs::DeleteKey("ConsentGiven");
        else
            engine::PlayerPrefs::SetInt("ConsentGiven", stored);
        // The wait below looks for the region line, and one left from an earlier run would end it
        // at once.
        log().Clear();
        Tandrel* t = CreateTandrel();
        t->Initialize();
        // The text is the part shared by all region results, so the wait ends for a failed check
        // as well. It is an expectation because ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(StepUntil([&] { return log().Contains("Brannock: Region Status : "); }, 10.0));
        harness.Step();  // the time scale set by the decision applies from the next frame
        // The component lives on the facade's object, so the pointer is valid only until the next
        // call of this helper destroys that object.
        return t->GetComponent<TD_PrivacyConsent>();
    }
    // The object is tested before it is used, so a dialog that was never created counts as not
    // shown.
    static bool DialogShown(TD_PrivacyConsent* privacy) {
        return privacy->consentDialogueObject && privacy->consentDialogueObject->activeSelf();
    }
    // Goes through the simulated pointer at the widget's centre instead of calling the widget, so
    // a disabled button is really put to the test. Two frames then pass for the widget to react
    // before the caller looks at the result.
    void Click(engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        harness.input().ClickAt(widget->GetComponent<engine::RectTransform>()->ScreenRect().center());
        harness.Step(2);
    }
    int Stored() { return engine::PlayerPrefs::GetInt("ConsentGiven", kAbsent); }
};

TEST_F(PrivacyConsentTest, EveryRegionAndStoredDecision) {
    StartServer();
    struct Region {
        const char* name;  // the server's --region answer, or "error" for a failing region check
        const char* status;
        bool consentRequired;
    } regions[] = {
        {"eea", "Brannock: Region Status : InEEA", true},
        {"other", "Brannock: Region Status : NotInEEA", false},
        {"unknown", "Brannock: Region Status : Unknown", true},
        {"error", "Brannock: Region Status : Validate EEA region status via Google service error: ", true},
    };
    for (const Region& region : regions) {
        ASSERT_TRUE(server.Reset());
        if (std::string(region.name) == "error") {
            // The region check answers with HTTP 500. A check that fails is treated like an
            // unknown region: consent is required.
            ASSERT_TRUE(server.SetFault("/getconfig/pubvendors", "status:500"));
        } else {
            ASSERT_TRUE(server.SetRegion(region.name));
        }
        // Every region meets every stored value, sixteen runs in all. RunConsentStep rewrites the
        // preference each time, so the order does not matter.
        for (int stored : {kAbsent, 2, 1, 0}) {
            const std::string label = std::string(region.name) + " stored " + std::to_string(stored);
            TD_PrivacyConsent* privacy = RunConsentStep(stored);
            ASSERT_NE(privacy, nullptr) << label;
            EXPECT_TRUE(log().Contains(region.status)) << label;
            // A stored 2 is treated like a missing key, so a player who was asked but never
            // answered is asked again.
            const bool undecided = stored == kAbsent || stored == 2;
            const bool asked = region.consentRequired && undecided;
            EXPECT_EQ(DialogShown(privacy), asked) << label;
            // While the dialog waits for an answer the game all but stands still; otherwise it
            // runs at normal speed.
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), asked ? 0.001f : 1.0f) << label;
            // Outside the EEA an undecided player counts as consenting; a refusal stays a refusal.
            const int expected = undecided ? (region.consentRequired ? 2 : 1) : stored;
            // For example, "eea" without a stored value gives 2 while the dialog is still open,
            // "other" with 2 gives 1, and "other" with 0 stays 0.
            EXPECT_EQ(Stored(), expected) << label;
            // The mediation starts straight away only if nobody is asked; otherwise it waits for
            // the dialog to be answered or closed.
            EXPECT_EQ(log().Contains("Brannock: Initializing Mediation!"), !asked) << label;
        }
    }
}

TEST_F(PrivacyConsentTest, AcceptingWithTheConsentBoxClearedStoresARefusalAndStartsTheMediationWithoutConsent) {
    StartServer({"--region", "eea"});
    TD_PrivacyConsent* privacy = RunConsentStep(kAbsent);
    ASSERT_TRUE(DialogShown(privacy));
    // Kept for the whole test: the dialog reopened further down is this same object, shown again.
    ConsentDialogue* dialog = privacy->consentDialogue;
    EXPECT_EQ(privacy->consentDialogueObject->name, "Consent-Dialogue (Landscape)");
    EXPECT_EQ(dialog->PrivacyText->text, "I accept <color=#000080ff>Pellgrove's</color> Privacy Policy.");
    EXPECT_EQ(dialog->ConsentText->text,
              "I consent to Pellgrove's use of my data to optimize the services offered to me and to show me "
              "relevant ads.");
    EXPECT_TRUE(dialog->ConsentToggle->isOn());

    // The box starts ticked, so a single click clears it.
    Click(dialog->ConsentToggle);
    EXPECT_FALSE(dialog->ConsentToggle->isOn());
    Click(dialog->AcceptButton);
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(DialogShown(privacy));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Tandrel* t = Tandrel::Instance();
    ASSERT_TRUE(StepUntil([&] { return t->IsInitialized; }, 10.0));
    EXPECT_FALSE(t->ConsentGiven);
    EXPECT_EQ(adNetwork->consent(), std::optional<bool>(false));

    // Reopened from the menu and accepted with consent: stored for the next start; the running SDK keeps its
    // value.
    t->ShowConsentDialogue();
    EXPECT_TRUE(DialogShown(privacy));
    // The box is still cleared from the first visit, so this click ticks it again and accepting
    // stores 1.
    Click(dialog->ConsentToggle);
    Click(dialog->AcceptButton);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(adNetwork->consent(), std::optional<bool>(false));
    EXPECT_EQ(adNetwork->keys.size(), 1u) << "the SDK is started once";
}

TEST_F(PrivacyConsentTest, ClosingStoresNothingAndTheMediationStartsWithoutConsent) {
    StartServer({"--region", "eea"});
    TD_PrivacyConsent* privacy = RunConsentStep(kAbsent);
    ASSERT_TRUE(DialogShown(privacy));
    Click(privacy->consentDialogue->CloseButton);
    EXPECT_FALSE(DialogShown(privacy));
    // The 2 was written when the player was asked, and closing leaves it there.
    EXPECT_EQ(Stored(), 2) << "the dialog comes back at the next start";
    Tandrel* t = Tandrel::Instance();
    ASSERT_TRUE(StepUntil([&] { return t->IsInitialized; }, 10.0));
    EXPECT_FALSE(t->ConsentGiven);
}

TEST_F(PrivacyConsentTest, ThePrivacyBoxGatesTheButtons) {
    StartServer({"--region", "eea"});
    TD_PrivacyConsent* privacy = RunConsentStep(kAbsent);
    ConsentDialogue* dialog = privacy->consentDialogue;
    // The box starts ticked; one click withdraws the acceptance and disables both buttons.
    Click(dialog->PrivacyToggle);
    EXPECT_FALSE(dialog->AcceptButton->interactable);
    EXPECT_FALSE(dialog->CloseButton->interactable) << "in the EEA the player cannot leave without accepting";
    Click(dialog->AcceptButton);
    EXPECT_TRUE(DialogShown(privacy)) << "a disabled button does nothing";
    EXPECT_EQ(Stored(), 2);
    Click(dialog->PrivacyToggle);
    EXPECT_TRUE(dialog->AcceptButton->interactable);
    EXPECT_TRUE(dialog->CloseButton->interactable);

    // Outside the EEA (the dialog reopened from the menu) only the accept button depends on it.
    ASSERT_TRUE(server.SetRegion("other"));
    // With 1 stored the dialog does not open by itself and has to be requested. This call also
    // destroys the facade used so far, which is why both pointers are taken anew.
    privacy = RunConsentStep(1);
    ASSERT_FALSE(DialogShown(privacy));
    Tandrel::Instance()->ShowConsentDialogue();
    ASSERT_TRUE(DialogShown(privacy));
    dialog = privacy->consentDialogue;
    Click(dialog->PrivacyToggle);
    EXPECT_FALSE(dialog->AcceptButton->interactable);
    EXPECT_TRUE(dialog->CloseButton->interactable);
    // Leaving without accepting keeps the earlier consent of 1.
    Click(dialog->CloseButton);
    EXPECT_FALSE(DialogShown(privacy));
    EXPECT_EQ(Stored(), 1);
}

// The region reply lands in the very frame a fade starts, so the dialog opens while the fader darkens the
// screen and the time scale drops to the dialog's: a scene fade, or the walk stage's fade that holds the screen
// dark until a scaled wait is over (for good at the dialog's time scale). Whatever the fader does, the dialog
// is above it and takes the player's clicks, in the fade-out and once the screen is dark.
TEST_F(PrivacyConsentTest, ADialogOpenedAsAFadeStartsCanBeAnswered) {
    using OrvikInteractive::RozoVuvOze::FadeSystem;
    StartServer({"--region", "eea"});
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) { engine::GameObject::Create("Next root"); });
    harness.Build([] { engine::GameObject::Create("FadeSystem")->AddComponent<FadeSystem>(); });
    harness.Step();
    FadeSystem* fade = FadeSystem::Instance();
    ASSERT_NE(fade, nullptr);

    struct Case {
        const char* name;
        bool sceneFade;  // else a fade-out held until the fade-in is asked for
        double answerAfterSeconds;
    } cases[] = {{"scene fade, answered while darkening", true, 0.3},
                 {"held fade, answered while darkening", false, 0.3},
                 {"held fade, answered on the dark screen", false, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Tandrel* old = Tandrel::Instance()) engine::Destroy(old->gameObject());
        fade->Fade(false);
        StepSeconds(3.0);  // the screen clear again and the time scale back to 1
        engine::PlayerPrefs::DeleteKey("ConsentGiven");
        Tandrel* t = CreateTandrel();
        harness.Step();
        // The region request goes out here, between frames; once its reply is in, no frame has seen it yet: the
        // frame that starts the fade delivers it, however quickly the server answered.
        t->Initialize();
        ASSERT_TRUE(web::WebClient::WaitAll(10.0));
        auto* privacy = t->GetComponent<TD_PrivacyConsent>();
        ASSERT_FALSE(DialogShown(privacy));
        if (c.sceneFade)
            fade->LoadScene("Next");
        else
            fade->Fade(true);
        harness.Step();
        ASSERT_TRUE(DialogShown(privacy)) << "the reply arrived in the fade's first frame";
        ASSERT_EQ(fade->fadeAnim->currentStateName(), FadeSystem::kFadeOutState);

        StepSeconds(c.answerAfterSeconds);
        EXPECT_TRUE(DialogShown(privacy));
        ConsentDialogue* dialog = privacy->consentDialogue;
        Click(dialog->ConsentToggle);
        EXPECT_FALSE(dialog->ConsentToggle->isOn()) << "the consent box takes the click";
        Click(dialog->AcceptButton);
        EXPECT_FALSE(DialogShown(privacy));
        EXPECT_EQ(Stored(), 0);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the game runs on";
        EXPECT_TRUE(StepUntil([&] { return t->IsInitialized; }, 10.0));
    }
}

TEST_F(PrivacyConsentTest, APortraitGameGetsThePortraitDialogAndThePolicyLinkNamesTheBrand) {
    StartServer({"--region", "eea"});
    // Set before the consent step runs, because the step picks the dialog that fits the
    // orientation.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    TD_PrivacyConsent* privacy = RunConsentStep(kAbsent);
    ASSERT_TRUE(DialogShown(privacy));
    EXPECT_EQ(privacy->consentDialogueObject->name, "Consent-Dialogue (Portrait)");
    privacy->consentDialogue->OpenPrivacyURL();
    // The recording opener keeps the address instead of launching a browser, and the comparison
    // below also proves that it was opened exactly once.
    auto* opener = dynamic_cast<engine::RecordingUrlOpener*>(engine::Application::urlOpener().get());
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"https://www.pellgrove.com/privacy-policy"});
}

}  // namespace
