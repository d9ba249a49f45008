#pragma once
// FadeSystem covers scene and layer changes with a full-screen fade: it plays the fader's fade-out, makes
// the change when the fade-out has ended, and plays the fade-in. There is one per run: the game bridge
// creates its object on first use, the first instance becomes Instance(), builds its fader from the template
// of the screen's orientation and survives scene loads, and any later copy removes itself at once.
//
// The fader's animator reports the end of each fade-out through FadeEvents, which raises OnSceneLoaded; every
// LoadScene call adds one OnLoadSceneCompleted handler, and the end of a fade-out runs all that are pending,
// so two calls made during one fade-out both complete there and the later scene name wins. The objects to
// hide and show are applied once and then forgotten, so a later scene-load fade does not replay an old layer
// switch. Without a fader (its template missing) a change happens at once, with a warning.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace OrvikInteractive::RozoVuvOze {

class FadeSystem : public engine::Component {
public:
    static constexpr const char* kLandscapeFader = "OrvikInteractive/FadeSystem/Fader (Landscape)";
    static constexpr const char* kPortraitFader = "OrvikInteractive/FadeSystem/Fader (Portrait)";
    static constexpr const char* kFadeOutTrigger = "FadeOut";
    static constexpr const char* kFadeInTrigger = "FadeIn";
    static constexpr const char* kFadeOutState = "FadeOut";  // the fader's state while it darkens
    static constexpr const char* kNoFader = "FadeSystem: no fader, changing without a fade";

    // The live fade system, or null.
    static FadeSystem* Instance();
    // Registers the two fader templates (an overlay whose fade-out animation ends with the event that
    // FadeEvents answers). Done by the first fade system when they are missing.
    static void RegisterFaderTemplates();

    engine::Ref<engine::Animator> fadeAnim;
    std::string SceneName;  // empty: no scene to load
    engine::Ref<engine::GameObject> hideObj;
    engine::Ref<engine::GameObject> showObj;
    engine::Event<> OnSceneLoaded;

    // Fade out; when done, load the scene by name (replacing the open scenes) when one is given; fade in.
    void LoadScene(const std::string& sceneName = {});
    // Fade out; when done, deactivate the first object and activate the second; fade in.
    void LoadScene(engine::GameObject* ObjectToHide, engine::GameObject* ObjectToShow);
    // Only sets the trigger "FadeOut" (true) or "FadeIn" (false).
    void Fade(bool fadeOut);
    // The end of a fade-out.
    void OnLoadSceneCompleted();

    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeFader();
    void BeginFadeOut();
};

}  // namespace OrvikInteractive::RozoVuvOze
