#pragma once
// The two consent dialog templates, "OrvikInteractive/Tandrel/Privacy/Prefabs/Consent-Dialogue (Landscape)"
// and "(Portrait)": an overlay canvas above the game with a panel holding the two check boxes and their
// texts, a privacy-policy link, the accept button and a close button, all bound to a ConsentDialogue on
// the template's root. The two differ only in their proportions.
//
// The privacy consent registers them on first use when nobody else has; a game that wants its own look
// registers its templates under the same paths before that.
#include "kit/shared/Enumerations.h"

namespace engine {
class GameObject;
}

namespace OrvikInteractive::Tandrel {

class ConsentDialogueTemplates {
public:
    static void Register();
    // Registers each template that is not registered yet.
    static void RegisterIfMissing();
    static void Build(engine::GameObject& root, Shared::Orientation orientation);
};

}  // namespace OrvikInteractive::Tandrel
